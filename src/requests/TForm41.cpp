/*
 * Lists customer production requests from the shared app_doc query and sends each action to
 * another form: Form43 edits a header, Form42 shows a request's lines, and deletion happens here
 * after a check. browse shows the list modally, newest first. The edit, delete and lines actions
 * all read the current row of that same query, so they act on whatever row the grid has selected.
 * After Form43 reports a write, the list is reopened or refreshed so the grid matches the
 * database.
 */
#include "TForm41.h"

#include <requests/TForm42.h>
#include <requests/TForm43.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

TForm41::TForm41(QWidget* parent) : ui::Form(QStringLiteral("Form41"), parent)
{
    setCaption(QStringLiteral("Заявки в производство (41)"));
    // A blanks request made for a line counts as work started on it.
    cnt_order_in = new db::Query(DataModule6->ADO_DB, this);
    // Counts the request's lines whose state is not 0 or that have a blanks request pointing at
    // them. For a request with three lines, one of them in state 2, the count is 1 and deletion is
    // refused.
    cnt_order_in->setSQL(QStringLiteral(
        "select count(as2.id) as cnt from mnf_app.app_spec as2 where as2.id_app_doc  = "
        ":id_app_doc and (as2.state !=0 or exists(select 1 from mnf_app.app_doc ad "
        "where ad.id_app_spec = as2.id))"));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(DataModule6->app_doc);
    DBGridEh1->addColumns({{"id", "№ заявки", 70},
                           {"s_person_caption", "Исполнитель", 200},
                           {"s_jp_caption", "Контрагент", 220},
                           {"d_mnf", "Дата пр-ва", 90},
                           {"d_out", "Дата отгруз.", 90},
                           {"d_date", "Дата заведения", 130}});
    DBGridEh1->addColumn(QStringLiteral("lines"), QString(), 24, ui::GridColumn::Button);
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button4, "Button4");

    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(880, 460);

    ui::on(Button1, &QPushButton::clicked, this, &TForm41::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm41::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm41::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm41::Button4Click);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm41::DBGridEh1DblClick);
    // The button column added for "lines" and a row double-click both open the selected request's
    // lines.
    ui::on(DBGridEh1, &ui::DataGrid::cellButtonClicked, this, &TForm41::DBGridEh1DblClick);

    setDefaultButton(Button1);
}

void TForm41::browse()
{
    db::QueryScope list(DataModule6->app_doc);
    // Newest requests come first, and ties are ordered by person caption.
    list->setSort(QStringLiteral("d_date DESC, s_person_caption ASC"));
    Tag = 0;
    Button1->setVisible(true);
    Button3->setVisible(true);
    // Blocks until the list is closed; the stock query is closed only after that.
    ShowModal();
    DataModule6->stock->Close();
}

bool TForm41::hasRows() const
{
    // Guards the edit, delete and lines actions, because with the query closed or empty there is
    // no current row to read.
    return DataModule6->app_doc->Active() && !DataModule6->app_doc->IsEmpty();
}

RequestHeader TForm41::currentRequest() const
{
    db::Query* list = DataModule6->app_doc;
    RequestHeader request;
    // Copies the grid's current row: captions are trimmed, and ids and dates are taken as stored.
    request.id = list->FieldByName("id").asInteger();
    request.counterpartyId = list->FieldByName("id_jp").asInteger();
    request.counterparty = list->FieldByName("s_jp_caption").asString().trimmed();
    request.personId = list->FieldByName("id_person").asInteger();
    request.person = list->FieldByName("s_person_caption").asString().trimmed();
    request.production = list->FieldByName("d_mnf").asDate();
    request.shipping = list->FieldByName("d_out").asDate();
    return request;
}

void TForm41::Button1Click()
{
    if (!Form43->openNew())
        return;
    // The new request is the newest: it comes first.
    DataModule6->app_doc->Close();
    DataModule6->app_doc->Open();
}

void TForm41::Button2Click()
{
    // Refreshes only when Form43 says it wrote, so a cancelled edit issues no re-read.
    if (hasRows() && Form43->openExisting(currentRequest()))
        DataModule6->app_doc->Refresh();
}

void TForm41::Button3Click()
{
    if (!hasRows())
        return;
    db::Query* list = DataModule6->app_doc;
    qint64 id = list->FieldByName("id").asInteger();
    // Closed before the parameter is set so the count is read for this request's id, and closed
    // again once the count is taken.
    cnt_order_in->Close();
    cnt_order_in->setParam(QStringLiteral("id_app_doc"), id);
    cnt_order_in->Open();
    long long started = cnt_order_in->FieldByName("cnt").asInteger();
    cnt_order_in->Close();
    // Any line already started blocks deletion with the shared in-work message, before the user is
    // asked anything.
    if (started != 0) {
        ui::showError(QString::fromUtf8(requests::kRequestInWork));
        return;
    }
    if (!ui::confirmDelete(
            QStringLiteral("Удалить заявку (будут удалены все строки спецификации)?")))
        return;
    // Refresh keeps the row number where the list still reaches it.
    requests::deleteRequest(*DataModule6->ADO_DB, id);
    list->Refresh();
}

void TForm41::Button4Click()
{
    Close();
}

void TForm41::DBGridEh1DblClick()
{
    if (hasRows())
        Form42->openRequest(currentRequest());
}
