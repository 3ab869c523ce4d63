#pragma once

#include <ui/Form.h>
#include <windowhelpers/EditedRow.h>

class QLineEdit;
class QPushButton;
namespace db {
class Command;
class Table;
}  // namespace db
namespace ui {
class LookupBox;
}

// What the editor shows of an employee.
struct EmployeeData {
    qint64 id = 0;
    QString surname;
    QString name;
    QString patronymic;
    qint64 department_id = -1;
    qint64 staffpos_id = -1;
    qint64 role_id = -1;
};

// The employee editor. Tag 1: a new employee; 2: the person held in person_id.
class TForm2 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { New = 1, Existing = 2 };

    explicit TForm2(QWidget* parent = nullptr);

    // Each returns once the editor closes; the caller refreshes its list.
    void openNew();
    void openExisting(const EmployeeData& employee);

    db::Table* department;
    db::Table* staffpos;
    db::Table* roles;
    db::Command* cmd_person;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    ui::LookupBox* LCB_department;
    ui::LookupBox* LCB_staffpos;
    ui::LookupBox* LCB_roles;
    QPushButton* Button1;
    QPushButton* Button2;

    int person_id = 0;

    void Button1Click();
    void Button2Click();
    void FormActivate() override;
    void FormClose() override;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    EditedRow edited_;
    bool allFilled() const;
    void openLookups();
};

inline TForm2* Form2 = nullptr;
