/*
 * Edits either the price or the quantity of one purchase line in a modal window. editPrice and
 * editQuantity both go through edit, which stores the mode in Tag and the line id, relabels the
 * field and shows the window. Button1Click then validates the number and writes it with
 * purchases::setQuantity or purchases::setPrice, chosen by Tag. written_ tells the caller whether
 * to re-read.
 */
#include "TForm66.h"

#include <plant/supply/Purchases.h>
#include <supply/Amounts.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>

TForm66::TForm66(QWidget* parent) : ui::Form(QStringLiteral("Form66"), parent)
{
    setCaption(QStringLiteral("Ведение цены (66)"));
    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1");
    Edit1 = ui::make<ui::NumberBox>(GroupBox1, "Edit1");
    Label7 = ui::label(GroupBox1, "Label7", QStringLiteral("Цена:"), Edit1);
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");
    GroupBox1->setLayout(ui::fieldRows({{Label7, Edit1}}));
    setLayout(ui::column({GroupBox1, buttons.layout()}));
    resize(320, 120);

    ui::on(Button1, &QPushButton::clicked, this, &TForm66::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm66::Button2Click);
    ui::commaForPoint(Edit1);
}

bool TForm66::editPrice(qint64 lineId, const QString& item, const QString& value)
{
    return edit(Price, lineId, item, value);
}

bool TForm66::editQuantity(qint64 lineId, const QString& item, const QString& value)
{
    return edit(Quantity, lineId, item, value);
}

bool TForm66::edit(int mode, qint64 lineId, const QString& item, const QString& value)
{
    Tag = mode;
    line_id_ = lineId;
    QString caption = mode == Quantity ? QStringLiteral("Кол-во:") : QStringLiteral("Цена:");
    Label7->setText(caption);
    Edit1->setAccessibleName(caption);
    // The list's value arrives with a decimal point and is shown with a comma, e.g. "12.50"
    // becomes "12,50".
    Edit1->setText(QString(value).replace(QLatin1Char('.'), QLatin1Char(',')));
    GroupBox1->setTitle(item);
    // Cleared before the window opens, so Cancel or closing the window gives false.
    written_ = false;
    ShowModal();
    return written_;
}

void TForm66::Button1Click()
{
    if (Edit1->text().trimmed().isEmpty()) {
        ui::showError(QStringLiteral("Цена не может быть 0"));
        return;
    }
    if (!ui::checkNumbersFit({Edit1}, purchases::kLargestAmount, purchases::kAmountTooLarge))
        return;
    // A typed 0 is the empty price by another name: the line could not be released.
    if (Tag == Price && Edit1->value() == 0) {
        ui::showError(QStringLiteral("Цена не может быть 0"));
        return;
    }
    if (Tag == Quantity && Edit1->value() == 0) {
        ui::showError(QString::fromUtf8(purchases::kZeroQuantity));
        return;
    }
    // This is reached only with a non-empty, in-range, non-zero value. Tag decides which column is
    // written.
    const double value = Edit1->value();
    try {
        if (Tag == Quantity)
            purchases::setQuantity(*DataModule6->ADO_DB, line_id_, value);
        else
            purchases::setPrice(*DataModule6->ADO_DB, line_id_, value);
    } catch (const Refusal& refusal) {
        // A refusal keeps the window open so the value can be corrected.
        ui::showError(refusal.message());
        return;
    }
    written_ = true;
    Close();
}

void TForm66::Button2Click()
{
    Close();
}
