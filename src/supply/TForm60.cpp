/*
 * Lists purchase requests, newest first, with each request's total value and its count of lines
 * past state 0. Add and edit go through Form61, and deletion through purchases::deleteRequest. The
 * supplier ellipsis picks through Form34 and writes the supplier at once. Lines open in Form62.
 * currentRequest packs the current row into the PurchaseHeader that Form61 and Form62 take. After
 * each change the list is refreshed, or reopened after an add.
 */
#include "TForm60.h"

#include <catalogues/TForm34.h>
#include <plant/supply/Purchases.h>
#include <supply/TForm62.h>

#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

TForm60::TForm60(QWidget* parent) : ui::Form(QStringLiteral("Form60"), parent)
{
    setCaption(QStringLiteral("Завки на закупку (60)"));
    purchase_doc = new db::Query(DataModule6->ADO_DB, this);
    purchase_doc->setObjectName(QStringLiteral("purchase_doc"));
    // all_price is the sum of price times count over a request's lines, and it is null when the
    // request has no lines. cnt_fixed counts lines whose state is not 0, and Button3Click refuses
    // to delete when it is above zero.
    purchase_doc->setSQL(QStringLiteral(
        "SELECT distinct pd.*, jp.s_full_caption s_jp_caption, p.s_caption s_person_caption, "
        "(select sum(ps.gds_price*ps.cnt) from stk_purchase.purchase_spec ps where "
        "ps.id_purchase_doc = pd.id) as all_price, (select count(*) from "
        "stk_purchase.purchase_spec ps where ps.id_purchase_doc = pd.id and ps.state<>0) as "
        "cnt_fixed FROM stk_purchase.purchase_doc pd left join "
        "cmn_contractor.jur_person jp on pd.id_jur_person = jp.id left join "
        "cmn_contractor.person p on pd.id_person = p.id order by d_date desc"));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(purchase_doc);
    DBGridEh1->addColumns({{"id", "№ заявки", 70}, {"s_person_caption", "Исполнитель", 200}});
    DBGridEh1->addColumn(QStringLiteral("s_jp_caption"), QStringLiteral("Контрагент"), 240,
                         ui::GridColumn::Button);
    DBGridEh1->addColumns({{"d_in", "Дата поставки", 90},
                           {"d_date", "Дата заведения", 130},
                           {"all_price", "Сумма", 100},
                           {"id_app_doc", "Заявка", 60}});
    // An untitled ellipsis column. DBGridEh1CellButtonClick sends every field except s_jp_caption
    // to openLines.
    DBGridEh1->addColumn(QStringLiteral("lines"), QString(), 24, ui::GridColumn::Button);
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button4, "Button4");

    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(960, 460);

    ui::on(Button1, &QPushButton::clicked, this, &TForm60::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm60::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm60::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm60::Button4Click);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm60::openLines);
    ui::on(DBGridEh1, &ui::DataGrid::cellButtonClicked, this, &TForm60::DBGridEh1CellButtonClick);

    setDefaultButton(Button1);
}

void TForm60::browse()
{
    db::QueryScope list(purchase_doc);
    ShowModal();
}

void TForm60::refreshList()
{
    // Refreshes only an open list, so a call while the window is closed opens nothing.
    if (purchase_doc->Active())
        purchase_doc->Refresh();
}

bool TForm60::hasRows() const
{
    // Every action that reads the current row checks this first, so none of them reads an empty or
    // closed query.
    return purchase_doc->Active() && !purchase_doc->IsEmpty();
}

PurchaseHeader TForm60::currentRequest() const
{
    PurchaseHeader request;
    request.id = purchase_doc->FieldByName("id").asInteger();
    request.supplierId = purchase_doc->FieldByName("id_jur_person").asInteger();
    request.supplier = purchase_doc->FieldByName("s_jp_caption").asString().trimmed();
    request.personId = purchase_doc->FieldByName("id_person").asInteger();
    request.person = purchase_doc->FieldByName("s_person_caption").asString().trimmed();
    request.delivery = purchase_doc->FieldByName("d_in").asDate();
    return request;
}

void TForm60::Button1Click()
{
    // openNew is false when the dialog was cancelled, and then the list is left untouched.
    if (!Form61->openNew())
        return;
    // The new request is the newest: it comes first.
    purchase_doc->Close();
    purchase_doc->Open();
}

void TForm60::Button2Click()
{
    // A cancelled edit or an empty list skips the refresh.
    if (hasRows() && Form61->openExisting(currentRequest()))
        purchase_doc->Refresh();
}

void TForm60::Button3Click()
{
    if (!hasRows())
        return;
    // As for a single line: released lines and lines in stock keep their request.
    if (purchase_doc->FieldByName("cnt_fixed").asInteger() > 0) {
        // The refusal comes before the confirmation, so the user is never asked about a request
        // that cannot go.
        ui::showError(QString::fromUtf8(purchases::kRequestWithReleasedLines));
        return;
    }
    if (!ui::confirmDelete(
            QStringLiteral("Удалить заявку (будут удалены все строки спецификации)?")))
        return;
    // The guard refreshes whether deleteRequest returns or throws, so the list shows the
    // database's state either way.
    auto reread = qScopeGuard([this] { purchase_doc->Refresh(); });
    purchases::deleteRequest(*DataModule6->ADO_DB, purchase_doc->FieldByName("id").asInteger());
}

void TForm60::Button4Click()
{
    Close();
}

void TForm60::DBGridEh1CellButtonClick(const QString& field)
{
    if (field == QLatin1String("s_jp_caption"))
        chooseSupplier();
    else
        openLines();
}

void TForm60::chooseSupplier()
{
    // The pick comes first. A cancelled pick (an empty optional) writes nothing, and so does an
    // empty list after the pick.
    std::optional<PickedCounterparty> supplier = Form34->pick(TForm34::ForPurchaseList);
    if (!supplier || !hasRows())
        return;
    // The supplier is written straight to the current request's row, bypassing Form61 and its
    // EditedRow check.
    DataModule6->execute(
        QStringLiteral("UPDATE stk_purchase.purchase_doc SET id_jur_person=%1 where id=%2")
            .arg(QString::number(supplier->id), purchase_doc->FieldByName("id").literal()));
    purchase_doc->Refresh();
}

void TForm60::openLines()
{
    if (!hasRows())
        return;
    PurchaseHeader request = currentRequest();
    // A request whose supplier id reads 0 cannot show its lines. The user must name the supplier
    // through the ellipsis first.
    if (request.supplierId == 0) {
        ui::showError(QStringLiteral("Необходимо указать контрагента!"));
        return;
    }
    // Form62 is modal, so the refresh below runs only after the lines window closes.
    Form62->openRequest(request);
    // The request's value follows its lines.
    purchase_doc->Refresh();
}
