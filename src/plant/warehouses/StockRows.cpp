#include "StockRows.h"

#include <db/Command.h>
#include <db/SqlText.h>

namespace stockrows {

Row::Row(db::Connection& connection, const QString& sql) : query_(&connection)
{
    query_.setSQL(sql);
    query_.Open();
}

qint64 Row::id(const char* field) const
{
    return query_.FieldByName(QLatin1String(field)).asInteger();
}

QString Row::text(const char* field) const
{
    return query_.FieldByName(QLatin1String(field)).asString();
}

double Row::number(const char* field) const
{
    double value = 0;
    db::parseNumber(text(field), &value);
    return value;
}

void holdItems(db::Connection& connection, const QString& itemIds)
{
    if (itemIds.isEmpty())
        return;
    // A lock of the transaction, not of a row: rows that may be missing cannot be locked.
    db::Command(&connection)
        .Execute(QStringLiteral("select pg_advisory_xact_lock(hashtext('stk_stocks.stock'), "
                                "i::int) from (select distinct i from unnest(array[%1]::bigint[]) i order "
                                "by i) ordered")
                     .arg(itemIds));
}

} // namespace stockrows
