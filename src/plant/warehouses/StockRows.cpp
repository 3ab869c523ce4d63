#include "StockRows.h"

#include <db/FirstRow.h>

namespace stockrows {

void holdItems(db::Connection& connection, const QString& itemIds)
{
    if (itemIds.isEmpty())
        return;
    // A lock of the transaction, not of a row: rows that may be missing cannot be locked.
    db::execute(connection,
                "select pg_advisory_xact_lock(hashtext('stk_stocks.stock'), i::int) from (select "
                "distinct i from unnest(?::bigint[]) i order by i) ordered",
                {QLatin1Char('{') + itemIds + QLatin1Char('}')});
}

}  // namespace stockrows
