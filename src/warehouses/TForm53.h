#pragma once

#include <QDate>
#include <QList>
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

// A finished-goods receipt order as the order list shows it.
struct FinishedOrder {
    qint64 id = 0;
    QDate date;
    QString department;
    QString warehouse;
};

// One finished-goods receipt order: an empty one takes the marked finished request lines in,
// one with lines only shows them. Tag 1: opened from the order list.
class TForm53 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { FromOrderList = 1 };

    explicit TForm53(QWidget* parent = nullptr);

    void openOrder(const FinishedOrder& order);

    QGroupBox* GroupBox1;
    QLineEdit* DBEditEh1;
    QLineEdit* DBEditEh2;
    QLineEdit* DBEditEh3;
    ui::DataGrid* DBGridEh1;
    ui::DataGrid* DBGridEh2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;

    // The finished request lines not received yet, and the order's received lines.
    db::Query* app_spec_in;
    db::Query* spec_in;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    // "Печать" and "В PDF": a received order as it stands in the database.
    void Button5Click();
    void Button6Click();
    void FormActivate() override;
    void FormClose() override;

private:
    // The received lines of an order that has them, the candidates of an empty one.
    void showOrder();
    void reopenKeepingPlace();
    QList<qint64> shown(bool marked, const QVector<int>& recNos) const;

    qint64 order_id_ = 0;
};

inline TForm53* Form53 = nullptr;
