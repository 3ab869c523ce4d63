/*
 * Shows a read-only item list on its own query, so a process can pick its material while the main
 * item list is already open beneath it. Each row carries its kind, nomenclature and unit, a "+"
 * when the item takes paint, and a count of its processes. pick switches the query to the
 * process-pick text and shows the window modally. Button2Click stores the current row in chosen_
 * and closes. A scope guard returns the window to browsing however pick ends. Outside a pick Tag
 * is 0, and the select button does nothing.
 */
#include "TForm303.h"

#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/SearchBox.h>
#include <ui/SortToggle.h>
#include <utility>

TForm303::TForm303(QWidget* parent) : ui::Form(QStringLiteral("Form303"), parent)
{
    setCaption(QStringLiteral("ТМЦ (3)"));
    // The query is this window's own rather than the data module's, so sorting and searching here
    // work on a separate list.
    inventory_items = new db::Query(DataModule6->ADO_DB, this);
    inventory_items->setSQL(
        QStringLiteral(
            "select ii.*, (CASE ral WHEN true THEN '+' END) as s_ral, it.s_caption as s_type, "
            "n.s_caption as s_nom, m.s_identification, (select count(pt.id) from "
            "mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) as tp_cnt from "
            "cmn_inventory_items.inventory_items ii left join cmn_inventory_items.ii_type it on "
            "ii.id_type = it.id left join cmn_inventory_items.nomenclature n on ii.id_nom = n.id "
            "left join cmn_msm.msm m on m.id = ii.id_msm ")
        + QLatin1String(TDataModule6::kItemsByNameSql));
    inventory_items->setPlannedForFirstScreen(true);
    // The query is told that its text already sorts by kItemsByName, which matches the clause
    // appended to the text above.
    inventory_items->setSortGivenBySql(QLatin1String(TDataModule6::kItemsByName));

    ui::ButtonRow buttons(*this);
    buttons.edit(Button2, "Button2").exit(Button8, "Button8");
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(inventory_items);
    DBGridEh1->addColumns({{"marka", "Наименование", 240},
                           {"s_nom", "Номенклатура", 140},
                           {"s_identification", "Ед. изм.", 60},
                           {"width", "Длина", 60},
                           {"thick", "Толщина", 60},
                           {"massa", "Масса", 60},
                           {"s_ral", "Краска", 50},
                           {"ral_cons", "Расх. кр.", 60},
                           {"s_type", "Тип ТМЦ", 120}});
    // Searching looks for the typed text anywhere in the item name, not only at its start.
    Edit1->attach(inventory_items, QStringLiteral("marka"), ui::SearchBox::Anywhere,
                  ui::SearchBox::ArrowsOnly);

    setLayout(ui::column({Edit1, DBGridEh1, buttons.layout()}));
    resize(900, 480);

    ui::on(Button2, &QPushButton::clicked, this, &TForm303::Button2Click);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm303::Button2Click);
    ui::on(Button8, &QPushButton::clicked, this, &TForm303::Button8Click);
    ui::on(DBGridEh1, &ui::DataGrid::titleClicked, this, &TForm303::DBGridEh1TitleClick);

    setDefaultButton(Button2);
}

std::optional<PickedItem> TForm303::pick(PickMode mode)
{
    // A window that is already showing cannot be shown modally again, so a second request returns
    // no item at once.
    if (isVisible())
        return std::nullopt;
    // The guard runs on every return after this point. It closes the query, sets Tag back to 0,
    // restores the edit caption and clears the search, so the next opening starts without pick
    // state.
    auto restore = qScopeGuard([this] {
        inventory_items->Close();
        Tag = 0;
        Button2->setText(QStringLiteral("Изменить"));
        Edit1->clear();
    });
    // Tag tells Button2Click that a material pick is under way, and the caption shows that the
    // button now selects.
    Tag = mode;
    Button2->setText(QStringLiteral("Выбрать"));
    Edit1->clear();
    // Neither products nor paints are a process's material.
    inventory_items->Close();
    // The query is closed before its text changes and reopened after, so this pick lists items
    // under the new condition.
    inventory_items->setSQL(
        TForm3::processPickSql(QStringLiteral("where ii.id_type <> 1 and ii.id_type <> 3")));
    inventory_items->setSort(QLatin1String(TDataModule6::kItemsByName));
    inventory_items->Open();
    // A choice left over from an earlier pick must not be returned for this one.
    chosen_.reset();
    ShowModal();
    // std::exchange hands back the choice and empties chosen_ in one step. Closing without a
    // choice returns nullopt.
    return std::exchange(chosen_, std::nullopt);
}

void TForm303::FormActivate()
{
    // Sorted before it opens: the rows come in this order, the first screen at once.
    inventory_items->setSort(QLatin1String(TDataModule6::kItemsByName));
    inventory_items->Open();
    // Focus goes to the search box only when it is visible, so typing starts a search at once.
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm303::FormClose()
{
    // Closing on every close means the rows are read again by the open in FormActivate the next
    // time the window shows.
    inventory_items->Close();
}

void TForm303::DBGridEh1TitleClick(const QString& field)
{
    // toggleSort gets two orders for each column. For the name, they are kItemsByName or name
    // descending with the nomenclature breaking ties. For the nomenclature, the name breaks ties
    // in both directions. Clicks on any other heading leave the order unchanged.
    if (field == QLatin1String("marka"))
        ui::toggleSort(inventory_items, QLatin1String(TDataModule6::kItemsByName),
                       QStringLiteral("marka DESC, s_nom ASC"));
    else if (field == QLatin1String("s_nom"))
        ui::toggleSort(inventory_items, QStringLiteral("s_nom, marka ASC"),
                       QStringLiteral("s_nom DESC, marka ASC"));
}

void TForm303::Button2Click()
{
    // A choice is stored only during a material pick with an open, non-empty list; otherwise the
    // click is ignored and the window stays open.
    if (Tag != ForProcessMaterial || !inventory_items->Active() || inventory_items->IsEmpty())
        return;
    // These fields, id_gds among them, are read from the process-pick query text that pick set.
    chosen_ = PickedItem{inventory_items->FieldByName("id").asInteger(),
                         inventory_items->FieldByName("marka").asString().trimmed(),
                         inventory_items->FieldByName("id_msm").asInteger(),
                         inventory_items->FieldByName("s_identification").asString().trimmed(),
                         int(inventory_items->FieldByName("ral").asInteger()),
                         inventory_items->FieldByName("id_gds").asInteger()};
    Close();
}

void TForm303::Button8Click()
{
    Close();
}
