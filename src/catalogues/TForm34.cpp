/*
 * Lists counterparties over the shared DataModule6->jur_person query, both as a catalogue and as a
 * picker. browse shows every counterparty with Tag 0; there, the edit button and a double-click
 * open the counterparty in Form14. pick shows the same list under a ui::PickScope with the
 * caller's mode; there, the same button stores the current row in chosen_ and closes. The check
 * box swaps the query text between all counterparties and only those named by purchase documents.
 * Deleting goes through deleteUnusedRow with kCounterpartyUsers, whose kinds follow the department
 * editor's warehouse list.
 */
#include "TForm34.h"

#include <catalogues/TForm14.h>

#include <QCheckBox>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/SearchBox.h>
#include <utility>
#include <windowhelpers/ListActions.h>

namespace {

// Documents that name a counterparty. A supplier receipt goes to a warehouse of kind 1 or 2,
// while a finished-goods receipt keeps a department in the same column; a shipment line keeps
// its customer where a material line keeps its warehouse.
const std::vector<Reference> kCounterpartyUsers = {
    {"mnf_app.app_doc.id_jur_person"},
    {"stk_purchase.purchase_doc.id_jur_person"},
    {"stk_stocks.stock_out.id_jur_pers"},
    {.column = "stk_stocks.spec_out.id_stock", .kind = "id_stock_out", .otherKinds = {0}},
    {.column = "stk_stocks.stock_in.id_jur_pers",
     .kind = "id_department",
     .kindOf = "cmn_department.department.type",
     .otherKinds = {0}},
};

}  // namespace

QString TForm34::allCounterpartiesSql()
{
    // Every counterparty, ordered by short caption; FormClose restores this text for the next
    // opening.
    return QStringLiteral("select jp.* from cmn_contractor.jur_person jp order by jp.s_caption");
}

QString TForm34::purchaseSuppliersSql()
{
    // Only counterparties named by at least one purchase document, ordered by id. distinct keeps
    // one row per counterparty however many documents name it.
    return QStringLiteral("SELECT distinct  jp.* FROM cmn_contractor.jur_person jp, "
                          "stk_purchase.purchase_doc pd where pd.id_jur_person = jp.id  "
                          "order by jp.id");
}

TForm34::TForm34(QWidget* parent) : ui::Form(QStringLiteral("Form34"), parent)
{
    setCaption(QStringLiteral("Контрагенты (34)"));
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    CheckBox1 = ui::make<QCheckBox>(this, "CheckBox1", QStringLiteral("Заявки"));
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button4, "Button4");

    DBGrid1->setQuery(DataModule6->jur_person);
    DBGrid1->addColumn(QStringLiteral("s_full_caption"), QStringLiteral("Наименование"), 320);
    DBGrid1->addColumn(QStringLiteral("s_ogrn"), QStringLiteral("ОГРН"), 130);
    DBGrid1->addColumn(QStringLiteral("s_inn"), QStringLiteral("ИНН"), 110);
    Edit1->attach(DataModule6->jur_person, QStringLiteral("s_caption"));

    setLayout(ui::column({ui::row({Edit1, CheckBox1}), DBGrid1, buttons.layout()}));
    resize(640, 440);

    ui::on(CheckBox1, &QCheckBox::clicked, this, &TForm34::CheckBox1Click);
    ui::on(Button1, &QPushButton::clicked, this, &TForm34::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm34::Button2Click);
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm34::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm34::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm34::Button4Click);

    setDefaultButton(Button1);
}

ui::ListControls TForm34::listControls()
{
    // The controls handed to ui::PickScope when a pick starts.
    return {Button1, Button2, Button3, Edit1};
}

void TForm34::browse()
{
    db::QueryScope list(DataModule6->jur_person);
    Tag = 0;
    // The check box is hidden only while browsing and shown again once the modal window returns,
    // so it appears in picks.
    CheckBox1->setVisible(false);
    ShowModal();
    CheckBox1->setVisible(true);
}

std::optional<PickedCounterparty> TForm34::pick(PickMode mode, Shown shown)
{
    // Both scopes last until pick returns, so they span the whole modal showing.
    db::QueryScope list(DataModule6->jur_person);
    ui::PickScope picking(*this, listControls(), mode);
    // setChecked alone does not emit clicked, so the handler is called directly. The list then
    // opens already limited to suppliers.
    if (shown == PurchaseSuppliers) {
        CheckBox1->setChecked(true);
        CheckBox1Click();
    }
    // A choice left over from an earlier pick must not be returned for this one. std::exchange
    // then returns the new choice and empties chosen_.
    chosen_.reset();
    ShowModal();
    return std::exchange(chosen_, std::nullopt);
}

void TForm34::CheckBox1Click()
{
    db::Query* list = DataModule6->jur_person;
    // The query is closed before its text changes and reopened with the other text, so the grid
    // shows the new set at once.
    list->Close();
    list->setSQL(CheckBox1->isChecked() ? purchaseSuppliersSql() : allCounterpartiesSql());
    list->Open();
}

void TForm34::Button1Click()
{
    Form14->openNew();
}

void TForm34::Button2Click()
{
    db::Query* list = DataModule6->jur_person;
    // Tag 0 means browsing, so the button edits; any other Tag is treated as a pick.
    if (Tag == 0) {
        editCounterparty();
        return;
    }
    // On an empty list the window still closes, and pick returns nothing.
    if (!list->IsEmpty())
        chosen_ = PickedCounterparty{list->FieldByName("id").asInteger(),
                                     list->FieldByName("s_full_caption").asString().trimmed()};
    Close();
}

void TForm34::editCounterparty()
{
    db::Query* list = DataModule6->jur_person;
    if (list->IsEmpty())
        return;
    // The editor may refresh the shared list and move the cursor, so the row number is kept. It is
    // restored unless the list came back empty.
    int recNo = list->RecNo();
    Form14->openExisting(list->FieldByName("id").asInteger(),
                         {list->FieldByName("s_caption").asString().trimmed(),
                          list->FieldByName("s_full_caption").asString().trimmed(),
                          list->FieldByName("s_inn").asString().trimmed(),
                          list->FieldByName("s_ogrn").asString().trimmed()});
    if (!list->IsEmpty())
        list->setRecNo(recNo);
}

void TForm34::Button3Click()
{
    // deleteUnusedRow is given the table, the columns that may name a counterparty, and the
    // message shown when any of them still does.
    deleteUnusedRow(DataModule6->jur_person, QStringLiteral("cmn_contractor.jur_person"),
                    kCounterpartyUsers,
                    QStringLiteral("Контрагента нельзя удалить: он указан в заявках "
                                   "или складских документах."));
}

void TForm34::Button4Click()
{
    Close();
}

// Whoever opens the list next expects every counterparty and no leftover filter.
void TForm34::FormClose()
{
    Edit1->clear();
    // Only the query text goes back to all counterparties, undoing a supplier filter from the
    // check box.
    DataModule6->jur_person->setSQL(allCounterpartiesSql());
}
