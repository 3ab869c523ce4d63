/*
 * Shows the stock list held by DataModule6->stock and opens receipts, moves and issues from it,
 * refreshing the list after each. browse sorts the list and shows the window modally. FormActivate
 * filters out empty rows and FormClose lifts the filter again, because the query belongs to the
 * data module rather than to this form.
 */
#include "TForm36.h"

#include <warehouses/TForm37.h>
#include <warehouses/TForm73.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>

TForm36::TForm36(QWidget* parent) : ui::Form(QStringLiteral("Form36"), parent)
{
    setCaption(QStringLiteral("Склад ТМЦ (36)"));
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(DataModule6->stock);
    DBGridEh1->addColumns({{"ii_caption", "ТМЦ", 260},
                           {"count", "Кол-во", 80},
                           {"reserve", "Резерв", 80},
                           {"balance", "Остаток", 80},
                           {"d_caption", "Склад", 160},
                           {"price", "Цена", 80}});
    ui::ButtonRow buttons(*this);
    buttons.left(Button1, "Button1", QStringLiteral("Приход"))
        .left(Button2, "Button2", QStringLiteral("Перемещение"))
        .left(Button3, "Button3", QStringLiteral("Расход"))
        .exit(Button4, "Button4");
    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(820, 480);

    ui::on(Button1, &QPushButton::clicked, this, &TForm36::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm36::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm36::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm36::Close);
}

void TForm36::browse()
{
    // The scope covers the modal run, so the list stays open for as long as the window is shown.
    db::QueryScope list(DataModule6->stock);
    list->setSort(QStringLiteral("ii_caption ASC"));
    Tag = 0;
    Button1->setVisible(true);
    Button3->setVisible(true);
    ShowModal();
}

void TForm36::FormActivate()
{
    // Rows with nothing held and nothing reserved are of no use to the storekeeper.
    DataModule6->stock->setFilter(QStringLiteral("count>0 or reserve>0"));
    DataModule6->stock->setFiltered(true);
}

void TForm36::FormClose()
{
    // Leaving the filter on would keep hiding empty rows from anything else that reads
    // DataModule6->stock.
    DataModule6->stock->setFiltered(false);
}

void TForm36::Button1Click()
{
    Form37->browse();
    // Receipts raise stock and change prices.
    DataModule6->stock->Refresh();
}

void TForm36::Button2Click()
{
    db::Query* list = DataModule6->stock;
    if (!list->Active() || list->IsEmpty())
        return;
    // The move window returns whether anything changed, and the list is refreshed only then.
    if (Form73->openForStockRow(list->FieldByName("id").asInteger(), TForm73::FromMaterials))
        list->Refresh();
}

void TForm36::Button3Click()
{
    // issueToProduction may be unset, and then the button does nothing.
    if (!issueToProduction)
        return;
    issueToProduction();
    DataModule6->stock->Refresh();
}
