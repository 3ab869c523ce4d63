#pragma once

#include <plant/warehouses/Receipts.h>

#include <functional>
#include <ui/Form.h>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// The lines of one receipt order: add and delete them, take a line into stock by a
// double-click. Tag 1: opened from the order list.
class TForm38 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { FromOrderList = 1 };

    explicit TForm38(QWidget* parent = nullptr);

    // The order's lines under its header as the list showed it.
    void openOrder(const ReceiptOrder& order);
    qint64 orderId() const { return order_id_; }

    // "Заявка": lines from released purchase requests, by a window built on this library;
    // the application sets it at start-up. It gets the order's id.
    std::function<void(qint64 orderId)> addFromPurchases;

    QGroupBox* GroupBox1;
    QLineEdit* DBEditEh1;
    QLineEdit* DBEditEh2;
    QLineEdit* DBEditEh3;
    QLineEdit* DBEditEh4;
    QLineEdit* DBEditEh5;
    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button4;

    db::Query* spec_in;

    void Button1Click();
    void Button3Click();
    void Button6Click();
    // "Печать" and "В PDF": the order as it stands in the database.
    void Button7Click();
    void Button8Click();
    void DBGridEh1DblClick();

private:
    void reopenKeepingPlace();

    qint64 order_id_ = 0;
};

inline TForm38* Form38 = nullptr;
