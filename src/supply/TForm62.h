#pragma once

#include <supply/TForm61.h>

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

// The lines of one purchase request: add and delete them, price and count them, release
// them for purchasing (double-click) and hold them back. Tag 1: opened from the request list.
class TForm62 : public ui::Form {
    Q_OBJECT
public:
    enum Mode { FromRequestList = 1 };

    explicit TForm62(QWidget* parent = nullptr);

    // The request's lines under its header as the list showed it.
    void openRequest(const PurchaseHeader& request);

    QGroupBox* GroupBox1;
    QLineEdit* DBEditEh1;
    QLineEdit* DBEditEh2;
    QLineEdit* DBEditEh3;
    QLineEdit* DBEditEh4;
    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button4;

    db::Query* purchase_spec;

    void Button1Click();
    void Button3Click();
    void Button4Click();
    void DBGridEh1DblClick();
    void DBGridEh1CellButtonClick(const QString& field);

private:
    bool hasRows() const;
    int currentState() const;

    qint64 request_id_ = 0;
};

inline TForm62* Form62 = nullptr;
