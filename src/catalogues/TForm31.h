#pragma once

#include <ui/Form.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class Table;
}
namespace ui {
class LookupBox;
}

// The department editor. Tag 1: a new department; 0: the list's current one.
class TForm31 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm31(QWidget* parent = nullptr);

    db::Table* cb_department;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    ui::LookupBox* p_department;
    QCheckBox* CheckBox1;
    QLabel* Label3;
    QComboBox* type_combo;
    QPushButton* Button1;
    QPushButton* Button2;

    // Shows a department kind: -1 an ordinary department, 0 to 2 a kind of warehouse.
    void showWarehouseKind(int kind);

    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    void FormClose() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

inline TForm31* Form31 = nullptr;
