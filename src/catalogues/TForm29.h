#pragma once

#include <ui/Form.h>
#include <windowhelpers/EditedRow.h>

class QLineEdit;
class QPushButton;
namespace db {
class Table;
}
namespace ui {
class LookupBox;
}

// One nomenclature kind. Tag 1: a new kind; 0: an existing one.
class TForm29 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { Existing = 0, New = 1 };

    explicit TForm29(QWidget* parent = nullptr);

    // Each returns once the editor closes, true when the kind was saved; the caller
    // refreshes its list. A new kind starts on the department chosen last.
    bool openNew();
    bool openExisting(qint64 id, const QString& caption, qint64 departmentId);

    QLineEdit* Edit1;
    ui::LookupBox* p_department;
    QPushButton* Button1;
    QPushButton* Button2;
    db::Table* cb_department;

    void Button1Click();
    void Button2Click();
    void FormClose() override;

private:
    EditedRow edited_;
    // Reads the departments afresh; the choice stays on the one shown last.
    void openDepartments();
    bool edit();

    qint64 kind_id_ = 0;
    bool saved_ = false;
    qint64 lastDepartment_ = -1;
};

inline TForm29* Form29 = nullptr;
