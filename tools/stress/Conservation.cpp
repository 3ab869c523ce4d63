/*
 * Totals the stock accounts in views in the stress schema, freezes a copy of them before the
 * storm, and afterwards counts the items and warehouses whose held stock changed otherwise than
 * the documents say. takeOpeningAccounts must run first: it creates the two account views, copies
 * them into opening tables, and then creates the change views, which subtract those tables from
 * the live views. conservationViolations reads the change views later. Because views are computed
 * when they are read, the same view shows the state at the end of the storm, while the opening
 * tables keep the state at the start.
 */
#include "Conservation.h"

#include <db/Connection.h>
#include <db/FirstRow.h>
#include <db/Query.h>

#include <cstdio>

namespace {

// Per item and warehouse: held, brought in and used; shipments per item.
const char* const kAccountsByPlace =
    "create view stress.accounts_by_place as "
    "with held as (select id_ii::bigint as item, id_stock::bigint as warehouse, sum(count) as q "
    "from stk_stocks.stock group by 1, 2), "
    "brought as (select si.id_gds::bigint as item, o.id_department::bigint as warehouse, "
    "sum(si.cnt_gds) as q from stk_stocks.spec_in si join stk_stocks.stock_in o on o.id = "
    "si.id_stock_in where si.accept group by 1, 2), "
    "used as (select s.id_ii::bigint as item, s.id_stock::bigint as warehouse, sum(u.cnt) as q "
    "from accounts_dep.smena_use u join stk_stocks.stock s on s.id = u.id_stock_row group by "
    "1, 2) "
    "select item, warehouse, coalesce(held.q, 0) as held, coalesce(brought.q, 0) as brought, "
    "coalesce(used.q, 0) as used from held full join brought using (item, warehouse) full join "
    "used using (item, warehouse)";

// A shipment line counts as shipped only when it belongs to a shipment (id_stock_out not 0) and
// has so_state 1; confirmed but unshipped lines are not counted.
const char* const kShippedByItem =
    "create view stress.shipped_by_item as select id_gds::bigint as item, sum(cnt_gds) as "
    "shipped from stk_stocks.spec_out where id_stock_out <> 0 and so_state = 1 group by 1";

// What changed since the opening, per item and warehouse.
const char* const kChangeByPlace =
    "create view stress.change_by_place as select item, warehouse, coalesce(n.held, 0) - "
    "coalesce(o.held, 0) as held, coalesce(n.brought, 0) - coalesce(o.brought, 0) as brought, "
    "coalesce(n.used, 0) - coalesce(o.used, 0) as used from stress.accounts_by_place n full join "
    "stress.opening_by_place o using (item, warehouse)";

// The full join with coalesce keeps items that were shipped only before or only during the storm,
// counting the missing side as 0.
const char* const kShippedChange =
    "create view stress.shipped_change as select item, coalesce(n.shipped, 0) - "
    "coalesce(o.shipped, 0) as shipped from stress.shipped_by_item n full join "
    "stress.opening_shipped o using (item)";

// Transfers committed in the storm, as the run's ledger and action_done tell them: into and
// out of each warehouse.
const char* const kMovedByPlace =
    "create view stress.moved_by_place as select item, warehouse, sum(q) as moved from (select "
    "item, to_warehouse as warehouse, amount as q from stress.committed where act = 'transfer' "
    "union all select item, from_warehouse, -amount from stress.committed where act = "
    "'transfer') m group by 1, 2";

// Prints one line to stderr for each row of a violation query. Both queries must supply all the
// columns read here: the per-item query gives an empty place and 0 moved, so "where" plus place
// reads as "at all warehouses" or "at " followed by the warehouse.
void report(db::Connection& connection, const QString& sql, const char* where)
{
    db::Query rows(&connection);
    rows.setSQL(sql);
    rows.Open();
    // Values are printed as the text the database returns, so quantities keep their own scale.
    for (rows.First(); !rows.Eof(); rows.Next())
        std::fprintf(stderr,
                     "# stock of item %lld «%s» %s%s: held changed by %s, the documents say %s "
                     "(brought in %s, used %s, shipped %s, moved %s)\n",
                     rows["item"].asInteger(), qPrintable(rows["marka"].asString().trimmed()),
                     where, qPrintable(rows["place"].asString()),
                     qPrintable(rows["held"].asString()), qPrintable(rows["expected"].asString()),
                     qPrintable(rows["brought"].asString()), qPrintable(rows["used"].asString()),
                     qPrintable(rows["shipped"].asString()), qPrintable(rows["moved"].asString()));
}

}  // namespace

void takeOpeningAccounts(db::Connection& connection)
{
    // Everything is created in one transaction, so a failure leaves neither half-made views nor
    // opening tables behind.
    db::Transaction tx(connection);
    db::execute(connection, kAccountsByPlace);
    db::execute(connection, kShippedByItem);
    // Copies the rows the view yields at this moment; later reads of the view show the current
    // stock, and the difference is the storm's change.
    db::execute(connection,
                "create table stress.opening_by_place as select * from "
                "stress.accounts_by_place");
    db::execute(connection,
                "create table stress.opening_shipped as select * from "
                "stress.shipped_by_item");
    // Must come after both opening tables, since the change views read them.
    db::execute(connection, kChangeByPlace);
    db::execute(connection, kShippedChange);
    db::execute(connection, kMovedByPlace);
    tx.commit();
}

// Both comparisons are made on changes since the opening, so stock and documents that already
// disagreed before the storm do not count.
long long conservationViolations(db::Connection& connection)
{
    // Sums each item's change over all warehouses and compares the held change with brought minus
    // used minus shipped; transfers cancel out across warehouses, so moved is 0 here. For example,
    // brought 10, used 3 and shipped 2 expect a held change of 5, and a change of 6 is reported.
    const QString byItem = QStringLiteral(
        "with c as (select item, sum(held) as held, sum(brought) as brought, sum(used) as used "
        "from stress.change_by_place group by item), r as (select item, coalesce(c.held, 0) as "
        "held, coalesce(c.brought, 0) as brought, coalesce(c.used, 0) as used, "
        "coalesce(s.shipped, 0) as shipped from c full join stress.shipped_change s using "
        "(item)) select r.item, ii.marka, '' as place, r.held, r.brought - r.used - r.shipped as "
        "expected, r.brought, r.used, r.shipped, 0 as moved from r left join "
        "cmn_inventory_items.inventory_items ii on ii.id = r.item where r.held <> r.brought - "
        "r.used - r.shipped order by r.item");
    // Per item and warehouse, compares the held change with brought minus used plus the ledger's
    // transfers, so a warehouse that only sent 5 away expects -5. Items with any shipped change
    // are skipped, and a warehouse without a caption is shown by its id.
    const QString byPlace = QStringLiteral(
        "with p as (select item, warehouse, coalesce(c.held, 0) as held, coalesce(c.brought, 0) "
        "as brought, coalesce(c.used, 0) as used, coalesce(m.moved, 0) as moved from "
        "stress.change_by_place c full join stress.moved_by_place m using (item, warehouse)) "
        "select p.item, ii.marka, coalesce(d.s_caption, p.warehouse::text) as place, p.held, "
        "p.brought - p.used + p.moved as expected, p.brought, p.used, 0 as shipped, p.moved "
        "from p left join cmn_inventory_items.inventory_items ii on ii.id = p.item left join "
        "cmn_department.department d on d.id = p.warehouse where p.held <> p.brought - p.used "
        "+ p.moved and not exists (select 1 from stress.shipped_change s where s.item = p.item "
        "and s.shipped <> 0) order by p.item, p.warehouse");
    // Prints the per-item rows first, then the per-warehouse rows.
    report(connection, byItem, "at all warehouses");
    report(connection, byPlace, "at ");
    // Counts both queries again in one statement; the total is the number of printed lines only
    // when nothing changed between the reads.
    return db::FirstRow(connection,
                        QStringLiteral("select (select count(*) from (%1) a) + "
                                       "(select count(*) from (%2) b) as n")
                            .arg(byItem, byPlace))
        .id("n");
}
