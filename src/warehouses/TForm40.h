#pragma once

#include <ui/Form.h>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class NumberBox;
}

// A new line of a receipt order: item, quantity, unit price. Tag 1: a new line.
class TForm40 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { NewLine = 1 };

    explicit TForm40(QWidget* parent = nullptr);

    // Whether the line was written; the caller re-reads its lines.
    bool openNew(qint64 orderId);

    QGroupBox* GroupBox1;
    QLineEdit* Edit2;
    QPushButton* Button5;
    QLabel* Label5;
    ui::NumberBox* Edit3;
    ui::NumberBox* Edit4;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button5Click();
    void FormClose() override;

private:
    qint64 order_id_ = 0;
    qint64 item_id_ = 0;
    qint64 unit_id_ = 0;
    bool written_ = false;
};

inline TForm40* Form40 = nullptr;
