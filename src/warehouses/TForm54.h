#pragma once

#include <ui/Form.h>

class QDateEdit;
class QGroupBox;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class LookupBox;
}

// A new finished-goods receipt order: the date, the producing department, the warehouse.
class TForm54 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { New = 1 };

    explicit TForm54(QWidget* parent = nullptr);

    // Whether an order was written; the caller re-reads its list.
    bool openNew();

    QGroupBox* GroupBox1;
    QDateEdit* DateT;
    ui::LookupBox* lcb_dep_from;
    ui::LookupBox* lcb_stock;
    QPushButton* Button1;
    QPushButton* Button2;

    db::Query* dep_from;
    db::Query* dep_in;

    void Button1Click();
    void FormActivate() override;

private:
    bool written_ = false;
};

inline TForm54* Form54 = nullptr;
