#include "TForm36.h"

#include <warehouses/TForm37.h>
#include <warehouses/TForm73.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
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
    Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Приход"));
    Button2 = ui::make<QPushButton>(this, "Button2", QStringLiteral("Перемещение"));
    Button3 = ui::make<QPushButton>(this, "Button3", QStringLiteral("Расход"));
    Button4 = ui::make<QPushButton>(this, "Button4", QStringLiteral("Выход"));
    setLayout(ui::column(
        {DBGridEh1, ui::row({Button1, Button2, Button3, ui::Item::stretch(), Button4})}));
    resize(820, 480);

    ui::on(Button1, &QPushButton::clicked, this, &TForm36::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm36::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm36::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm36::Close);
    setCancelButton(Button4);
}

void TForm36::browse()
{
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
    if (Form73->openForStockRow(list->FieldByName("id").asInteger(), TForm73::FromMaterials))
        list->Refresh();
}

void TForm36::Button3Click()
{
    if (!issueToProduction)
        return;
    issueToProduction();
    DataModule6->stock->Refresh();
}
