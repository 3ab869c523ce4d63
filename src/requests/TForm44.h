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
class FieldBox;
class LookupBox;
class NumberBox;
}  // namespace ui

// A new line of a customer request: item, quantity, colour and price. Tag 1: a new line.
class TForm44 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { NewLine = 1 };

    explicit TForm44(QWidget* parent = nullptr);

    // Returns whether the line was written; the caller re-reads its lines.
    bool openNew(qint64 requestId);

    QGroupBox* GroupBox1;
    QLineEdit* Edit2;
    QPushButton* Button5;
    QLabel* Label2;
    ui::NumberBox* Edit3;
    ui::LookupBox* LCB_ral;
    ui::NumberBox* Edit1;
    ui::FieldBox* DBEditEh1;
    QPushButton* Button1;
    QPushButton* Button2;

    // The paints, and the picked item's cost price with VAT.
    db::Query* ral;
    db::Query* cost_price;

    void Button1Click();
    void Button2Click();
    void Button5Click();
    void FormClose() override;

private:
    qint64 request_id_ = 0;
    qint64 item_id_ = 0;
    int painted_ = 0;
    qint64 gds_id_ = 0;
    bool written_ = false;
};

inline TForm44* Form44 = nullptr;
