#pragma once

#include <QDate>
#include <QString>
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

// A shipment request's header as the request list shows it.
struct ShipmentHeader {
    qint64 id = 0;
    qint64 personId = 0;
    QString person;
    qint64 customerId = 0;
    QString customer;
    QDate date;
};

// The lines of one shipment request. The office adds and deletes them; the storekeeper
// confirms them (double-click or the "!" column) and ships them.
class TForm69 : public ui::Form {
    Q_OBJECT
public:
    // Tag: who works on the lines, as the request list was opened.
    enum Mode { Office = 32, Warehouse = 50 };

    explicit TForm69(QWidget* parent = nullptr);

    void openExisting(const ShipmentHeader& request, Mode mode);

    QGroupBox* GroupBox1;
    QLineEdit* DBEditEh1;
    QLineEdit* DBEditEh2;
    QLineEdit* DBEditEh3;
    QLineEdit* DBEditEh4;
    QPushButton* Button5;
    ui::DataGrid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button6;
    QPushButton* Button7;

    db::Query* app_spec;

    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    // "Печать" and "В PDF": the request as it stands in the database.
    void Button6Click();
    void Button7Click();
    void DBGridEh1DblClick();
    void FormActivate() override;

private:
    bool hasRows() const;
    qint64 currentLine() const;
    bool currentShipped() const;
    void toggleConfirmed();

    ShipmentHeader request_;
};

inline TForm69* Form69 = nullptr;
