/*
 * Shows the stock movement log: the item, the warehouse, and "Приход" or "Расход" according to the
 * sign of cnt, ordered by date and then id. Each row is coloured by the same sign. The "Все" box
 * switches the filter off. When it is unticked, the warehouse chosen in cb_stock sets an id_stock
 * filter on the open query. browse opens both queries while the window is shown and starts with
 * every row and no warehouse chosen.
 */
#include "TForm74.h"

#include <QCheckBox>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>

namespace {

// Both values are passed through ui::bgrColor in the row-colour callback below.
constexpr int kIssueColour = 15658751;    // light pink
constexpr int kReceiptColour = 15663086;  // light green

}  // namespace

TForm74::TForm74(QWidget* parent) : ui::Form(QStringLiteral("Form74"), parent)
{
    setCaption(QStringLiteral("Движение МТР (74)"));
    stock = new db::Query(DataModule6->ADO_DB, this);
    stock->setObjectName(QStringLiteral("stock"));
    // Changes of one moment keep the order they were made in.
    stock->setSQL(QStringLiteral(
        "select ii.marka, d.s_caption, case when sm.cnt>0 then 'Приход' else 'Расход' end "
        "as yesno, sm.*  from stk_stocks.stk_move sm, cmn_inventory_items.inventory_items "
        "ii, cmn_department.department d where sm.id_ii = ii.id and d.id = sm.id_stock "
        "order by d_date, sm.id"));
    // The log comes in date order from its index, years of it.
    stock->setPlannedForFirstScreen(true);
    stocks = new db::Query(DataModule6->ADO_DB, this);
    stocks->setObjectName(QStringLiteral("stocks"));
    // Only departments of type 0 or above are offered as warehouses.
    stocks->setSQL(QStringLiteral("select * from cmn_department.department d where d.type>=0"));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(stock);
    DBGridEh1->addColumns({{"d_date", "Дата", 140},
                           {"marka", "МТР", 220},
                           {"s_caption", "Склад", 160},
                           {"cnt", "Кол-во", 80},
                           {"yesno", "Движение", 80},
                           {"all_cnt", "Остаток", 80},
                           {"s_user", "Пользователь", 100}});
    // By the sign of the change, as "Движение" says: a receipt of half a unit is a receipt.
    DBGridEh1->setRowColor([](const ui::RowView& row) {
        // A cnt of zero gets the issue colour, just as yesno reads "Расход" for any cnt that is
        // not above 0.
        return ui::bgrColor(row.number(QStringLiteral("cnt")) > 0 ? kReceiptColour : kIssueColour);
    });
    CheckBox1 = ui::make<QCheckBox>(this, "CheckBox1", QStringLiteral("Все"));
    cb_stock = ui::make<ui::LookupBox>(this, "cb_stock");
    cb_stock->setListSource(stocks, QStringLiteral("id"), QStringLiteral("s_caption"));
    cb_stock->setMinimumWidth(220);
    ui::ButtonRow buttons(*this);
    buttons.left(CheckBox1)
        .left(ui::label(this, "Label1", QStringLiteral("Склад прихода:"), cb_stock))
        .left(cb_stock)
        .exit(Button4, "Button4");
    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(960, 500);

    ui::on(CheckBox1, &QCheckBox::clicked, this, &TForm74::CheckBox1Click);
    ui::on(cb_stock, &ui::LookupBox::keyValueChanged, this, &TForm74::cb_stockCloseUp);
    ui::on(Button4, &QPushButton::clicked, this, &TForm74::Close);
}

void TForm74::browse()
{
    db::QueryScope warehouses(stocks);
    db::QueryScope movements(stock);
    // A key of -1 with the box ticked means no warehouse filter applies.
    cb_stock->setKeyValue(-1);
    CheckBox1->setChecked(true);
    // Called directly because setChecked does not emit clicked, so the filter and the enabled
    // state of the lookup have to be set here.
    CheckBox1Click();
    ShowModal();
}

void TForm74::CheckBox1Click()
{
    const bool all = CheckBox1->isChecked();
    // Unticked, the last warehouse chosen applies again; none chosen yet keeps every row.
    stock->setFiltered(!all);
    cb_stock->setEnabled(!all);
}

void TForm74::cb_stockCloseUp()
{
    // Nothing changes when no warehouse is chosen or "Все" is ticked. A filter set by an earlier
    // pick stays on the query and applies again once the box is unticked.
    if (cb_stock->KeyValue() < 0 || CheckBox1->isChecked())
        return;
    // Warehouse 12, for example, gives the filter "id_stock=12".
    stock->setFilter(QStringLiteral("id_stock=%1").arg(cb_stock->KeyValue()));
    stock->setFiltered(true);
}
