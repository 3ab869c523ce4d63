/*
 * Shows and edits the lines of one receipt order through its own spec_in query, parameterised by
 * the order id. openOrder must come first: it fills the read-only header from the ReceiptOrder
 * passed in, sets order_id_ for every button, and keeps the window modal until it is closed. Lines
 * are added through Form40 or the addFromPurchases callback, deleted while still unaccepted, and
 * taken into stock by a double-click through receipts::acceptLine. Each change re-reads the lines
 * at the same position. Printing and PDF build the report from the database by order id.
 */
#include "TForm38.h"

#include <warehouses/PrintedOrders.h>
#include <warehouses/TForm40.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

namespace {

// Lines still to take into stock.
constexpr int kOpenColour = 15658751;

}  // namespace

TForm38::TForm38(QWidget* parent) : ui::Form(QStringLiteral("Form38"), parent)
{
    setCaption(QStringLiteral("Ведение спецификаций (38)"));
    spec_in = new db::Query(DataModule6->ADO_DB, this);
    spec_in->setObjectName(QStringLiteral("spec_in"));
    // The query computes summa as price times quantity and turns accept into 'ok' or 'no' for the
    // narrow last column. Lines come ordered by item name and keep only rows whose item and unit
    // join.
    spec_in->setSQL(QStringLiteral(
        "select ii.marka, si.*, (si.price*si.cnt_gds) as summa, m.s_identification as "
        "msm_caption, case when si.accept then 'ok' else 'no' end as plus from "
        "stk_stocks.spec_in si, cmn_inventory_items.inventory_items ii, cmn_msm.msm m where "
        "si.id_gds = ii.id and si.id_msm = m.id and si.id_stock_in = :id_stock_in order by "
        "ii.marka"));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Приходный ордер"));
    DBEditEh1 = ui::make<QLineEdit>(GroupBox1, "DBEditEh1");
    DBEditEh2 = ui::make<QLineEdit>(GroupBox1, "DBEditEh2");
    DBEditEh3 = ui::make<QLineEdit>(GroupBox1, "DBEditEh3");
    DBEditEh4 = ui::make<QLineEdit>(GroupBox1, "DBEditEh4");
    DBEditEh5 = ui::make<QLineEdit>(GroupBox1, "DBEditEh5");
    // The header only shows the order as the list passed it; it is not edited here.
    for (QLineEdit* box : {DBEditEh1, DBEditEh2, DBEditEh3, DBEditEh4, DBEditEh5})
        box->setReadOnly(true);
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(spec_in);
    DBGridEh1->addColumns({{"marka", "ТМЦ", 240},
                           {"cnt_gds", "Кол-во", 80},
                           {"msm_caption", "Ед. изм.", 60},
                           {"price", "Цена", 80},
                           {"summa", "Сумма", 90},
                           {"plus", "  ", 30}});
    // Lines not yet accepted are tinted.
    DBGridEh1->setRowColor([](const ui::RowView& row) {
        return row.text(QStringLiteral("plus")) == QLatin1String("no") ? ui::bgrColor(kOpenColour)
                                                                       : QColor();
    });
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").remove(Button3, "Button3");
    buttons.left(Button6, "Button6", QStringLiteral("Заявка"))
        .right(Button7, "Button7", QStringLiteral("Печать"))
        .right(Button8, "Button8", QStringLiteral("В PDF"));
    buttons.exit(Button4, "Button4");

    GroupBox1->setLayout(ui::fieldPairs({{"Label1", "Номер:", DBEditEh1},
                                         {"Label2", "Дата:", DBEditEh2},
                                         {"Label3", "Сопроводит. док-т:", DBEditEh3},
                                         {"Label4", "Контрагент:", DBEditEh4},
                                         {"Label5", "Спецификация:", DBEditEh5, nullptr, 3}},
                                        3));
    setLayout(ui::column({GroupBox1, DBGridEh1, buttons.layout()}));
    resize(820, 480);

    ui::on(Button1, &QPushButton::clicked, this, &TForm38::Button1Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm38::Button3Click);
    ui::on(Button6, &QPushButton::clicked, this, &TForm38::Button6Click);
    ui::on(Button7, &QPushButton::clicked, this, &TForm38::Button7Click);
    ui::on(Button8, &QPushButton::clicked, this, &TForm38::Button8Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm38::Close);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm38::DBGridEh1DblClick);
    setDefaultButton(Button1);
}

void TForm38::openOrder(const ReceiptOrder& order)
{
    Tag = FromOrderList;
    order_id_ = order.id;
    DBEditEh1->setText(QString::number(order.id));
    DBEditEh2->setText(order.date.toString(QStringLiteral("dd.MM.yyyy")));
    DBEditEh3->setText(order.accompanyingDocument);
    DBEditEh4->setText(order.supplier);
    DBEditEh5->setText(order.warehouse);
    spec_in->Close();
    spec_in->setParam(QStringLiteral("id_stock_in"), order.id);
    // The guard closes the lines query when openOrder leaves, after the modal window ends or if
    // Open throws.
    auto closeLines = qScopeGuard([this] { spec_in->Close(); });
    spec_in->Open();
    ShowModal();
}

// Only the row number is kept here, because the SQL fixes the order. For example, row 5 of 4
// remaining becomes row 4.
void TForm38::reopenKeepingPlace()
{
    int place = spec_in->RecNo();
    spec_in->Close();
    spec_in->Open();
    if (!spec_in->IsEmpty())
        spec_in->setRecNo(std::min(place, spec_in->RecordCount()));
}

void TForm38::Button1Click()
{
    // Re-read only when Form40 wrote a line.
    if (Form40->openNew(order_id_))
        reopenKeepingPlace();
}

void TForm38::Button3Click()
{
    if (!spec_in->Active() || spec_in->IsEmpty())
        return;
    // An accepted line cannot be deleted here.
    if (spec_in->FieldByName("plus").asString() == QLatin1String("ok")) {
        ui::showError(QString::fromUtf8(receipts::kLineAccepted));
        return;
    }
    if (!ui::confirmDelete(QStringLiteral("Удалить строку?")))
        return;
    // The lines are re-read whether deleteLine returns or throws.
    auto reread = qScopeGuard([this] { reopenKeepingPlace(); });
    receipts::deleteLine(*DataModule6->ADO_DB, spec_in->FieldByName("id").asInteger());
}

void TForm38::Button6Click()
{
    // If the application never set the callback, the button does nothing.
    if (!addFromPurchases)
        return;
    addFromPurchases(order_id_);
    reopenKeepingPlace();
}

void TForm38::DBGridEh1DblClick()
{
    // Accepted lines and empty lists ignore the double-click.
    if (!spec_in->Active() || spec_in->IsEmpty()
        || spec_in->FieldByName("plus").asString() == QLatin1String("ok"))
        return;
    // Whatever the outcome (also accepted meanwhile elsewhere), show the lines as they stand.
    auto reread = qScopeGuard([this] {
        reopenKeepingPlace();
        // The module-wide stock query is refreshed only while it is open, so a stock list open on
        // it shows the accepted line.
        if (DataModule6->stock->Active())
            DataModule6->stock->Refresh();
    });
    receipts::acceptLine(*DataModule6->ADO_DB, spec_in->FieldByName("id").asInteger());
}

void TForm38::Button7Click()
{
    // The report is built from the database by order id, not from the grid.
    ui::printReport(this, printed::receiptOrder(*DataModule6->ADO_DB, order_id_));
}

void TForm38::Button8Click()
{
    ui::saveReportAsPdf(this, printed::receiptOrder(*DataModule6->ADO_DB, order_id_));
}
