/*
 * Lets the user choose released purchase lines (state 1) from every request and passes them to
 * receipt_from_purchases::take for one receipt order. pickInto stores the order id, opens
 * purchase_spec for the modal window and closes it again once the window returns. Button2Click,
 * which a double-click on a row also runs, collects the selected lines, hands them over, warns
 * about any that were skipped and closes the window.
 */
#include "TForm65.h"

#include <plant/supply/ReceiptFromPurchases.h>

#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

TForm65::TForm65(QWidget* parent) : ui::Form(QStringLiteral("Form65"), parent)
{
    setCaption(QStringLiteral("Заявки на закупку (65)"));
    purchase_spec = new db::Query(DataModule6->ADO_DB, this);
    purchase_spec->setObjectName(QStringLiteral("purchase_spec"));
    purchase_spec->setSQL(QStringLiteral(
        "SELECT ps.id, ps.id_gds as id_ii, ii.marka ii_s_caption, ii.id_msm, m.s_identification "
        "as msm_s_caption, cnt, id_purchase_doc, ps.state, ps.gds_price, case when ps.state=0 "
        "then 'Оформление' when ps.state=1 then 'Закупка' else 'На складе' end as s_state FROM "
        "stk_purchase.purchase_spec ps left join cmn_inventory_items.inventory_items ii on "
        "ps.id_gds = ii.id left join cmn_msm.msm m on m.id = ii.id_msm where state=1"));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(purchase_spec);
    DBGridEh1->setMultiSelect(true);
    DBGridEh1->addColumn(QStringLiteral("ii_s_caption"), QStringLiteral("Наименование"), 260);
    DBGridEh1->addColumn(QStringLiteral("msm_s_caption"), QStringLiteral("Ед. изм."), 60);
    DBGridEh1->addColumn(QStringLiteral("cnt"), QStringLiteral("Количество"), 90);
    DBGridEh1->addColumn(QStringLiteral("id_purchase_doc"), QStringLiteral("Заявка"), 70);
    DBGridEh1->addColumn(QStringLiteral("gds_price"), QStringLiteral("Цена"), 90);
    DBGridEh1->addColumn(QStringLiteral("s_state"), QStringLiteral("Состояние"), 90);
    ui::ButtonRow buttons(*this);
    buttons.left(Button2, "Button2", QStringLiteral("Выбрать")).exit(Button4, "Button4");

    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(720, 420);

    ui::on(Button2, &QPushButton::clicked, this, &TForm65::Button2Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm65::Button4Click);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm65::Button2Click);
}

void TForm65::pickInto(qint64 orderId)
{
    order_id_ = orderId;
    purchase_spec->Close();
    // The guard closes the lines when pickInto returns, and also if ShowModal throws.
    auto closeLines = qScopeGuard([this] { purchase_spec->Close(); });
    purchase_spec->Open();
    ShowModal();
}

void TForm65::Button2Click()
{
    if (!purchase_spec->Active() || purchase_spec->IsEmpty())
        return;
    QList<qint64> lines;
    // Reading each selected row moves the cursor, so its position is saved here and restored
    // before anything else happens.
    const int place = purchase_spec->RecNo();
    for (int recNo : DBGridEh1->selectedRecNos()) {
        purchase_spec->setRecNo(recNo);
        lines << purchase_spec->FieldByName(QStringLiteral("id")).asInteger();
    }
    purchase_spec->setRecNo(place);
    // With nothing selected no call is made and the window stays open.
    if (lines.isEmpty())
        return;
    // Whatever happened, the list shows what is still released.
    auto refresh = qScopeGuard([this] { purchase_spec->Refresh(); });
    // The refresh guard runs when Button2Click returns, even when take throws, so the list is
    // re-read from the database whatever take did.
    auto outcome = receipt_from_purchases::take(*DataModule6->ADO_DB, order_id_, lines);
    // Lines in outcome.skipped were not taken. The window still closes after the warning.
    if (!outcome.skipped.isEmpty())
        ui::showWarning(outcome.message());
    Close();
}

void TForm65::Button4Click()
{
    Close();
}
