#pragma once

#include <ui/Form.h>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class NumberBox;
}

// A new line of a purchase request: item, quantity and price. Tag 1: a new line.
class TForm63 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { NewLine = 1 };

    explicit TForm63(QWidget* parent = nullptr);

    // Whether a line was written; the caller re-reads its list.
    bool openNew(qint64 requestId);

    QGroupBox* GroupBox1;
    QLineEdit* Edit2;
    QPushButton* Button5;
    QLabel* Label2;
    ui::NumberBox* Edit3;
    ui::NumberBox* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

    // How often the item is in the request already.
    db::Query* cnt_ii;

    void Button1Click();
    void Button2Click();
    void Button5Click();

private:
    qint64 request_id_ = 0;
    qint64 item_id_ = 0;
    bool written_ = false;
};

inline TForm63* Form63 = nullptr;
