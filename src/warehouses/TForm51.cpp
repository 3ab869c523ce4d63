/*
 * Lists finished-goods receipt orders for warehouses of department type 0 or 1, newest first. The
 * user can add one through Form54, delete one that has no accepted lines, or open one in Form53.
 * The list query is open only while browse() shows the window, so each handler checks hasRows()
 * before reading a row. After an add or a delete the list is read again from the database, so
 * changes made elsewhere show as well.
 */
#include "TForm51.h"

#include <plant/warehouses/Receipts.h>
#include <warehouses/TForm53.h>
#include <warehouses/TForm54.h>

#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

TForm51::TForm51(QWidget* parent) : ui::Form(QStringLiteral("Form51"), parent)
{
    setCaption(QStringLiteral("Приход ГП (51)"));
    stock_in = new db::Query(DataModule6->ADO_DB, this);
    stock_in->setObjectName(QStringLiteral("stock_in"));
    stock_in->setSQL(QStringLiteral(
        "select si.*, d.s_caption as dep_caption, d1.s_caption as jp_caption from "
        "stk_stocks.stock_in si, cmn_department.department d, cmn_department.department d1 "
        "where si.id_department = d.id and si.id_jur_pers = d1.id and (d.\"type\" =0 or "
        "d.\"type\" =1) order by si.id DESC"));
    cnt_order_in = new db::Query(DataModule6->ADO_DB, this);
    cnt_order_in->setSQL(QStringLiteral(
        "select count(si.id) as cnt from stk_stocks.spec_in si where si.id_stock_in = "
        ":id_stock_in and si.accept=true"));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(stock_in);
    DBGridEh1->addColumns({{"date_in", "Дата", 90},
                           {"id", "№ ордера", 80},
                           {"jp_caption", "Подразделение", 220},
                           {"dep_caption", "Склад", 200}});
    // The button column emits cellButtonClicked, which is wired below to the double-click handler,
    // so both open the row's order.
    DBGridEh1->addColumn(QStringLiteral("lines"), QString(), 24, ui::GridColumn::Button);
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").remove(Button3, "Button3").exit(Button4, "Button4");
    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(680, 420);

    ui::on(Button1, &QPushButton::clicked, this, &TForm51::Button1Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm51::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm51::Close);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm51::DBGridEh1DblClick);
    ui::on(DBGridEh1, &ui::DataGrid::cellButtonClicked, this, &TForm51::DBGridEh1DblClick);
    setDefaultButton(Button1);
}

void TForm51::browse()
{
    Tag = 0;
    Button1->setVisible(true);
    Button3->setVisible(true);
    stock_in->Open();
    // The guard closes the list once the modal window returns, and also during unwinding if
    // ShowModal throws.
    auto closeList = qScopeGuard([this] { stock_in->Close(); });
    ShowModal();
}

bool TForm51::hasRows() const
{
    return stock_in->Active() && !stock_in->IsEmpty();
}

void TForm51::reopenKeepingPlace()
{
    // RecNo is 1-based. Clamping keeps the cursor inside the new row count: row 7 of a list that
    // now has 5 rows lands on row 5.
    int place = stock_in->RecNo();
    stock_in->Close();
    stock_in->Open();
    // The place is restored only for a non-empty result, since std::clamp needs an upper bound of
    // at least 1.
    if (!stock_in->IsEmpty())
        stock_in->setRecNo(std::clamp(place, 1, stock_in->RecordCount()));
}

void TForm51::Button1Click()
{
    // openNew returns false when nothing was written, for example on cancel, and then the list is
    // left as it is.
    if (!Form54->openNew())
        return;
    // The new order is the newest: at the top.
    stock_in->Close();
    stock_in->Open();
}

void TForm51::Button3Click()
{
    if (!hasRows())
        return;
    qint64 id = stock_in->FieldByName("id").asInteger();
    cnt_order_in->Close();
    cnt_order_in->setParam(QStringLiteral("id_stock_in"), id);
    cnt_order_in->Open();
    // Even one accepted line is enough to refuse: a cnt of 1 shows the error and deletes nothing.
    long long accepted = cnt_order_in->FieldByName("cnt").asInteger();
    cnt_order_in->Close();
    if (accepted > 0) {
        ui::showError(QString::fromUtf8(receipts::kOrderHasAcceptedLines));
        return;
    }
    if (!ui::confirmDelete(QStringLiteral("Удалить заявку?")))
        return;
    // Received meanwhile elsewhere or not: the list shows how it stands.
    auto reread = qScopeGuard([this] { reopenKeepingPlace(); });
    receipts::deleteOrder(*DataModule6->ADO_DB, id);
}

void TForm51::DBGridEh1DblClick()
{
    if (!hasRows())
        return;
    FinishedOrder order;
    // The id is what Form53 uses to read the order's lines. The two captions are trimmed before
    // they reach its read-only boxes.
    order.id = stock_in->FieldByName("id").asInteger();
    order.date = stock_in->FieldByName("date_in").asDate();
    order.department = stock_in->FieldByName("jp_caption").asString().trimmed();
    order.warehouse = stock_in->FieldByName("dep_caption").asString().trimmed();
    Form53->openOrder(order);
}
