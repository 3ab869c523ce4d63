#include "SqlNumber.h"

#include <data/Refusal.h>

#include <QRegularExpression>

QString SqlNumber(const QString& text, const QString& separator)
{
    // The separator is pasted into SQL text as it is.
    if (separator != QLatin1String(".") && separator != QLatin1String(","))
        throw Refusal(QStringLiteral("Разделитель дробной части в базе данных «%1» — не точка и "
                                     "не запятая. Ничего не записано: обратитесь к "
                                     "администратору.")
                          .arg(separator));
    if (text.isEmpty())
        return QStringLiteral("0");
    // [0-9], not \d: other scripts' digits are digits to the pattern but not to the server.
    static const QRegularExpression plainNumber(
        QStringLiteral("^-?([0-9]+[.,]?[0-9]*|[.,][0-9]+)$"));
    if (!plainNumber.match(text).hasMatch())
        throw Refusal(QStringLiteral("«%1» — не число. Ничего не записано.").arg(text));
    qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("[.,]")));
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, 1, separator);
    return result;
}
