#pragma once

#include <ui/Form.h>
#include <windowhelpers/EditedRow.h>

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

// What the editor shows of a department.
struct DepartmentData {
    qint64 id = 0;
    QString caption;
    QString description;
    qint64 parent_id = -1;
    int kind = -1;  // -1 an ordinary department, 0 to 2 a kind of warehouse
};

// The department editor. Tag 1: a new department; 0: an existing one.
class TForm31 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { Existing = 0, New = 1 };

    explicit TForm31(QWidget* parent = nullptr);

    // Both refresh the shared department list after a save.
    void openNew();
    void openExisting(const DepartmentData& department);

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

private:
    EditedRow edited_;
    qint64 department_id = 0;
};

inline TForm31* Form31 = nullptr;
