#pragma once

#include <ui/Form.h>

class QLineEdit;
class QPushButton;
namespace db {
class Command;
class Table;
}
namespace ui {
class LookupBox;
}

// The employee editor. Tag 1: a new employee; 2: the person held in person_id.
class TForm2 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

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
    bool allFilled() const;
};

inline TForm2* Form2 = nullptr;
