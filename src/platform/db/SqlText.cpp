/*
 * Turns Qt values into SQL literal text and converts numbers to and from the client's
 * decimal-comma form.
 */
#include "SqlText.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace db {

// Doubling each quote is the only escaping: O'Brien becomes 'O''Brien'.
QString quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace('\'', QStringLiteral("''"));
    return '\'' + doubled + '\'';
}

QString literal(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        double number = value.toDouble();
        if (!std::isfinite(number))  // the server reads these only as quoted text
            return quoted(std::isnan(number) ? QStringLiteral("NaN")
                              : number > 0   ? QStringLiteral("Infinity")
                                             : QStringLiteral("-Infinity"))
                + QStringLiteral("::float8");
        // Writes the shortest form that reads back as the same double, with a point: 0.1 gives
        // 0.1.
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        // An empty date would be the text '' that no date column accepts.
        if (!value.toDate().isValid())
            return QStringLiteral("NULL");
        return quoted(value.toDate().toString(Qt::ISODate)) + QStringLiteral("::date");
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid())
            return QStringLiteral("NULL");
        // Keeps milliseconds, writes no time zone and casts to timestamp.
        return quoted(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
            + QStringLiteral("::timestamp");
    default:
        // Any other type is sent as its toString text, quoted.
        return quoted(value.toString());
    }
}

// There is no digit grouping: 1234.5 gives 1234,5.
QString numberText(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    text.replace('.', ',');
    return text;
}

// Trims the text, turns every comma into a point and reads it with the C locale: " 3,5 " gives
// 3.5, while "1.234,5" becomes 1.234.5 and fails. *value is written only on success, and value may
// be null.
bool parseNumber(const QString& text, double* value)
{
    QString normal = text.trimmed();
    normal.replace(',', '.');
    if (normal.isEmpty())
        return false;
    bool ok = false;
    double parsed = QLocale::c().toDouble(normal, &ok);
    if (ok && value)
        *value = parsed;
    return ok;
}

}  // namespace db
