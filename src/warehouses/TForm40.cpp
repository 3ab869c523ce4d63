/*
 * Adds one line to a receipt order in a modal dialog. openNew takes the order id, clears the
 * fields and ids, and returns whether a line was written. The item is picked through Form3, which
 * also supplies the item's unit and the unit name shown beside the quantity. Button1Click checks
 * the fields and inserts the stk_stocks.spec_in row directly; the caller re-reads its lines.
 */
#include "TForm40.h"

#include <catalogues/TForm3.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>
#include <ui/PickButton.h>

TForm40::TForm40(QWidget* parent) : ui::Form(QStringLiteral("Form40"), parent)
{
    setCaption(QStringLiteral("Ведение спецификации (40)"));
    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Приходный ордер № "));
    Edit2 = ui::make<QLineEdit>(GroupBox1, "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setMinimumWidth(260);
    Button5 = ui::pickButton(GroupBox1, "Button5");
    Label5 = ui::make<QLabel>(GroupBox1, "Label5");
    Edit3 = ui::make<ui::NumberBox>(GroupBox1, "Edit3");
    Edit4 = ui::make<ui::NumberBox>(GroupBox1, "Edit4");
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    GroupBox1->setLayout(ui::fieldRows({{"Label1", "ТМЦ:", Edit2, Button5},
                                        {"Label2", "Количество:", Edit3, Label5},
                                        {"Label3", "Цена:", Edit4}}));
    setLayout(ui::column({GroupBox1, buttons.layout()}));

    ui::on(Button1, &QPushButton::clicked, this, &TForm40::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm40::Close);
    ui::on(Button5, &QPushButton::clicked, this, &TForm40::Button5Click);
    ui::pickOnClick(Edit2, Button5);
}

bool TForm40::openNew(qint64 orderId)
{
    Tag = NewLine;
    order_id_ = orderId;
    // Ids from an earlier line are cleared; the empty item box then blocks saving until a new
    // pick.
    item_id_ = 0;
    unit_id_ = 0;
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    // The group title shows the order number, for example "Приходный ордер № 57".
    GroupBox1->setTitle(QStringLiteral("Приходный ордер № ") + QString::number(orderId));
    db::QueryScope units(DataModule6->msm);
    written_ = false;
    ShowModal();
    return written_;
}

void TForm40::Button5Click()
{
    if (auto item = Form3->pick(TForm3::ForReceipt)) {
        Edit2->setText(item->marka.trimmed());
        item_id_ = item->id;
        // The unit is taken from the item and cannot be chosen here.
        unit_id_ = item->id_msm;
        Label5->setText(item->s_identification.trimmed());
    }
}

void TForm40::Button1Click()
{
    // All three fields are required, and text made only of spaces counts as empty.
    if (Edit2->text().trimmed().isEmpty() || Edit3->text().trimmed().isEmpty()
        || Edit4->text().trimmed().isEmpty()) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    if (!ui::checkNumbersFit({Edit3, Edit4}))
        return;
    // A line of nothing could never be taken into stock.
    if (Edit3->value() <= 0) {
        ui::showError(QStringLiteral("Количество не может быть 0!"));
        return;
    }
    // The ids are inserted as plain numbers, and quantity and price go through SqlNumber.
    DataModule6->execute(
        QStringLiteral("INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, "
                       "price) VALUES(%1, %2, %3, %4, %5)")
            .arg(QString::number(item_id_), QString::number(order_id_), QString::number(unit_id_),
                 DataModule6->SqlNumber(Edit3->text().trimmed()),
                 DataModule6->SqlNumber(Edit4->text().trimmed())));
    written_ = true;
    Close();
}

void TForm40::FormClose()
{
    // openNew does not clear the unit label, so it is cleared on close.
    Label5->clear();
}
