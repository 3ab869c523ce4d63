/*
 * Lists the material lines held in DataModule6->spec_out and lets the storekeeper issue a line or
 * choose its warehouse through Form57. browse holds the shared query in a QueryScope for the modal
 * session, and FormClose drops its filter and closes it. Issuing goes to issue::issueLine and the
 * warehouse choice to Form57. After either, reopenKeepingPlace re-reads the list and returns to
 * the same row number.
 */
#include "TForm47.h"

#include <plant/supply/Issue.h>
#include <supply/TForm57.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

namespace {

// Button1Click ignores lines of this nomenclature id, just as it ignores lines already accepted.
constexpr qint64 kPaintNomenclature = 7;

}  // namespace

TForm47::TForm47(QWidget* parent) : ui::Form(QStringLiteral("Form47"), parent)
{
    setCaption(QStringLiteral("Потребность ТМЦ (47)"));
    // The queries the issue reads are the action's own now; they stay for what they name.
    tp_operation = new db::Query(DataModule6->ADO_DB, this);
    tp_operation->setSQL(QStringLiteral(
        "SELECT as1.id , as1.cnt, pt.id as id_tp, o.id as id_operation, o.orderby from "
        "mnf_proc_tech.proc_tech pt, mnf_app.app_spec as1, cmn_inventory_items.inventory_items "
        "ii, mnf_operation.operation o, mnf_operation.operation_type ot where id_ii = ii.id and "
        "as1.state=1 and pt.id_inventory_items = ii.id and o.id_proc_tech = pt.id and o.id_type "
        "=ot.id and as1.id=:id_app_spec"));
    ral_stk = new db::Query(DataModule6->ADO_DB, this);
    ral_stk->setSQL(QStringLiteral(
        "SELECT so.id_stock, so.id_gds FROM stk_stocks.spec_out so, mnf_app.app_spec as2 where "
        "so.id_gds = as2.id_ral and so.id_app_spec=:id_app_spec"));
    ral_price = new db::Query(DataModule6->ADO_DB, this);
    ral_price->setSQL(QStringLiteral(
        "SELECT (so.price*so.cnt_gds)::t_money as price, so.id_stock_out FROM "
        "stk_stocks.spec_out so where so.id_gds = :ii_id and id_app_spec=:id_app_spec"));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(DataModule6->spec_out);
    DBGridEh1->addColumn(QStringLiteral("marka"), QStringLiteral("Марка"), 220);
    DBGridEh1->addColumn(QStringLiteral("s_caption"), QStringLiteral("Склад отгрузки"), 160,
                         ui::GridColumn::Button);
    DBGridEh1->addColumns({{"cnt_gds", "Количество", 90},
                           {"msm_caption", "Ед. изм.", 60},
                           {"d_datetime", "Дата", 120},
                           {"id_app_doc", "Заявка", 70},
                           {"id_app_spec", "Стр. спец.", 70},
                           {"yesno", "Отпущено", 70}});
    ui::ButtonRow buttons(*this);
    buttons.left(Button1, "Button1", QStringLiteral("Отгрузить")).exit(Button4, "Button4");
    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(900, 480);

    ui::on(Button1, &QPushButton::clicked, this, &TForm47::Button1Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm47::Close);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm47::Button1Click);
    ui::on(DBGridEh1, &ui::DataGrid::cellButtonClicked, this, &TForm47::DBGridEh1CellButtonClick);
}

void TForm47::browse()
{
    // The scope lives until ShowModal returns, so it spans the whole time the window is open.
    db::QueryScope list(DataModule6->spec_out);
    Tag = 0;
    Button1->setVisible(true);
    ShowModal();
}

void TForm47::FormClose()
{
    DataModule6->spec_out->setFiltered(false);
    DataModule6->spec_out->Close();
}

void TForm47::reopenKeepingPlace()
{
    db::Query* list = DataModule6->spec_out;
    // The row number is kept and then clamped after the reopen. For example, row 12 with only 10
    // rows left lands on row 10. On an empty list the position is left alone.
    int place = list->RecNo();
    list->Close();
    list->Open();
    if (!list->IsEmpty())
        list->setRecNo(std::min(place, list->RecordCount()));
}

void TForm47::Button1Click()
{
    db::Query* list = DataModule6->spec_out;
    if (!list->Active() || list->IsEmpty())
        return;
    // Double-click also arrives here, so these two cases are dropped without a message.
    if (list->FieldByName("id_nom").asInteger() == kPaintNomenclature
        || list->FieldByName("accept").asBoolean())
        return;
    // A warehouse id of 0 means none was chosen for the line. The issue module's warning is shown
    // and no database call is made.
    if (list->FieldByName("id_stock").asInteger() == 0) {
        ui::showError(QString::fromUtf8(issue::kNoMaterialWarehouse));
        return;
    }
    try {
        issue::issueLine(*DataModule6->ADO_DB, list->FieldByName("id").asInteger());
    } catch (const Refusal&) {
        // Another workstation may have changed the line: show it as it stands now.
        reopenKeepingPlace();
        // The list is re-read first, and then the refusal goes on to the caller unchanged.
        throw;
    }
    reopenKeepingPlace();
}

void TForm47::DBGridEh1CellButtonClick()
{
    db::Query* list = DataModule6->spec_out;
    // Accepted lines keep their warehouse, so their ellipsis does nothing.
    if (!list->Active() || list->IsEmpty() || list->FieldByName("accept").asBoolean())
        return;
    // choose is true only when a warehouse was written. A cancelled choice leaves the list as it
    // was.
    if (Form57->choose(list->FieldByName("id").asInteger(), list->FieldByName("ii_id").asInteger()))
        reopenKeepingPlace();
}
