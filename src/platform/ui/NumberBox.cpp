/*
 * Checks and reads numbers typed into line edits. The validator set by setKind limits what can be
 * typed, holdsNumber decides whether the whole text is a number, value reads it with
 * db::parseNumber, and checkNumbers and checkNumbersFit stop at the first bad box, naming it by
 * its label. commaForPoint shows a typed point as a comma.
 */
#include "NumberBox.h"

#include "MessageBox.h"

#include <QRegularExpressionValidator>
#include <cmath>
#include <db/SqlText.h>

namespace ui {

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent)
{
    // Installs the Decimal validator from the start.
    setKind(Decimal);
}

void NumberBox::setKind(Kind kind)
{
    kind_ = kind;
    QRegularExpression allowed(kind == Whole ? QStringLiteral("[0-9]*")
                                             : QStringLiteral("[0-9,.]*"));
    setValidator(new QRegularExpressionValidator(allowed, this));
}

bool NumberBox::holdsNumber() const
{
    QString t = text().trimmed();
    if (t.isEmpty())
        return true;
    if (kind_ == Whole)
        return t.contains(QRegularExpression(QStringLiteral("^[0-9]+$")));
    // The box may hold text set by the program; only plain decimals pass.
    if (!t.contains(QRegularExpression(QStringLiteral("^-?[0-9]*[,.]?[0-9]*$"))))
        return false;
    // The regular expression still lets through "," or "-" alone; db::parseNumber's result decides
    // those.
    return db::parseNumber(t, nullptr);
}

double NumberBox::value() const
{
    double number = 0;
    // Text that fails holdsNumber reads as 0, as an empty box does.
    if (holdsNumber() && !text().trimmed().isEmpty())
        db::parseNumber(text(), &number);
    return number;
}

namespace {

QString nameOf(const NumberBox* box)
{
    QString name = box->accessibleName();
    // Drops a label's trailing colon and spaces: "Цена: " gives "Цена"; without an accessible name
    // the object name is used.
    name.remove(QRegularExpression(QStringLiteral("[:\\s]+$")));
    return name.isEmpty() ? box->objectName() : name;
}

}  // namespace

bool checkNumbers(std::initializer_list<const NumberBox*> boxes)
{
    for (const NumberBox* box : boxes) {
        if (box->holdsNumber())
            continue;
        QString name = nameOf(box);
        showError(QStringLiteral("В поле «%1» должно быть число, а не «%2».")
                      .arg(name, box->text().trimmed()));
        return false;
    }
    return true;
}

namespace {

template <typename Largest>
bool checkFit(std::initializer_list<const NumberBox*> boxes, Largest largest, const char* tooLarge)
{
    // Sizes are compared only once every box parses, so a text error is reported before an
    // overflow.
    if (!checkNumbers(boxes))
        return false;
    for (const NumberBox* box : boxes) {
        // The absolute value bounds negatives too: 3000000000 in a Whole box exceeds 2147483647
        // and is refused.
        if (std::abs(box->value()) <= largest(box))
            continue;
        showError(QString::fromUtf8(tooLarge).arg(nameOf(box), box->text().trimmed()));
        return false;
    }
    return true;
}

}  // namespace

bool checkNumbersFit(std::initializer_list<const NumberBox*> boxes)
{
    return checkFit(
        boxes,
        [](const NumberBox* box) {
            return box->kind() == NumberBox::Whole ? kLargestWhole : kLargestDecimal;
        },
        kTooLarge);
}

bool checkNumbersFit(std::initializer_list<const NumberBox*> boxes, double largest,
                     const char* tooLarge)
{
    return checkFit(
        boxes, [largest](const NumberBox*) { return largest; }, tooLarge);
}

void commaForPoint(NumberBox* box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        if (!text.contains(QLatin1Char('.')))
            return;
        // setText moves the cursor to the end; replacing one character with one keeps the saved
        // position valid. textEdited comes only from typing, so this setText does not trigger the
        // handler again.
        int cursor = box->cursorPosition();
        box->setText(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
        box->setCursorPosition(cursor);
    });
}

}  // namespace ui
