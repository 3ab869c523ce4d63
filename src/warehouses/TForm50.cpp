/*
 * Lists the finished-goods stock from its own stock query, restricted to departments of type 0 or
 * 1, with the free balance worked out in SQL. Opening the window filters out empty rows, and
 * closing it removes the filter. Receipts open Form51, transfers open Form73 for the current row,
 * and shipments run an application-set callback. Each of these refreshes the stock after it
 * returns, except when a transfer reports no change or no shipment callback is set.
 */
#include "TForm50.h"

#include <warehouses/TForm51.h>
#include <warehouses/TForm73.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>

namespace {

// The sort text browse applies; it is also passed to the query with the SQL below.
const char* const kByProduct = "ii_caption ASC";

}  // namespace

TForm50::TForm50(QWidget* parent) : ui::Form(QStringLiteral("Form50"), parent)
{
    setCaption(QStringLiteral("Склад ГП (50)"));
    stock = new db::Query(DataModule6->ADO_DB, this);
    stock->setObjectName(QStringLiteral("stock"));
    // balance is count minus reserve, so 10 held with 3 reserved shows 7. Rows come ordered by
    // lower-cased item name, with nulls first.
    stock->setSQL(QStringLiteral(
        "select s.*, (s.count - s.reserve) as balance, ii.marka as ii_caption, d.s_caption "
        "d_caption from stk_stocks.stock s, cmn_inventory_items.inventory_items ii, "
        "cmn_department.department d where s.id_ii = ii.id and s.id_stock =d.id and "
        "(d.\"type\" =0 or d.\"type\" =1) order by lower(ii.marka) COLLATE \"C\" NULLS FIRST"));
    // In the order the window sorts it by, item by item from the name index, each item's
    // rows looked up as it comes.
    stock->setPlannedForFirstScreen(true);
    stock->setSortGivenBySql(QString::fromUtf8(kByProduct));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(stock);
    DBGridEh1->addColumns({{"ii_caption", "Продукция", 240},
                           {"d_caption", "Склад", 160},
                           {"count", "Кол-во", 70},
                           {"reserve", "Резерв", 70},
                           {"balance", "Остаток", 70},
                           {"price", "Себестоимость", 100},
                           {"gds_price", "МТР", 80},
                           {"job_price", "Работа", 80}});
    ui::ButtonRow buttons(*this);
    buttons.left(Button1, "Button1", QStringLiteral("Приход"))
        .left(Button2, "Button2", QStringLiteral("Перемещение"))
        .left(Button3, "Button3", QStringLiteral("Отгрузка"))
        .exit(Button4, "Button4");
    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(920, 480);

    ui::on(Button1, &QPushButton::clicked, this, &TForm50::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm50::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm50::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm50::Close);
}

void TForm50::browse()
{
    db::QueryScope list(stock);
    // Each browse restores the by-product sort, whatever sort was left before.
    list->setSort(QString::fromUtf8(kByProduct));
    Tag = 0;
    ShowModal();
}

void TForm50::FormActivate()
{
    // Rows with nothing held and nothing reserved are of no use to the storekeeper.
    stock->setFilter(QStringLiteral("count>0 or reserve>0"));
    stock->setFiltered(true);
}

void TForm50::FormClose()
{
    // Closing turns the filter off; the next activation sets it again.
    stock->setFiltered(false);
}

void TForm50::Button1Click()
{
    Form51->browse();
    // Receipts raise stock and change costs.
    stock->Refresh();
}

void TForm50::Button2Click()
{
    if (!stock->Active() || stock->IsEmpty())
        return;
    // The stock is refreshed only when Form73 reports true.
    if (Form73->openForStockRow(stock->FieldByName("id").asInteger(), TForm73::FromFinishedGoods))
        stock->Refresh();
}

void TForm50::Button3Click()
{
    // Without the callback, the button does nothing and nothing is refreshed.
    if (!shipments)
        return;
    shipments();
    stock->Refresh();
}
