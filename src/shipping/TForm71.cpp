/*
 * Asks for the quantity of a production line. askQuantity records the limit, proposes it in the
 * box, clears entered_ and shows the dialog modally. Button1Click sets entered_ only for a
 * non-empty number above zero and not above the limit; cancel leaves it empty.
 */
#include "TForm71.h"

#include <plant/shipping/Shipments.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>

TForm71::TForm71(QWidget* parent) : ui::Form(QStringLiteral("Form71"), parent)
{
    setCaption(QStringLiteral("Ввод количества (71)"));
    Edit1 = ui::make<ui::NumberBox>(this, "Edit1");
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    setLayout(ui::column({ui::fieldRows({{"Label1", "Количество:", Edit1}}), buttons.layout()}));
    Edit1->setMinimumWidth(160);

    ui::on(Button1, &QPushButton::clicked, this, &TForm71::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm71::Button2Click);
}

std::optional<double> TForm71::askQuantity(double available)
{
    available_ = available;
    // Uses 15 significant digits and a comma as separator: 2.5 is proposed as 2,5.
    Edit1->setText(QString::number(available, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
    entered_.reset();
    ShowModal();
    // Returns the value and leaves entered_ empty for the next call.
    return std::exchange(entered_, std::nullopt);
}

void TForm71::Button1Click()
{
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) {
        ui::showError(QString::fromUtf8(shipments::kEmptyQuantity));
        return;
    }
    // A failed check returns without closing.
    if (!ui::checkNumbers({Edit1}))
        return;
    // Shipping nothing is no line: say so rather than close as if one were added.
    if (Edit1->value() <= 0) {
        ui::showError(QStringLiteral("Количество должно быть больше нуля!"));
        return;
    }
    // A quantity equal to the limit is accepted.
    if (Edit1->value() > available_) {
        ui::showError(QString::fromUtf8(shipments::kAboveDone));
        return;
    }
    entered_ = Edit1->value();
    Close();
}

void TForm71::Button2Click()
{
    Close();
}
