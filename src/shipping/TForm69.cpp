/*
 * Shows and works the lines of one shipment request: product, required quantity, free stock of
 * that product in its colour, warehouse, unit, colour, prices, state and confirmation.
 * openExisting binds the request id to the line query, keeps the query open only for the modal
 * session and stores the mode in Tag. In Office mode lines are added through Form70 and deleted;
 * in Warehouse mode they are confirmed or shipped through the shipments functions. Every change
 * runs through thenRefresh, so the grid is re-read even when the action throws. Printing builds
 * the report from the database by request id.
 */
#include "TForm69.h"

#include <plant/shipping/Shipments.h>
#include <shipping/PrintedRequest.h>
#include <shipping/TForm70.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

namespace {

// The free finished stock of the line's product in its colour, over the finished-goods and
// blanks warehouses; `what` is a column of the stock rows or an expression of them.
QString finishedSum(const char* what)
{
    // The subquery refers to so and as2, aliases of the line query it is pasted into, so it only
    // works inside that select. coalesce gives 0 when the product has no stock rows.
    return QStringLiteral("(select coalesce(sum(%1), 0) from stk_stocks.stock s join "
                          "cmn_department.department sd on sd.id = s.id_stock and sd.\"type\" "
                          "in (0, 1) where s.id_ii = so.id_gds and s.id_ral = as2.id_ral)")
        .arg(QLatin1String(what));
}

// Runs a line action; whatever it did or refused, the list shows the lines as they are now.
template <typename Action>
void thenRefresh(db::Query* lines, Action action)
{
    // The guard refreshes when the scope ends: after the action returns, or while its exception
    // passes on to the caller.
    auto refresh = qScopeGuard([lines] { lines->Refresh(); });
    action();
}

}  // namespace

TForm69::TForm69(QWidget* parent) : ui::Form(QStringLiteral("Form69"), parent)
{
    setCaption(QStringLiteral("Спецификация (69)"));
    // Confirmed lines still to go out reserve the product in that colour.
    const QString needed = QStringLiteral(
        "(select coalesce(sum(so1.cnt_gds), 0) from stk_stocks.spec_out so1 join "
        "mnf_app.app_spec a1 on a1.id = so1.id_app_spec where so1.id_gds = so.id_gds and "
        "a1.id_ral = as2.id_ral and so1.accept and so1.so_state = 0 and so1.id_stock_out <> 0)");
    app_spec = new db::Query(DataModule6->ADO_DB, this);
    app_spec->setObjectName(QStringLiteral("app_spec"));
    // needed sums cnt_gds of confirmed lines in state 0 on any request, this line included, for
    // the same product and colour. %2 stands twice and arg replaces both. Example: count 10,
    // reserve 3 and needed 4 give cnt_stk 7, gds_needed 4 and stk_balance 10 - 4 = 6.
    app_spec->setSQL(
        QStringLiteral("SELECT so.*, ii.marka, jp.s_full_caption as s_jp, m.s_identification as "
                       "s_msm, ii.cost_price, ii2.marka as s_ral, d.s_caption as s_dep, "
                       "as2.state, so.accept::int as b_accept, %1 as cnt_stk, %2 as "
                       "gds_needed, %3 - %2 as stk_balance, case when so.so_state=0 then "
                       "'Отгрузка' when so.so_state=1 then 'Отгружено' else '' end as s_state, "
                       "as2.id_ral FROM stk_stocks.spec_out so join "
                       "cmn_inventory_items.inventory_items ii on so.id_gds = ii.id join "
                       "mnf_app.app_spec as2 on as2.id = so.id_app_spec left join "
                       "cmn_contractor.jur_person jp on jp.id = so.id_stock left join "
                       "cmn_msm.msm m on m.id = ii.id_msm left join "
                       "cmn_inventory_items.inventory_items ii2 on ii2.id = as2.id_ral left "
                       "join stk_stocks.stock_in si on si.id = as2.id_stock_in left join "
                       "cmn_department.department d on d.id = si.id_department where "
                       "so.id_stock_out = :id_stock_out order by ii.marka, so.id")
            .arg(finishedSum("s.count - s.reserve"), needed, finishedSum("s.count")));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Заявка"));
    DBEditEh1 = ui::make<QLineEdit>(GroupBox1, "DBEditEh1");
    DBEditEh2 = ui::make<QLineEdit>(GroupBox1, "DBEditEh2");
    DBEditEh3 = ui::make<QLineEdit>(GroupBox1, "DBEditEh3");
    DBEditEh4 = ui::make<QLineEdit>(GroupBox1, "DBEditEh4");
    for (QLineEdit* box : {DBEditEh1, DBEditEh2, DBEditEh3, DBEditEh4})
        box->setReadOnly(true);
    Button5 = ui::make<QPushButton>(GroupBox1, "Button5", QStringLiteral("Отгрузить"));
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(app_spec);
    DBGridEh1->addColumns({{"marka", "Изделие", 200},
                           {"cnt_gds", "Требуется", 80},
                           {"cnt_stk", "На складе", 80},
                           {"s_dep", "Склад", 140},
                           {"s_msm", "Ед. изм.", 60},
                           {"s_ral", "Цвет", 90},
                           {"price", "Цена", 80},
                           {"cost_price", "Себес.", 80},
                           {"s_state", "Состояние", 90}});
    // Clicking a box emits checkBoxClicked, which is wired to toggleConfirmed. b_accept is the
    // accept flag cast to int by the query.
    DBGridEh1->addColumn(QStringLiteral("b_accept"), QStringLiteral("!"), 30,
                         ui::GridColumn::CheckBox);
    DBGridEh1->addColumns({{"gds_needed", "Резерв", 70}, {"stk_balance", "Баланс", 70}});
    DBGridEh1->setColumnVisible(QStringLiteral("gds_needed"), false);
    DBGridEh1->setColumnVisible(QStringLiteral("stk_balance"), false);
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").remove(Button3, "Button3").exit(Button4, "Button4");
    buttons.right(Button6, "Button6", QStringLiteral("Печать"))
        .right(Button7, "Button7", QStringLiteral("В PDF"));

    GroupBox1->setLayout(ui::fieldPairs({{"Label1", "Номер:", DBEditEh1},
                                         {"Label3", "Дата отгр.:", DBEditEh3},
                                         {"Label2", "Контрагент:", DBEditEh2},
                                         {"Label4", "Исполнитель:", DBEditEh4, Button5}}));
    setLayout(ui::column({GroupBox1, DBGridEh1, buttons.layout()}));
    resize(1000, 480);

    ui::on(Button1, &QPushButton::clicked, this, &TForm69::Button1Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm69::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm69::Button4Click);
    ui::on(Button5, &QPushButton::clicked, this, &TForm69::Button5Click);
    ui::on(Button6, &QPushButton::clicked, this, &TForm69::Button6Click);
    ui::on(Button7, &QPushButton::clicked, this, &TForm69::Button7Click);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm69::DBGridEh1DblClick);
    ui::on(DBGridEh1, &ui::DataGrid::checkBoxClicked, this, &TForm69::toggleConfirmed);
}

void TForm69::openExisting(const ShipmentHeader& request, Mode mode)
{
    Tag = mode;
    request_ = request;
    DBEditEh1->setText(QString::number(request.id));
    DBEditEh2->setText(request.customer);
    DBEditEh3->setText(request.date.toString(QStringLiteral("dd.MM.yyyy")));
    DBEditEh4->setText(request.person);
    // Closing before setParam makes the next Open run for this request rather than keep the
    // previous request's rows.
    app_spec->Close();
    app_spec->setParam(QStringLiteral("id_stock_out"), request.id);
    // The guard closes the lines when ShowModal returns or throws, so no request's lines stay open
    // between sessions.
    auto closeLines = qScopeGuard([this] { app_spec->Close(); });
    app_spec->Open();
    ShowModal();
}

void TForm69::FormActivate()
{
    // Any Tag other than Warehouse counts as office. The handlers check Tag again, so disabled
    // buttons are not the only barrier.
    const bool office = Tag != Warehouse;
    Button1->setEnabled(office);
    Button3->setEnabled(office);
    Button5->setEnabled(!office);
}

bool TForm69::hasRows() const
{
    // Every line action checks this before FieldByName reads the current row.
    return app_spec->Active() && !app_spec->IsEmpty();
}

qint64 TForm69::currentLine() const
{
    return app_spec->FieldByName("id").asInteger();
}

bool TForm69::currentShipped() const
{
    // so_state 1 is a shipped line, shown as Отгружено. Such lines can be neither deleted, shipped
    // again nor toggled.
    return app_spec->FieldByName("so_state").asInteger() == 1;
}

void TForm69::Button1Click()
{
    if (Tag == Warehouse)
        return;
    // openNew returns whether a line was added; the grid is refreshed only then.
    if (Form70->openNew(request_.id, request_.personId))
        app_spec->Refresh();
}

void TForm69::Button3Click()
{
    if (Tag == Warehouse || !hasRows())
        return;
    // Shipped lines are refused before the delete confirmation is asked.
    if (currentShipped()) {
        ui::showError(QString::fromUtf8(shipments::kNotDeletable));
        return;
    }
    if (!ui::confirmDelete())
        return;
    const qint64 line = currentLine();
    thenRefresh(app_spec, [line] { shipments::deleteLine(*DataModule6->ADO_DB, line); });
}

void TForm69::Button4Click()
{
    Close();
}

void TForm69::Button5Click()
{
    if (Tag != Warehouse || !hasRows())
        return;
    // The checks run in order: shipped first, then not confirmed. A shipped line therefore always
    // gets the already-shipped message.
    if (currentShipped()) {
        ui::showError(QString::fromUtf8(shipments::kAlreadyShipped));
        return;
    }
    if (app_spec->FieldByName("b_accept").asInteger() == 0) {
        ui::showError(QString::fromUtf8(shipments::kNotConfirmed));
        return;
    }
    const qint64 line = currentLine();
    thenRefresh(app_spec, [line] { shipments::ship(*DataModule6->ADO_DB, line); });
}

void TForm69::DBGridEh1DblClick()
{
    toggleConfirmed();
}

void TForm69::toggleConfirmed()
{
    // Shipped lines are ignored without a message, on both the double-click and the check-box
    // path.
    if (Tag != Warehouse || !hasRows() || currentShipped())
        return;
    const qint64 line = currentLine();
    thenRefresh(app_spec, [line] { shipments::toggleConfirmed(*DataModule6->ADO_DB, line); });
}

void TForm69::Button6Click()
{
    // Each click reads the report afresh, so lines added, shipped or confirmed in this session
    // appear in it.
    ui::printReport(this, printed::shipmentRequest(*DataModule6->ADO_DB, request_.id));
}

void TForm69::Button7Click()
{
    ui::saveReportAsPdf(this, printed::shipmentRequest(*DataModule6->ADO_DB, request_.id));
}
