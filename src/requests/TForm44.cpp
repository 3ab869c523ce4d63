/*
 * Adds one line to a request: an item, a quantity in its unit, a RAL colour where the item is
 * painted, and a price checked against cost. openNew resets the picked-item state, opens the
 * colour list for as long as the dialog is shown, and returns whether a line was inserted. Picking
 * an item fills its caption, unit, painted flag and goods id, and reopens cost_price for it.
 * Button1Click validates the entries in order and inserts only when Tag is NewLine. FormClose
 * drops the cost row, so a later open shows no cost until an item is picked.
 */
#include "TForm44.h"

#include <plant/Pieces.h>

#include <catalogues/TForm3.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/FieldBox.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>
#include <ui/PickButton.h>

TForm44::TForm44(QWidget* parent) : ui::Form(QStringLiteral("Form44"), parent)
{
    setCaption(QStringLiteral("Ведение данных (44)"));
    ral = new db::Query(DataModule6->ADO_DB, this);
    // Colour choices are inventory items of type 3, leaving out id 0, sorted by code.
    ral->setSQL(QStringLiteral(
        "select ii.id, ii.marka as s_code from cmn_inventory_items.inventory_items ii where "
        "ii.id_type =3 and id<>0 order by s_code"));
    cost_price = new db::Query(DataModule6->ADO_DB, this);
    // The cost shown is the stored cost price times 1.2, cast to t_money; a stored 100 shows as
    // 120.
    cost_price->setSQL(QStringLiteral("select (ii.cost_price*1.2)::t_money as cost_price from "
                                      "cmn_inventory_items.inventory_items ii where ii.id=:id_ii"));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Заявка в производство № "));
    Edit2 = ui::make<QLineEdit>(GroupBox1, "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setMinimumWidth(260);
    Button5 = ui::pickButton(GroupBox1, "Button5");
    Label2 = ui::make<QLabel>(GroupBox1, "Label2");
    Edit3 = ui::make<ui::NumberBox>(GroupBox1, "Edit3");
    LCB_ral = ui::make<ui::LookupBox>(GroupBox1, "LCB_ral");
    LCB_ral->setListSource(ral, QStringLiteral("id"), QStringLiteral("s_code"));
    Edit1 = ui::make<ui::NumberBox>(GroupBox1, "Edit1");
    DBEditEh1 = ui::make<ui::FieldBox>(GroupBox1, "DBEditEh1");
    DBEditEh1->setField(cost_price, QStringLiteral("cost_price"));
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    GroupBox1->setLayout(ui::fieldRows({{"Label1", "Изделие:", Edit2, Button5},
                                        {"Label3", "Количество:", Edit3, Label2},
                                        {"Label4", "RAL:", LCB_ral},
                                        {"Label5", "Цена:", Edit1},
                                        {"Label6", "Себестоимость (с НДС):", DBEditEh1}}));
    setLayout(ui::column({GroupBox1, buttons.layout()}));

    ui::on(Button1, &QPushButton::clicked, this, &TForm44::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm44::Button2Click);
    ui::on(Button5, &QPushButton::clicked, this, &TForm44::Button5Click);
    ui::pickOnClick(Edit2, Button5);
    ui::commaForPoint(Edit3);
    ui::commaForPoint(Edit1);
}

bool TForm44::openNew(qint64 requestId)
{
    Tag = NewLine;
    request_id_ = requestId;
    item_id_ = 0;
    // Cleared along with the item, so no colour is demanded until a painted item is picked.
    painted_ = 0;
    gds_id_ = 0;
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Label2->clear();
    auto closeColours = qScopeGuard([this] { ral->Close(); });
    ral->Open();
    // Key 0 selects no colour; Button1Click treats any key of 0 or less as no colour chosen.
    LCB_ral->setKeyValue(0);
    // The title's fixed caption gets the request number appended; for request 17 it ends in "№
    // 17".
    GroupBox1->setTitle(QStringLiteral("Заявка в производство № ") + QString::number(requestId));
    db::QueryScope units(DataModule6->msm);
    written_ = false;
    ShowModal();
    return written_;
}

void TForm44::Button5Click()
{
    if (auto item = Form3->pick(TForm3::ForRequestLine)) {
        Edit2->setText(item->marka);
        item_id_ = item->id;
        Label2->setText(item->s_identification);
        painted_ = item->ral;
        gds_id_ = item->id_gds;
    }
    // Closed first. After a cancelled pick it reopens for the item picked before, and with no item
    // picked it stays closed.
    cost_price->Close();
    if (item_id_ == 0)
        return;
    cost_price->setParam(QStringLiteral("id_ii"), item_id_);
    cost_price->Open();
}

void TForm44::Button1Click()
{
    if (Edit2->text().trimmed().isEmpty() || Edit3->text().trimmed().isEmpty()
        || Edit1->text().trimmed().isEmpty()) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    if (!ui::checkNumbersFit({Edit3, Edit1}))
        return;
    // The line passes through its process in whole pieces.
    if (!(Edit3->value() > 0)) {
        ui::showError(QStringLiteral("Количество не может быть 0!"));
        return;
    }
    if (!pieces::whole(Edit3->value())) {
        ui::showError(QString::fromUtf8(pieces::kWholePieces));
        return;
    }
    // Unpainted items are written with colour id 0; painted ones need a positive lookup key.
    QString colour = QStringLiteral("0");
    if (painted_ != 0) {
        if (LCB_ral->KeyValue() <= 0) {
            ui::showError(QStringLiteral("Необходимо указать RAL!"));
            return;
        }
        colour = QString::number(LCB_ral->KeyValue());
    }
    double price = Edit1->value();
    if (price <= 0) {
        // Left without a word, a user would take the line for written.
        ui::showError(QStringLiteral("Цена не может быть 0!"));
        return;
    }
    // Cost counts as known only when an item's cost row is open and not null. Otherwise the
    // below-cost check is skipped and 0 is written.
    bool costKnown = cost_price->Active() && !cost_price->IsEmpty()
        && !cost_price->FieldByName("cost_price").isNull();
    // For example, a price of 90 against a shown cost of 120 asks for confirmation; declining
    // returns and keeps the dialog open.
    if (costKnown && price < cost_price->FieldByName("cost_price").asFloat()
        && !ui::askWarning(QStringLiteral("Цена НИЖЕ себестоимости! Принять цену?")))
        return;
    // Only a new line is written; any other Tag returns without writing and leaves the dialog
    // open.
    if (Tag != NewLine)
        return;
    QString cost =
        costKnown ? cost_price->FieldByName("cost_price").literal() : QStringLiteral("0");
    // Quantity and price go through SqlNumber from the box text; master_id is written as 0.
    DataModule6->execute(
        QStringLiteral("INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc, id_ral, id_gds, "
                       "price, cost_price, master_id)VALUES(%1, %2, %3, %4,%5, %6, %7,0)")
            .arg(QString::number(item_id_), DataModule6->SqlNumber(Edit3->text().trimmed()),
                 QString::number(request_id_), colour, QString::number(gds_id_),
                 DataModule6->SqlNumber(Edit1->text().trimmed()), cost));
    // Only this path sets written_, so Form42 refreshes its lines only after an insert.
    written_ = true;
    Close();
}

void TForm44::Button2Click()
{
    Close();
}

void TForm44::FormClose()
{
    // The cost row is dropped on close, so the next openNew starts with costKnown false until an
    // item is picked.
    cost_price->Close();
}
