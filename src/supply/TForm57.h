#pragma once

#include <ui/Form.h>

class QPushButton;
namespace db {
class Query;
}
namespace ui {
class LookupBox;
}

// The warehouse a material line is issued from: one entry per warehouse holding the material,
// with its reserve.
class TForm57 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm57(QWidget* parent = nullptr);

    // For the material line of `item`. True when a warehouse was written.
    bool choose(qint64 materialLineId, qint64 item);

    ui::LookupBox* LCB_id_stk;
    QPushButton* Button1;
    QPushButton* Button8;

    db::Query* stk_id;

    void Button1Click();
    void LCB_id_stkChange(qint64 key);

private:
    qint64 line_ = 0;
    bool written_ = false;
};

inline TForm57* Form57 = nullptr;
