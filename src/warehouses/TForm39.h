#pragma once

#include <plant/warehouses/Receipts.h>

#include <ui/Form.h>

class QDateEdit;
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

// One receipt order's header: accompanying document, date, raw-material warehouse, supplier.
// Tag 1: a new order; 0: an existing one.
class TForm39 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { Existing = 0, New = 1 };

    explicit TForm39(QWidget* parent = nullptr);

    // Each returns whether the order was written; the caller re-reads its list.
    bool openNew();
    bool openExisting(const ReceiptOrder& order);

    QGroupBox* GroupBox1;
    ui::NumberBox* Edit1;
    ui::NumberBox* Edit2;
    QDateEdit* DateTimePicker1;
    ui::LookupBox* cb_department;
    QLineEdit* Edit3;
    QPushButton* Button3;
    QPushButton* Button1;
    QPushButton* Button2;

    // The raw-material warehouses, the only ones an order is addressed to.
    db::Query* department;

    void Button1Click();
    void Button3Click();

private:
    bool edit(int mode, const ReceiptOrder& order);

    qint64 order_id_ = 0;
    qint64 supplier_id_ = 0;
    qint64 warehouse_id_ = -1;
    int accepted_lines_ = 0;
    QString document_;
    bool written_ = false;
};

inline TForm39* Form39 = nullptr;
