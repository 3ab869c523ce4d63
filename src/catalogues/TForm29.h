#pragma once

#include <ui/Form.h>

class QLineEdit;
class QPushButton;
namespace db {
class Table;
}
namespace ui {
class LookupBox;
}

// One nomenclature kind. Tag 1: a new kind; 0: the current kind of the list.
class TForm29 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    ui::LookupBox* p_department;
    QPushButton* Button1;
    QPushButton* Button2;
    db::Table* cb_department;

    // Reads the departments afresh; the choice stays on the one shown last.
    void openDepartments();

    void Button1Click();
    void Button2Click();
    void FormClose() override;

private:
    qint64 lastDepartment_ = -1;
};

inline TForm29* Form29 = nullptr;
