/*
 * Checks amount boxes against the purchase bound and makes a number box take a typed point as a
 * comma. The check runs the shared number check first and then refuses the first box whose value
 * is above kLargestAmount, naming it in the message.
 */
#include "Amounts.h"

#include <QRegularExpression>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>

namespace purchases {

bool checkAmounts(std::initializer_list<const ui::NumberBox*> boxes)
{
    if (!ui::checkNumbers(boxes))
        return false;
    for (const ui::NumberBox* box : boxes) {
        if (box->value() <= kLargestAmount)
            continue;
        QString name = box->accessibleName();
        // A trailing colon and spaces are cut from the label, so "Цена: " becomes "Цена". A box
        // with no accessible name is named by its object name instead.
        name.remove(QRegularExpression(QStringLiteral("[:\\s]+$")));
        if (name.isEmpty())
            name = box->objectName();
        ui::showError(QStringLiteral("В поле «%1» слишком большое число «%2»: не больше "
                                     "99999999999,9999.")
                          .arg(name, box->text().trimmed()));
        return false;
    }
    return true;
}

void commaForPoint(ui::NumberBox* box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        if (!text.contains(QLatin1Char('.')))
            return;
        // setText moves the cursor to the end. Swapping one character for another keeps the
        // length, so the saved position still fits.
        int cursor = box->cursorPosition();
        box->setText(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
        box->setCursorPosition(cursor);
    });
}

} // namespace purchases
