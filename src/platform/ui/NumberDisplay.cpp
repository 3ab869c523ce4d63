#include "NumberDisplay.h"

#include <QStringList>
#include <cmath>
#include <db/SqlText.h>

namespace ui {

QString moneyText(double value)
{
    // Prices are kept to a hundredth of a kopeck: what a price has past the kopecks is shown.
    QString digits = QString::number(std::abs(value), 'f', 4);
    while (digits.endsWith(QLatin1Char('0')) && digits.size() - digits.indexOf('.') > 3)
        digits.chop(1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = digits.left(point);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(' '));
    const QString text = whole + QLatin1Char(',') + digits.mid(point + 1);
    // A value that rounds to nothing is no debt: "0,00", never "-0,00".
    const bool negative = value < 0 && digits != QLatin1String("0.00");
    return negative ? QLatin1Char('-') + text : text;
}

QString quantityText(double value)
{
    return db::numberText(value);
}

bool isMoneyColumn(const QString& field, const QString& title)
{
    static const QStringList moneyFields = {
        QStringLiteral("price"),       QStringLiteral("full_price"), QStringLiteral("one_price"),
        QStringLiteral("all_price"),   QStringLiteral("cost_price"), QStringLiteral("job_price"),
        QStringLiteral("job_price_s"), QStringLiteral("gds_price"),  QStringLiteral("summa"),
    };
    return moneyFields.contains(field, Qt::CaseInsensitive)
        || title.contains(QStringLiteral("(р.)"));
}

}  // namespace ui
