/*
 * Reserves the open lines of one item, using the request-line query kept in DataModule6 rather
 * than a query of its own. reserveItem binds the item, filters to lines with something left to
 * make and shows the window. "Резерв" checks the current line. If the line has no free material,
 * it orders the line's whole need. Otherwise it fills a TForm72::Line and lets the release window
 * take part or all of it, then re-reads the list. Every order goes through reservation::attempt,
 * and each purchase also calls the purchaseRequestsChanged callback.
 */
#include "TForm48.h"

#include <requests/RefusalBox.h>
#include <requests/TForm72.h>

#include <QPushButton>
#include <cmath>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/FieldBox.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>

using reservation::attempt;

TForm48::TForm48(QWidget* parent) : ui::Form(QStringLiteral("Form48"), parent)
{
    setCaption(QStringLiteral("Резерв ТМЦ (48)"));
    db::Query* lines = DataModule6->app_spec;
    DBEditEh1 = ui::make<ui::FieldBox>(this, "DBEditEh1");
    DBEditEh1->setField(lines, QStringLiteral("ii_s_caption"));
    DBEditEh2 = ui::make<ui::FieldBox>(this, "DBEditEh2");
    DBEditEh2->setField(lines, QStringLiteral("gds_s_caption"));
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(lines);
    DBGridEh1->addColumns({{"id_app_doc", "Заявка", 60},
                           {"done", "Готово", 60},
                           {"cnt_done", "Сделать", 60},
                           {"msm_s_caption", "Ед. изм.", 60},
                           {"yesno", "Резерв", 55},
                           {"ral_s_caption", "Краска", 120},
                           {"ral_need", "Потреб. краски", 90},
                           {"stk_ral", "Склад краска", 90},
                           {"gds_need", "Потреб. ТМЦ", 90},
                           {"stk_gds", "Склад ТМЦ", 90},
                           {"ad_id_app_doc", "Основание", 70}});
    ui::ButtonRow buttons(*this);
    buttons.left(Button1, "Button1", QStringLiteral("Резерв")).exit(Button4, "Button4");

    setLayout(ui::column(
        {ui::fieldRows({{"Label1", "Изделие:", DBEditEh1}, {"Label2", "ТМЦ:", DBEditEh2}}),
         DBGridEh1, buttons.layout()}));
    resize(900, 460);

    ui::on(Button1, &QPushButton::clicked, this, &TForm48::Button1Click);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm48::Button1Click);
    ui::on(Button4, &QPushButton::clicked, this, [this] { Close(); });
    setDefaultButton(Button1);
}

void TForm48::reserveItem(qint64 itemId)
{
    db::Query* lines = DataModule6->app_spec;
    // The parameters are bound before the scope is created, and the filter is set after it, on
    // every call.
    lines->setParam(QStringLiteral("ii_id1"), itemId);
    lines->setParam(QStringLiteral("ii_id2"), itemId);
    db::QueryScope scope(lines);
    lines->setFilter(QStringLiteral("cnt_done>0"));
    lines->setFiltered(true);
    ShowModal();
}

// "Резерв", also the grid's double-click.
void TForm48::Button1Click()
{
    db::Query* lines = DataModule6->app_spec;
    if (!lines->Active() || lines->IsEmpty())
        return;
    auto field = [lines](const char* name) { return lines->FieldByName(QLatin1String(name)); };
    // A line already accepted is refused before any stock check.
    if (field("accept").asBoolean()) {
        ui::showError(QString::fromUtf8(reservation::kTaken));
        return;
    }
    // The negated test also sends zero or negative free stock to the whole-need order. For
    // example, stk_gds 0 orders the full gds_need.
    if (!(field("stk_gds").asFloat() > 0)) {
        orderWholeNeed();
        return;
    }
    const double ralNeed = field("ral_need").asFloat();
    // This comes after the stock test, so a line with no free material and zero need goes to
    // orderWholeNeed instead. There its material order is skipped because need is not above 0.
    if (field("gds_need").asFloat() == 0) {
        ui::showError(QString::fromUtf8(reservation::kNoMaterialNeed));
        return;
    }
    if (ralNeed != 0 && !(field("stk_ral").asFloat() > 0)) {
        ui::showError(QStringLiteral("Нет краски на складе"));
        return;
    }
    // A line that names a paint but needs none is refused rather than released without paint.
    if (ralNeed == 0 && field("id_ral").asInteger() != 0) {
        ui::showError(QString::fromUtf8(reservation::kNoPaintNeed));
        return;
    }
    // The free quantities copied here are totals over all warehouses. The release window then
    // checks the chosen warehouse on its own.
    TForm72::Line line;
    line.id = field("id").asInteger();
    line.material = field("id_gds").asInteger();
    line.paint = field("id_ral").asInteger();
    line.open = field("cnt_done").asFloat();
    line.materialPerPiece = field("massa_1gds").asFloat();
    line.paintPerPiece = field("ral_cons").asFloat();
    line.materialFree = field("stk_gds").asFloat();
    line.paintFree = field("stk_ral").asFloat();
    Form72->release(line);
    // The refresh runs after the release window returns, whether or not anything was written.
    lines->Refresh();
}

// None of the material is free: the blanks or the purchase for the whole need, then the
// paint's.
void TForm48::orderWholeNeed()
{
    db::Query* lines = DataModule6->app_spec;
    auto field = [lines](const char* name) { return lines->FieldByName(QLatin1String(name)); };
    // Rounds to four decimals, so 2.49996 becomes 2.5.
    auto round4 = [](double value) { return std::round(value * 10000) / 10000; };
    const qint64 line = field("id").asInteger();
    const bool blanks = field("id_type_gds").asInteger() != 0;
    const double need = round4(field("gds_need").asFloat());
    const double paintNeed = round4(field("ral_need").asFloat());
    // The order is for the whole need, not for need minus stock. With stock 0 and need 2.5, it
    // orders 2.5.
    const bool materialShort = field("stk_gds").asFloat() < need && need > 0;
    const bool paintShort = field("stk_ral").asFloat() < paintNeed && paintNeed > 0;
    db::Connection& connection = *DataModule6->ADO_DB;

    if (materialShort) {
        if (blanks) {
            bool created = attempt([&] { reservation::orderBlanks(connection, line, need, -1); });
            // The list is re-read whether or not the blanks order went through. The notice appears
            // only when attempt reports success.
            lines->Refresh();
            if (created)
                ui::showNotice(QStringLiteral("Создана заявка на производство заготовок"));
        } else if (attempt([&] {
                       reservation::orderPurchase(connection, line, reservation::Purchase::Material,
                                                  need);
                   })) {
            purchased();
            ui::showNotice(QStringLiteral("Создана заявка на закупку МТР"));
        }
    }
    // Paint is ordered on its own terms, even when the material order failed or was not needed.
    if (paintShort && attempt([&] {
            reservation::orderPurchase(connection, line, reservation::Purchase::Paint, paintNeed);
        })) {
        purchased();
        ui::showNotice(QStringLiteral("Создана заявка на закупку краски"));
    }
}

void TForm48::purchased()
{
    // The callback may be unset, so it is checked before the call.
    if (purchaseRequestsChanged)
        purchaseRequestsChanged();
}
