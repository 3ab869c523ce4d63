/*
 * Adds one line to a purchase request in a modal window. openNew resets the fields and shows the
 * window, and Button5Click fills the item from a catalogue pick. Button1Click validates the entry,
 * checks that the request does not hold the item yet and writes the line through
 * purchases::addLine. written_ carries the outcome back to the caller of openNew, which re-reads
 * its list only when it is true.
 */
#include "TForm63.h"

#include <catalogues/TForm3.h>
#include <plant/supply/Purchases.h>
#include <supply/Amounts.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>
#include <ui/PickButton.h>

TForm63::TForm63(QWidget* parent) : ui::Form(QStringLiteral("Form63"), parent)
{
    setCaption(QStringLiteral("Закупка (63)"));
    // Button1Click opens cnt_ii once per save, sets both parameters each time and closes it
    // straight after reading cnt.
    cnt_ii = new db::Query(DataModule6->ADO_DB, this);
    cnt_ii->setSQL(QStringLiteral(
        "SELECT count(ps.*) as cnt FROM stk_purchase.purchase_spec ps where ps.id_gds =:id_gds "
        "and ps.id_purchase_doc = :id_purchase_doc"));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Заявка на закупку № "));
    Edit2 = ui::make<QLineEdit>(GroupBox1, "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setMinimumWidth(260);
    Button5 = ui::pickButton(GroupBox1, "Button5");
    Label2 = ui::make<QLabel>(GroupBox1, "Label2");
    Edit3 = ui::make<ui::NumberBox>(GroupBox1, "Edit3");
    Edit1 = ui::make<ui::NumberBox>(GroupBox1, "Edit1");
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    GroupBox1->setLayout(ui::fieldRows({{"Label1", "МТР:", Edit2, Button5},
                                        {"Label3", "Количество:", Edit3, Label2},
                                        {"Label4", "Цена:", Edit1}}));
    setLayout(ui::column({GroupBox1, buttons.layout()}));

    ui::on(Button1, &QPushButton::clicked, this, &TForm63::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm63::Button2Click);
    ui::on(Button5, &QPushButton::clicked, this, &TForm63::Button5Click);
    ui::commaForPoint(Edit3);
    ui::commaForPoint(Edit1);
}

bool TForm63::openNew(qint64 requestId)
{
    Tag = NewLine;
    request_id_ = requestId;
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Label2->clear();
    GroupBox1->setTitle(QStringLiteral("Заявка на закупку № ") + QString::number(requestId));
    // The units query stays in this scope until ShowModal returns, so it covers the whole time the
    // window is open.
    db::QueryScope units(DataModule6->msm);
    // Reset before the window is shown, so cancelling or closing the window makes openNew return
    // false.
    written_ = false;
    ShowModal();
    return written_;
}

void TForm63::Button5Click()
{
    if (auto item = Form3->pick(TForm3::ForPurchase)) {
        // Edit2 is read-only and is filled only here, so a non-empty Edit2 means item_id_ holds
        // the picked item. openNew clears Edit2 but not item_id_.
        Edit2->setText(item->marka.trimmed());
        item_id_ = item->id;
        Label2->setText(item->s_identification);
    }
}

void TForm63::Button1Click()
{
    // The checks run in this order: every field filled, numbers within purchases::kLargestAmount,
    // quantity above zero, item not yet in the request, price above zero. The first failure shows
    // its message and leaves the window open.
    if (Edit2->text().trimmed().isEmpty() || Edit3->text().trimmed().isEmpty()
        || Edit1->text().trimmed().isEmpty()) {
        ui::showError(QString::fromUtf8(purchases::kAllFields));
        return;
    }
    if (!ui::checkNumbersFit({Edit3, Edit1}, purchases::kLargestAmount, purchases::kAmountTooLarge))
        return;
    if (Edit3->value() <= 0) {
        ui::showError(QString::fromUtf8(purchases::kZeroQuantity));
        return;
    }
    cnt_ii->Close();
    cnt_ii->setParam(QStringLiteral("id_gds"), item_id_);
    cnt_ii->setParam(QStringLiteral("id_purchase_doc"), request_id_);
    cnt_ii->Open();
    long long present = cnt_ii->FieldByName("cnt").asInteger();
    cnt_ii->Close();
    // A count of one or more means the item already has a line in this request, so this window
    // never adds the same item twice.
    if (present >= 1) {
        ui::showError(QString::fromUtf8(purchases::kItemTwice));
        return;
    }
    // A line without a price cannot be released: the window waits for one, and says so.
    if (Edit1->value() <= 0) {
        ui::showError(QString::fromUtf8(purchases::kZeroPrice));
        return;
    }
    try {
        purchases::addLine(*DataModule6->ADO_DB, request_id_, item_id_, Edit3->value(),
                           Edit1->value());
    } catch (const Refusal& refusal) {
        // A refusal from addLine keeps the window open, and written_ stays false.
        ui::showError(refusal.message());
        return;
    }
    written_ = true;
    Close();
}

void TForm63::Button2Click()
{
    Close();
}
