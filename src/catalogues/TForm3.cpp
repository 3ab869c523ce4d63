/*
 * Shows inventory items from the shared DataModule6->inventory_items query, either to browse and
 * edit them or to pick one for another document. browse and browseKind set Tag to 0 and may filter
 * by kind; add and edit go to Form7, and the list is refreshed when Form7 reports a save. pick
 * swaps the query's SQL for the one that matches its PickMode, shows the window modally and
 * returns what pickCurrentItem stored in chosen_. Button2Click and Enter both lead to
 * editCurrentItem when Tag is 0, and to pickCurrentItem otherwise. FormActivate opens the shared
 * query and FormClose closes it, so each showing reads it afresh.
 */
#include "TForm3.h"

#include <catalogues/TForm7.h>

#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/SearchBox.h>
#include <ui/SortToggle.h>
#include <utility>
#include <windowhelpers/ListActions.h>

namespace {

// processPickSql compares its condition with this exact string to decide about the blank before
// the count. Changing either text therefore changes the SQL that is sent.
const QString kProducts = QStringLiteral("where ii.id_type <> 0");

// Rows that name an item: its processes and the processes it is the material of, their
// operations, request lines (item, colour, material), receipt, issue and purchase lines,
// stock rows (item, colour) and work records. The journal and the lists join them, so a
// deleted item would hide them.
const std::vector<Reference> kItemUsers = {
    {"mnf_proc_tech.proc_tech.id_inventory_items"},
    {"mnf_proc_tech.proc_tech.id_gds"},
    {"mnf_operation.operation.id_inventory_items"},
    {"mnf_app.app_spec.id_ii"},
    {"mnf_app.app_spec.id_ral"},
    {"mnf_app.app_spec.id_gds"},
    {"stk_stocks.spec_in.id_gds"},
    {"stk_stocks.spec_out.id_gds"},
    {"stk_stocks.stock.id_ii"},
    {"stk_stocks.stock.id_ral"},
    {"stk_purchase.purchase_spec.id_gds"},
    {"accounts_dep.smena.i_id"},
};

// Request lines and purchases list items with the material of their process.
QString documentPickSql(const QString& condition)
{
    return QStringLiteral(
               "select ii.*, (CASE ii.ral WHEN true THEN 'Да' END) as s_ral, it.s_caption as "
               "s_type, n.s_caption as s_nom, s_identification, (select count(pt.id) from  "
               "mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) as "
               "tp_cnt,pt2.id_gds, ii2.marka as s_caption_gds from "
               "cmn_inventory_items.inventory_items ii left join cmn_inventory_items.ii_type it "
               "on ii.id_type = it.id left join cmn_inventory_items.nomenclature n on ii.id_nom "
               "= n.id left join  cmn_msm.msm m on m.id = ii.id_msm left join "
               "mnf_proc_tech.proc_tech pt2 on ii.id=pt2.id_inventory_items left join "
               "cmn_inventory_items.inventory_items ii2 on ii2.id=pt2.id_gds ")
        + condition;
}

// Every item a receipt may bring: all but those the plant makes and the placeholder.
const char* const kReceiptPickSql =
    "SELECT os.s_caption as s_type, ii.marka, massa, width, ral, ral_cons, thick, ii.id, "
    "id_nom,  n.s_caption s_nom, ii.id_type, ii.id_msm, (select count(pt.id) from  "
    "mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) as tp_cnt, (CASE ral "
    "WHEN true THEN '+' END) as s_ral, m.s_identification, n.s_caption, NULL as s_caption_gds, "
    "0::t_id as id_gds, 0.0 as cost_price, ii.massa_kg FROM cmn_inventory_items.inventory_items "
    "ii left join cmn_inventory_items.nomenclature n on  ii.id_nom = n.id left join cmn_msm.msm "
    "m on ii.id_msm = m.id left join mnf_operation.operation_state os on os.id = ii.id_type "
    "where ii.id_type != 1 and ii.id<>0 ";

// Each mode gets its own column set and WHERE condition. kItemsByNameSql is appended to all of
// them except the process-product query, whose condition already includes it through
// processPickSql. The two process modes differ only in their id_type condition.
QString pickSql(TForm3::PickMode mode)
{
    switch (mode) {
    case TForm3::ForProcessMaterial:
        return TForm3::processPickSql(QStringLiteral("where ii.id_type <> -1"));
    case TForm3::ForProcessProduct:
        return TForm3::processPickSql(kProducts);
    case TForm3::ForReceipt:
        return QString::fromUtf8(kReceiptPickSql) + QLatin1String(TDataModule6::kItemsByNameSql);
    case TForm3::ForRequestLine:
        return documentPickSql(QStringLiteral("where ii.id_type <> 0 and ii.id <> 0 ")
                               + QLatin1String(TDataModule6::kItemsByNameSql));
    case TForm3::ForPurchase:
        return documentPickSql(QStringLiteral("where (ii.id_type = 3 or ii.id_type = 0) and "
                                              "ii.id<>0 ")
                               + QLatin1String(TDataModule6::kItemsByNameSql));
    }
    // Reached only for a value outside the listed modes, which yields an empty SQL text.
    return {};
}

// The pick queries select different column sets. A field absent from the open query gives 0 here,
// or an empty string in textOf, instead of calling FieldByName.
qint64 integerOf(const db::Query* list, const QString& field)
{
    return list->hasField(field) ? list->FieldByName(field).asInteger() : 0;
}

QString textOf(const db::Query* list, const QString& field)
{
    return list->hasField(field) ? list->FieldByName(field).asString().trimmed() : QString();
}

// Reads the current row; any of the six fields that the open query lacks stays 0 or empty.
PickedItem currentItem(const db::Query* list)
{
    PickedItem item;
    item.id = integerOf(list, QStringLiteral("id"));
    item.marka = textOf(list, QStringLiteral("marka"));
    item.id_msm = integerOf(list, QStringLiteral("id_msm"));
    item.s_identification = textOf(list, QStringLiteral("s_identification"));
    item.ral = int(integerOf(list, QStringLiteral("ral")));
    item.id_gds = integerOf(list, QStringLiteral("id_gds"));
    return item;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : ui::Form(QStringLiteral("Form3"), parent)
{
    setCaption(QStringLiteral("ТМЦ (3)"));
    // A parameterised count, reopened for each check in itemHasProcess, so that checking one item
    // leaves the shared list where it is.
    pt_cnt = new db::Query(DataModule6->ADO_DB, this);
    pt_cnt->setSQL(QStringLiteral("select count(*) as cnt from mnf_proc_tech.proc_tech pt "
                                  "where pt.id_inventory_items = :id_ii"));

    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button8, "Button8");
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(DataModule6->inventory_items);
    DBGridEh1->addColumns({{"marka", "Наименование", 240},
                           {"s_nom", "Вид номенклатуры", 140},
                           {"cost_price", "Себес.", 70},
                           {"s_identification", "Ед. изм.", 60},
                           {"width", "Длина", 60},
                           {"thick", "Толщина", 60},
                           {"massa_kg", "Масса", 60},
                           {"massa", "Расх. МТР", 70},
                           {"s_ral", "Краска", 50},
                           {"ral_cons", "Расх. кр.", 60},
                           {"s_type", "Тип ТМЦ", 120}});
    // The process count is drawn as a button; its click reaches DBGridEh1ProcessButtonClick.
    DBGridEh1->addColumn(QStringLiteral("tp_cnt"), QStringLiteral("ТП"), 40,
                         ui::GridColumn::Button);
    Edit1->attach(DataModule6->inventory_items, QStringLiteral("marka"), ui::SearchBox::Anywhere,
                  ui::SearchBox::ArrowsOnly);

    setLayout(ui::column({Edit1, DBGridEh1, buttons.layout()}));
    resize(1100, 520);

    ui::on(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm3::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    ui::on(Button8, &QPushButton::clicked, this, &TForm3::Button8Click);
    ui::on(DBGridEh1, &ui::DataGrid::titleClicked, this, &TForm3::DBGridEh1TitleClick);
    ui::on(DBGridEh1, &ui::DataGrid::cellButtonClicked, this, &TForm3::DBGridEh1ProcessButtonClick);

    // Enter edits while browsing, or picks during a pick; pick restores this same default when it
    // ends.
    setDefaultButton(Button2);
}

QString TForm3::processPickSql(const QString& condition)
{
    // Sent as the program always sent them: the product's list has no blank before the count.
    return QStringLiteral("select ii.*, (CASE ii.ral WHEN true THEN 'Да' END) as s_ral, "
                          "it.s_caption as s_type, n.s_caption as s_nom, s_identification,")
        + (condition == kProducts ? QString() : QStringLiteral(" "))
        + QStringLiteral(
               "(select count(pt.id) from  "
               "mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) as tp_cnt, "
               "pt2.id_gds, ii2.marka as s_caption_gds  from cmn_inventory_items.inventory_items "
               "ii left join cmn_inventory_items.ii_type it on ii.id_type = it.id left join "
               "cmn_inventory_items.nomenclature n on ii.id_nom = n.id left join  cmn_msm.msm m "
               "on m.id = ii.id_msm left join mnf_proc_tech.proc_tech pt2 on "
               "ii.id=pt2.id_inventory_items left join cmn_inventory_items.inventory_items ii2 on "
               "ii2.id=pt2.id_gds ")
        + condition + QLatin1Char(' ') + QLatin1String(TDataModule6::kItemsByNameSql);
}

// These are the add, edit and delete buttons and the search box, handed to the pick scope for the
// length of a pick.
ui::ListControls TForm3::listControls()
{
    return {Button1, Button2, Button3, Edit1};
}

void TForm3::browse()
{
    // -1 means no kind: the list is not filtered and new items get no kind preset.
    browseKind(-1);
}

void TForm3::browseKind(qint64 kindId)
{
    db::QueryScope items(DataModule6->inventory_items);
    Tag = 0;
    Edit1->clear();
    // For example, kindId 12 sets the filter "id_nom=12"; any negative id leaves the list
    // unfiltered.
    if (kindId >= 0) {
        items->setFilter(QStringLiteral("id_nom=") + QString::number(kindId));
        items->setFiltered(true);
    }
    // Button1Click passes this to Form7, so an item added while a kind is shown starts with that
    // kind; FormClose resets it to -1.
    kind_preset_ = kindId;
    ShowModal();
}

std::optional<PickedItem> TForm3::pick(PickMode mode)
{
    if (!canPick())
        return std::nullopt;
    db::QueryScope items(DataModule6->inventory_items);
    // Enter picks here, also once the pick is over.
    auto keepDefault = qScopeGuard([this] { setDefaultButton(Button2); });
    ui::PickScope picking(*this, listControls(), mode);
    // The query is closed before its SQL is replaced, then sorted and opened with the column set
    // of this mode.
    items->Close();
    items->setSQL(pickSql(mode));
    items->setSort(QLatin1String(TDataModule6::kItemsByName));
    items->Open();
    // Only items with at least one process are offered for a request line.
    if (mode == ForRequestLine) {
        items->setFilter(QStringLiteral("tp_cnt>0"));
        items->setFiltered(true);
    }
    // Cleared before showing, so a pick closed without choosing returns nothing.
    chosen_.reset();
    ShowModal();
    // exchange hands back the choice and leaves chosen_ empty for the next pick.
    return std::exchange(chosen_, std::nullopt);
}

void TForm3::FormActivate()
{
    db::Query* items = DataModule6->inventory_items;
    // Sorted before it opens: the rows come in this order, the first screen at once.
    items->setSort(QLatin1String(TDataModule6::kItemsByName));
    if (!items->Active())
        items->Open();
    // The search box is focused only while it is visible.
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm3::FormClose()
{
    // The next FormActivate finds the query inactive and opens it again.
    DataModule6->inventory_items->Close();
    kind_preset_ = -1;
}

void TForm3::DBGridEh1TitleClick(const QString& field)
{
    db::Query* items = DataModule6->inventory_items;
    // A click on the name or kind title flips between the ascending and descending sort for that
    // column; other titles do nothing.
    if (field == QLatin1String("marka"))
        ui::toggleSort(items, QLatin1String(TDataModule6::kItemsByName),
                       QStringLiteral("marka DESC, s_nom ASC"));
    else if (field == QLatin1String("s_nom"))
        ui::toggleSort(items, QStringLiteral("s_nom, marka ASC"),
                       QStringLiteral("s_nom DESC, marka ASC"));
}

void TForm3::Button1Click()
{
    // Receives -1 when no kind was preset by browseKind.
    if (Form7->openNew(kind_preset_))
        DataModule6->inventory_items->Refresh();
}

void TForm3::Button2Click()
{
    db::Query* items = DataModule6->inventory_items;
    if (!items->Active() || items->IsEmpty())
        return;
    // Editing refreshes the query, which can move the cursor, so the row number is kept and
    // restored afterwards.
    int recNo = items->RecNo();
    if (Tag == 0)
        editCurrentItem();
    else if (pickCurrentItem())
        Close();
    // After a pick has closed the window, the list may no longer be active or may be empty; this
    // check covers both cases.
    if (items->Active() && !items->IsEmpty())
        items->setRecNo(recNo);
}

void TForm3::editCurrentItem()
{
    db::Query* items = DataModule6->inventory_items;
    auto text = [items](const char* field) {
        return items->FieldByName(QLatin1String(field)).asString().trimmed();
    };
    auto id = [items](const char* field) {
        return items->FieldByName(QLatin1String(field)).asInteger();
    };
    // The values go in the field order of Form7's openExisting: id, the six measurement texts,
    // then the kind, type and unit ids.
    if (Form7->openExisting({id("id"), text("marka"), text("massa"), text("width"), text("thick"),
                             text("ral_cons"), text("massa_kg"), id("id_nom"), id("id_type"),
                             id("id_msm")}))
        items->Refresh();
}

bool TForm3::itemHasProcess(qint64 id)
{
    // Closing before setting the parameter lets the query run again with the new id. The second
    // close leaves it idle until the next check. A count of 0 means the item has no process.
    pt_cnt->Close();
    pt_cnt->setParam(QStringLiteral("id_ii"), id);
    pt_cnt->Open();
    qint64 count = pt_cnt->FieldByName("cnt").asInteger();
    pt_cnt->Close();
    return count > 0;
}

bool TForm3::pickCurrentItem()
{
    PickedItem item = currentItem(DataModule6->inventory_items);
    // The search replaces the list's "has a process" filter, so the choice is checked too.
    if (Tag == ForRequestLine && !itemHasProcess(item.id)) {
        // Returning false keeps the window open, so the user can choose another item.
        ui::showError(QStringLiteral("Техпроцесс не найден!"));
        return false;
    }
    // Stored only after the check; Button2Click then closes the window and pick returns this item.
    chosen_ = item;
    return true;
}

void TForm3::Button3Click()
{
    // kItemUsers lists every column whose rows stop the delete.
    deleteUnusedRow(DataModule6->inventory_items,
                    QStringLiteral("cmn_inventory_items.inventory_items"), kItemUsers,
                    QStringLiteral("ТМЦ нельзя удалить: оно указано в техпроцессах, заявках, "
                                   "складских документах, остатках, закупках или работах."));
}

void TForm3::Button8Click()
{
    Close();
}

void TForm3::DBGridEh1ProcessButtonClick()
{
    db::Query* items = DataModule6->inventory_items;
    // When no process callback is set, or the list is closed or empty, the button does nothing.
    if (!showItemProcesses || !items->Active() || items->IsEmpty())
        return;
    showItemProcesses(items->FieldByName("id").asInteger(),
                      items->FieldByName("marka").asString().trimmed());
}
