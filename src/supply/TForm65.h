#pragma once

#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// The released lines of every purchase request; the chosen ones go into a receipt order.
class TForm65 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm65(QWidget* parent = nullptr);

    // Shows the released lines and takes the chosen ones into the order; closes once they are in.
    void pickInto(qint64 orderId);

    ui::DataGrid* DBGridEh1;
    QPushButton* Button2;
    QPushButton* Button4;

    db::Query* purchase_spec;

    void Button2Click();
    void Button4Click();

private:
    qint64 order_id_ = 0;
};

inline TForm65* Form65 = nullptr;
