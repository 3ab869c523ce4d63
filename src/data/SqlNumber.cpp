#include "SqlNumber.h"

QString SqlNumber(const QString& text, const QString& separator)
{
    if (text.isEmpty())
        return QStringLiteral("0");
    qsizetype at = text.indexOf(',');
    if (at < 0)
        at = text.indexOf('.');
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, 1, separator);
    return result;
}
