#pragma once

#include <plant/warehouses/Receipts.h>

#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// The receipt orders of the raw-material and blanks warehouses: add, edit, delete, open lines.
class TForm37 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm37(QWidget* parent = nullptr);

    // From the stock list.
    void browse();

    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    // The order's accepted lines.
    db::Query* cnt_order_in;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void DBGridEh1DblClick();
    void DBGridEh1TitleClick(const QString& field);

private:
    bool hasRows() const;
    ReceiptOrder currentOrder() const;
    void reopenKeepingPlace();
};

inline TForm37* Form37 = nullptr;
