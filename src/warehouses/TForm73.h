#pragma once

#include <ui/Form.h>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class LookupBox;
class NumberBox;
}  // namespace ui

// Moves free stock of one stock row to another warehouse of the same kinds. Tag: the stock
// list the row comes from.
class TForm73 : public ui::Form {
    Q_OBJECT
public:
    // The stock list the row comes from, and so the warehouses it may go to.
    enum Source { FromMaterials = 36, FromFinishedGoods = 50 };

    explicit TForm73(QWidget* parent = nullptr);

    // Whether anything was moved; the caller re-reads its list.
    bool openForStockRow(qint64 stockRowId, Source from);

    QGroupBox* GroupBox1;
    QLineEdit* DBEditEh1;
    QLineEdit* DBEditEh2;
    ui::LookupBox* cb_stock;
    QLineEdit* DBEditEh3;
    ui::NumberBox* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

    // The row to move from, the warehouses, the free quantity of the item in the chosen one.
    db::Query* source;
    db::Query* Stock;
    db::Query* balance;

    void Button1Click();
    void cb_stockCloseUp();

private:
    bool moved_ = false;
};

inline TForm73* Form73 = nullptr;
