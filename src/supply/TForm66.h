#pragma once

#include <ui/Form.h>

class QGroupBox;
class QLabel;
class QPushButton;
namespace ui {
class NumberBox;
}

// A new price (Tag 0) or quantity (Tag 1) of one purchase line.
class TForm66 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { Price = 0, Quantity = 1 };

    explicit TForm66(QWidget* parent = nullptr);

    // Each returns whether the value was written; `value` is the line's as the list shows it.
    bool editPrice(qint64 lineId, const QString& item, const QString& value);
    bool editQuantity(qint64 lineId, const QString& item, const QString& value);

    QGroupBox* GroupBox1;
    QLabel* Label7;
    ui::NumberBox* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();

private:
    bool edit(int mode, qint64 lineId, const QString& item, const QString& value);

    qint64 line_id_ = 0;
    bool written_ = false;
};

inline TForm66* Form66 = nullptr;
