#pragma once

#include <ui/Form.h>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace db {
class Table;
}
namespace ui {
class LookupBox;
class NumberBox;
}

// One inventory item. Tag 1: a new item; any other: the current item of the list.
class TForm7 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    ui::LookupBox* combo_nomenclature;
    ui::LookupBox* cb_operation_state;
    ui::LookupBox* cb_msm;
    ui::NumberBox* Edit2;
    ui::NumberBox* Edit3;
    ui::NumberBox* Edit4;
    ui::NumberBox* Edit6;
    ui::NumberBox* Edit5;
    QPushButton* Button1;
    QPushButton* Button2;

    db::Table* nomenclature;
    db::Table* operation_state;
    db::Table* msm;

    // Reads the three lists afresh; type and unit stay on the ones shown last.
    void openLists();

    void Button1Click();
    void Button2Click();
    void FormActivate() override;
    void FormClose() override;

private:
    qint64 lastType_ = -1;
    qint64 lastUnit_ = -1;
};

inline TForm7* Form7 = nullptr;
