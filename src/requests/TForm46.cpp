/*
 * Shows the requests' current production as one row per item, colour and material, summed over the
 * request lines. The lines counted are those in state 0 that still have something to make. browse
 * runs the query for the whole time the window is shown. A double-click passes the row's item to
 * the reserve window and then re-reads this list.
 */
#include "TForm46.h"

#include <requests/TForm48.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>

TForm46::TForm46(QWidget* parent) : ui::Form(QStringLiteral("Form46"), parent)
{
    setCaption(QStringLiteral("Текущее производство (46)"));
    app_spec = new db::Query(DataModule6->ADO_DB, this);
    app_spec->setObjectName(QStringLiteral("app_spec"));
    // The grouping merges the lines of one item, colour and material. For example, two such lines
    // with cnt_done 3 and 2 give one row with cnt_done 5.
    app_spec->setSQL(QStringLiteral(
        "select sum(sum_all )as sum_all, state, sum(cnt_done) as cnt_done, sum(done) as done, "
        "id_ii, ii_s_caption, msm_s_caption, gds_s_caption, ral_s_caption, sum(gds_need) as "
        "gds_need, stk_gds, vas.id_ral from mnf_app.v_app_spec vas where cnt_done >0 and "
        "state=0 group by state, id_ii, ii_s_caption, msm_s_caption, gds_s_caption, "
        "ral_s_caption, stk_gds, vas.id_ral order by ii_s_caption"));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(app_spec);
    DBGridEh1->addColumns({{"ii_s_caption", "Продукция", 200},
                           {"ral_s_caption", "Цвет", 120},
                           {"gds_s_caption", "ТМЦ", 180},
                           {"sum_all", "Всего", 60},
                           {"done", "Готово", 60},
                           {"cnt_done", "Сделать", 60},
                           {"msm_s_caption", "Ед. изм.", 60},
                           {"gds_need", "Потребность", 90},
                           {"stk_gds", "Склад", 90}});
    ui::ButtonRow buttons(*this);
    buttons.exit(Button4, "Button4");

    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(960, 460);

    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm46::DBGridEh1DblClick);
    ui::on(Button4, &QPushButton::clicked, this, [this] { Close(); });
}

void TForm46::browse()
{
    db::QueryScope items(app_spec);
    ShowModal();
}

void TForm46::DBGridEh1DblClick()
{
    // With no current row there is no id_ii to read, so the double-click does nothing.
    if (!app_spec->Active() || app_spec->IsEmpty())
        return;
    // reserveItem shows the reserve window, so the refresh below comes only after that window
    // returns.
    Form48->reserveItem(app_spec->FieldByName("id_ii").asInteger());
    // Lines taken into work, split or ordered there change this list.
    app_spec->Refresh();
}
