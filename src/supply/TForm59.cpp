/*
 * Read-only grid of what the unaccepted request lines need of each raw material. For each material
 * it shows the summed need (count times item mass), what all warehouses hold, and the difference
 * to buy. Rows are coloured by the sign of that difference. browse opens the query in a scope and
 * shows the window modally.
 */
#include "TForm59.h"

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>

namespace {

// Stock short of the need, and stock above it.
constexpr int kShortColour = 15658751;
constexpr int kShortFont = 128;
constexpr int kSurplusColour = 15663086;
constexpr int kSurplusFont = 32768;

}  // namespace

TForm59::TForm59(QWidget* parent) : ui::Form(QStringLiteral("Form59"), parent)
{
    setCaption(QStringLiteral("Потребность ТМЦ (59)"));
    gds_needed = new db::Query(DataModule6->ADO_DB, this);
    gds_needed->setObjectName(QStringLiteral("gds_needed"));
    // The stock sum is a subquery per material, and a null sum becomes 0. So a material with no
    // stock rows shows its whole need as the amount to buy: a need of 120 with no stock gives
    // gds_need 120. A negative gds_need means the stock exceeds the need.
    gds_needed->setSQL(QStringLiteral(
        "select sum(as2.cnt*ii.massa) as all_gds_need, sum(as2.cnt*ii.massa)- (case (select "
        "sum(s.count) as sum_cnt from stk_stocks.stock s where s.id_ii = as2.id_gds) isnull "
        "when true then 0 else (select sum(s.count) as sum_cnt from stk_stocks.stock s where "
        "s.id_ii = as2.id_gds) end) as gds_need, ii2.marka, as2.id_gds, case (select "
        "sum(s.count) as sum_cnt from stk_stocks.stock s where s.id_ii = as2.id_gds) isnull "
        "when true then 0 else (select sum(s.count) as sum_cnt from stk_stocks.stock s where "
        "s.id_ii = as2.id_gds) end as gds_stk from mnf_app.app_spec as2, "
        "cmn_inventory_items.inventory_items ii, cmn_inventory_items.inventory_items ii2 "
        "where ii.id=as2.id_ii and ii2.id=as2.id_gds and ii2.id_type = 0 and as2.accept=false "
        "group by ii2.marka, as2.id_gds"));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(gds_needed);
    DBGridEh1->addColumns({{"marka", "ТМЦ", 260},
                           {"all_gds_need", "Общая потреб.", 110},
                           {"gds_stk", "На складах", 110},
                           {"gds_need", "Купить", 110}});
    // The need is read as a whole number, as the plant always judged it.
    auto need = [](const ui::RowView& row) { return row.integer(QStringLiteral("gds_need")); };
    DBGridEh1->setRowColor([need](const ui::RowView& row) {
        qint64 n = need(row);
        // A positive need (a shortage) gets the short colour and a negative need gets the surplus
        // colour. Exactly zero gets an invalid QColor.
        return n > 0 ? ui::bgrColor(kShortColour) : n < 0 ? ui::bgrColor(kSurplusColour) : QColor();
    });
    DBGridEh1->setRowFontColor([need](const ui::RowView& row) {
        qint64 n = need(row);
        // Uses the same sign test as the background, so a row's text colour and background always
        // agree.
        return n > 0 ? ui::bgrColor(kShortFont) : n < 0 ? ui::bgrColor(kSurplusFont) : QColor();
    });
    ui::ButtonRow buttons(*this);
    buttons.exit(Button1, "Button1");
    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(640, 420);

    ui::on(Button1, &QPushButton::clicked, this, &TForm59::Close);
}

void TForm59::browse()
{
    db::QueryScope list(gds_needed);
    // Tag is reset to 0 on every opening, before the window shows.
    Tag = 0;
    ShowModal();
}
