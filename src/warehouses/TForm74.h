#pragma once

#include <ui/Form.h>

class QCheckBox;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
class LookupBox;
}  // namespace ui

// The movement log the database keeps of every change of stock: all warehouses or one.
class TForm74 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm74(QWidget* parent = nullptr);

    // From the main menu: every movement, no warehouse chosen.
    void browse();

    ui::DataGrid* DBGridEh1;
    QCheckBox* CheckBox1;
    ui::LookupBox* cb_stock;
    QPushButton* Button4;

    db::Query* stock;
    db::Query* stocks;

    void CheckBox1Click();
    void cb_stockCloseUp();
};

inline TForm74* Form74 = nullptr;
