#include "TForm71.h"

#include <plant/shipping/Shipments.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>

TForm71::TForm71(QWidget* parent) : ui::Form(QStringLiteral("Form71"), parent)
{
    setCaption(QStringLiteral("Ввод количества (71)"));
    Edit1 = ui::make<ui::NumberBox>(this, "Edit1");
    Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Записать"));
    Button2 = ui::make<QPushButton>(this, "Button2", QStringLiteral("Отмена"));

    setLayout(ui::column(
        {ui::form({{ui::label(this, "Label1", QStringLiteral("Количество:"), Edit1), Edit1}}),
         ui::row({ui::Item::stretch(), Button1, Button2})}));
    Edit1->setMinimumWidth(160);

    ui::on(Button1, &QPushButton::clicked, this, &TForm71::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm71::Button2Click);

    setDefaultButton(Button1);
    setCancelButton(Button2);
}

std::optional<double> TForm71::askQuantity(double available)
{
    available_ = available;
    Edit1->setText(QString::number(available, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
    entered_.reset();
    ShowModal();
    return std::exchange(entered_, std::nullopt);
}

void TForm71::Button1Click()
{
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) {
        ui::showError(QString::fromUtf8(shipments::kEmptyQuantity));
        return;
    }
    if (!ui::checkNumbers({Edit1}))
        return;
    // Shipping nothing is no line: say so rather than close as if one were added.
    if (Edit1->value() <= 0) {
        ui::showError(QStringLiteral("Количество должно быть больше нуля!"));
        return;
    }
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
