/*
 * Validates an item's fields and then either inserts it into inventory_items or rewrites its row,
 * each in its own transaction. Both statements take their values from valuesOf in the same order,
 * and save appends the id for its WHERE clause.
 */
#include "Items.h"

#include <db/Connection.h>
#include <db/FirstRow.h>

#include <cmath>

namespace items {

namespace {

// Refuses a blank name, a negative type or unit, and any number that is negative, infinite or NaN.
void check(const Item& item)
{
    if (item.marka.trimmed().isEmpty())
        throw Refusal(kAllFields);
    if (item.type < 0 || item.unit < 0)
        throw Refusal(kTypeAndUnit);
    for (double number : {item.massa, item.width, item.thick, item.massaKg, item.paintUse})
        if (!std::isfinite(number) || number < 0)
            throw Refusal(kNotNumber);
}

// The values in the order of the statements below: name, kind, material per piece, type,
// width, thickness, paint flag, unit, paint per piece, mass.
std::vector<QVariant> valuesOf(const Item& item)
{
    // A negative kind is stored as 0. The paint flag is 1 only when paintUse > 0, so paintUse 0.3
    // gives 1 and paintUse 0 gives 0.
    return {item.marka.trimmed(),
            item.kind < 0 ? 0 : item.kind,
            item.massa,
            item.type,
            item.width,
            item.thick,
            item.paintUse > 0 ? 1 : 0,
            item.unit,
            item.paintUse,
            item.massaKg};
}

}  // namespace

qint64 add(db::Connection& connection, const Item& item)
{
    check(item);
    db::Transaction tx(connection);
    db::FirstRow row(connection,
                     "insert into cmn_inventory_items.inventory_items(marka, id_nom, massa, "
                     "id_type, width, thick, ral, id_msm, ral_cons, massa_kg) values (?, ?, "
                     "?::numeric, ?, ?::numeric, ?::numeric, ?::int::t_boolean, ?, ?::numeric, "
                     "?::numeric) returning id",
                     valuesOf(item));
    // The id is read before commit, while the inserting transaction is still open.
    const qint64 id = row.id("id");
    tx.commit();
    return id;
}

void save(db::Connection& connection, qint64 id, const Item& item)
{
    check(item);
    std::vector<QVariant> values = valuesOf(item);
    // The id goes last to match the trailing "where id = ?".
    values.push_back(id);
    db::Transaction tx(connection);
    const long long changed = db::execute(
        connection,
        "update cmn_inventory_items.inventory_items set marka = ?, id_nom = ?, massa = "
        "?::numeric, id_type = ?, width = ?::numeric, thick = ?::numeric, ral = "
        "?::int::t_boolean, id_msm = ?, ral_cons = ?::numeric, massa_kg = ?::numeric where id = ?",
        values);
    // No matching row means the item no longer exists; the Refusal is thrown before commit.
    if (changed == 0)
        throw Refusal(kItemGone);
    tx.commit();
}

}  // namespace items
