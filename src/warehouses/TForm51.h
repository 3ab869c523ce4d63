#pragma once

#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// Receipt orders of finished goods from production: add, delete an empty one, open one.
class TForm51 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm51(QWidget* parent = nullptr);

    // From the finished-goods stock list.
    void browse();

    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button4;

    db::Query* stock_in;
    // The order's accepted lines.
    db::Query* cnt_order_in;

    void Button1Click();
    void Button3Click();
    void DBGridEh1DblClick();

private:
    bool hasRows() const;
    void reopenKeepingPlace();
};

inline TForm51* Form51 = nullptr;
