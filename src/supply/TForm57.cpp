/*
 * Modal choice of the warehouse that a material line is issued from. choose stores the line id,
 * loads stk_id with every warehouse holding the item, clears the lookup and shows the window.
 * After the window closes, choose closes the query and returns written_. Button1Click passes line_
 * and the chosen warehouse to issue::chooseWarehouse. Only when that returns does it set written_
 * and close.
 */
#include "TForm57.h"

#include <plant/supply/Issue.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>

TForm57::TForm57(QWidget* parent) : ui::Form(QStringLiteral("Form57"), parent)
{
    setCaption(QStringLiteral("Выбор склада отгрузки (57)"));
    stk_id = new db::Query(DataModule6->ADO_DB, this);
    stk_id->setObjectName(QStringLiteral("stk_id"));
    stk_id->setSQL(QStringLiteral(
        "SELECT d.id, d.s_caption, s.reserve as cnt, s.id_ii, ii.marka as ii_s_caption, "
        "m.s_identification as msm_s_caption, format('%s - %s - резерв %s %s'::text,d.s_caption, "
        "ii.marka, s.reserve, m.s_identification) AS s_full_caption FROM "
        "cmn_department.department d, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, "
        "stk_stocks.stock s where s.id_ii = ii.id and m.id = ii.id_msm and d.id = s.id_stock and "
        "ii.id=:id_ii"));

    LCB_id_stk = ui::make<ui::LookupBox>(this, "LCB_id_stk");
    LCB_id_stk->setListSource(stk_id, QStringLiteral("id"), QStringLiteral("s_full_caption"));
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1", QStringLiteral("Выбрать")).exit(Button8, "Button8");
    setLayout(
        ui::column({ui::fieldRows({{"Label1", "Склад отгрузки:", LCB_id_stk}}), buttons.layout()}));
    resize(520, 110);

    ui::on(Button1, &QPushButton::clicked, this, &TForm57::Button1Click);
    ui::on(Button8, &QPushButton::clicked, this, &TForm57::Close);
    ui::on(LCB_id_stk, &ui::LookupBox::keyValueChanged, this, &TForm57::LCB_id_stkChange);
}

bool TForm57::choose(qint64 materialLineId, qint64 item)
{
    line_ = materialLineId;
    written_ = false;
    stk_id->Close();
    stk_id->setParam(QStringLiteral("id_ii"), item);
    stk_id->Open();
    // -1 clears any warehouse left over from the previous line. Button1Click reads a negative key
    // as nothing chosen.
    LCB_id_stk->setKeyValue(-1);
    ShowModal();
    // Closing here means the next choose always reopens the query with its new item parameter.
    stk_id->Close();
    return written_;
}

void TForm57::LCB_id_stkChange(qint64 key)
{
    // Keeps stk_id's current row on the chosen warehouse. A cleared key (negative) leaves the row
    // where it is.
    if (key >= 0 && stk_id->Active())
        stk_id->Locate(QStringLiteral("id"), key);
}

void TForm57::Button1Click()
{
    const qint64 warehouse = LCB_id_stk->KeyValue();
    if (warehouse < 0 || !stk_id->Active() || stk_id->IsEmpty()) {
        ui::showError(QStringLiteral("Выберите склад отгрузки!"));
        return;
    }
    // The line's reserve moves to the warehouse chosen, so what counts is whether that
    // warehouse can hold it as the stock stands now: the action decides and says so.
    issue::chooseWarehouse(*DataModule6->ADO_DB, line_, warehouse);
    // If chooseWarehouse throws, this line is not reached. written_ stays false and the window
    // stays open.
    written_ = true;
    Close();
}
