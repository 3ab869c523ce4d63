/*
 * Lists shipment requests with their performer and customer names, newest first. browse and
 * browseWarehouse store who opened the list in Tag and show it modally inside a db::QueryScope on
 * the list query; FormActivate and each handler read Tag. The office adds a request through Form68
 * and re-reads the list when one was written. In either mode a double-click copies the current row
 * into a ShipmentHeader and opens its lines in Form69.
 */
#include "TForm67.h"

#include <shipping/TForm68.h>
#include <shipping/TForm69.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>

TForm67::TForm67(QWidget* parent) : ui::Form(QStringLiteral("Form67"), parent)
{
    setCaption(QStringLiteral("Заявки на отгрузку (67)"));
    stock_out = new db::Query(DataModule6->ADO_DB, this);
    stock_out->setObjectName(QStringLiteral("stock_out"));
    // Left joins keep a request whose customer or performer row is missing; its caption is then
    // empty. Descending id puts the newest request on top.
    stock_out->setSQL(QStringLiteral(
        "select so.*, jp.s_full_caption as jp_caption, p.s_caption as p_caption from "
        "stk_stocks.stock_out so left join cmn_contractor.jur_person jp on so.id_jur_pers = "
        "jp.id left join cmn_contractor.person p on so.id_person = p.id order by so.id DESC"));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(stock_out);
    DBGridEh1->addColumns({{"date_out", "Дата отгрузки", 100},
                           {"id", "№ ордера", 80},
                           {"p_caption", "Исполнитель", 220},
                           {"jp_caption", "Контрагент", 280}});
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button4, "Button4");

    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(760, 460);

    ui::on(Button1, &QPushButton::clicked, this, &TForm67::Button1Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm67::Button4Click);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm67::DBGridEh1DblClick);
}

void TForm67::browse()
{
    show(Office);
}

void TForm67::browseWarehouse()
{
    show(Warehouse);
}

void TForm67::show(Mode mode)
{
    db::QueryScope list(stock_out);
    // Tag is set before ShowModal because FormActivate and every handler decide by it.
    Tag = mode;
    ShowModal();
}

void TForm67::FormActivate()
{
    // "Изменить" and "Удалить" stay without an action: a request is kept through its lines.
    for (QPushButton* button : {Button1, Button2, Button3})
        button->setVisible(Tag == Office);
}

void TForm67::Button1Click()
{
    if (Tag != Office || !Form68->openNew())
        return;
    // The new request is the newest: it comes first.
    stock_out->Close();
    // Close then Open re-runs the query, so the new row shows at the top.
    stock_out->Open();
}

void TForm67::Button4Click()
{
    Close();
}

void TForm67::DBGridEh1DblClick()
{
    // Without this guard FieldByName would read from a closed or empty list.
    if (!stock_out->Active() || stock_out->IsEmpty())
        return;
    ShipmentHeader request;
    request.id = stock_out->FieldByName("id").asInteger();
    request.personId = stock_out->FieldByName("id_person").asInteger();
    request.person = stock_out->FieldByName("p_caption").asString().trimmed();
    request.customerId = stock_out->FieldByName("id_jur_pers").asInteger();
    request.customer = stock_out->FieldByName("jp_caption").asString().trimmed();
    request.date = stock_out->FieldByName("date_out").asDate();
    // TForm67 and TForm69 each have their own Mode type, so the mode is mapped explicitly. Any Tag
    // other than Warehouse opens the lines as the office.
    Form69->openExisting(request, Tag == Warehouse ? TForm69::Warehouse : TForm69::Office);
    // The lines do not change the list; it shows the requests as they are now.
    stock_out->Refresh();
}
