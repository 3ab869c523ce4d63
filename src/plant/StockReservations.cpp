#include "StockReservations.h"

#include <db/FirstRow.h>

namespace reservations {

namespace {

QString id(qint64 value)
{
    return QString::number(value);
}

QString atWarehouse(qint64 warehouse)
{
    return warehouse < 0 ? QString() : QStringLiteral(" and id_stock=%1").arg(warehouse);
}

// Locks the stock rows `rows` selects (a select of stock row ids) in id order.
void lockRows(db::Connection& connection, const QString& rows)
{
    db::execute(connection, QStringLiteral("select id from stk_stocks.stock where id in (%1) "
                                           "order by id for update")
                                .arg(rows));
}

// The uses `where` selects go back to their rows and to the reservations they came from.
void giveBack(db::Connection& connection, const QString& where)
{
    lockRows(connection,
             QStringLiteral("select id_stock_row from accounts_dep.smena_use u where %1").arg(where));
    db::execute(connection,
                QStringLiteral("update stk_stocks.stock s set count = s.count + t.cnt, reserve = "
                               "s.reserve + t.cnt from (select id_stock_row, sum(cnt) as cnt from "
                               "accounts_dep.smena_use u where %1 group by id_stock_row) t where "
                               "s.id = t.id_stock_row")
                    .arg(where));
    db::execute(connection,
                QStringLiteral("insert into stk_stocks.spec_out_stock(id_spec_out, id_stock_row, "
                               "cnt) select id_spec_out, id_stock_row, sum(cnt) from "
                               "accounts_dep.smena_use u where %1 group by id_spec_out, "
                               "id_stock_row on conflict (id_spec_out, id_stock_row) do update "
                               "set cnt = stk_stocks.spec_out_stock.cnt + excluded.cnt")
                    .arg(where));
    db::execute(connection,
                QStringLiteral("delete from accounts_dep.smena_use u where %1").arg(where));
}

} // namespace

QString freeStock(db::Connection& connection, qint64 item, qint64 warehouse)
{
    return db::FirstRow(connection,
                        QStringLiteral("select coalesce(sum(greatest(count - reserve, 0)), "
                                       "0)::text as free from stk_stocks.stock where id_ii=%1%2")
                            .arg(item)
                            .arg(atWarehouse(warehouse)))
        .text("free");
}

qint64 warehouseHolding(db::Connection& connection, qint64 item, const QString& amount)
{
    db::FirstRow holding(connection,
                         QStringLiteral("select id_stock from stk_stocks.stock where id_ii=%1 "
                                        "group by id_stock having sum(greatest(count - reserve, "
                                        "0)) >= %2 order by sum(greatest(count - reserve, 0)) "
                                        "desc, id_stock limit 1")
                             .arg(id(item), db::decimal(amount)));
    return holding.found() ? holding.id("id_stock") : 0;
}

void lockItemStock(db::Connection& connection, qint64 item, qint64 warehouse)
{
    lockRows(connection, QStringLiteral("select id from stk_stocks.stock where id_ii=%1%2")
                             .arg(item)
                             .arg(atWarehouse(warehouse)));
}

QString reserve(db::Connection& connection, qint64 issueLine, qint64 item, qint64 warehouse,
                const QString& amount)
{
    lockItemStock(connection, item, warehouse);
    // Each row takes what is still missing after the rows before it, up to its free quantity.
    return db::FirstRow(
               connection,
               QStringLiteral(
                   "with f as (select id, greatest(count - reserve, 0) as free from "
                   "stk_stocks.stock where id_ii=%1 and id_stock=%2), o as (select id, "
                   "least(free, %3 - coalesce(sum(free) over (order by free desc, id rows "
                   "between unbounded preceding and 1 preceding), 0)) as take from f), u as "
                   "(update stk_stocks.stock s set reserve = s.reserve + o.take from o where "
                   "s.id = o.id and o.take > 0 returning s.id, o.take), r as (insert into "
                   "stk_stocks.spec_out_stock(id_spec_out, id_stock_row, cnt) select %4, id, "
                   "take from u on conflict (id_spec_out, id_stock_row) do update set cnt = "
                   "stk_stocks.spec_out_stock.cnt + excluded.cnt) select coalesce(sum(take), "
                   "0)::text as taken from u")
                   .arg(id(item), id(warehouse), db::decimal(amount), id(issueLine)))
        .text("taken");
}

QString reserved(db::Connection& connection, qint64 issueLine)
{
    return db::FirstRow(connection, QStringLiteral("select coalesce(sum(cnt), 0)::text as held "
                                                   "from stk_stocks.spec_out_stock where "
                                                   "id_spec_out=%1")
                                        .arg(issueLine))
        .text("held");
}

void release(db::Connection& connection, qint64 issueLine)
{
    const QString held =
        QStringLiteral("select id_stock_row from stk_stocks.spec_out_stock where id_spec_out=%1")
            .arg(issueLine);
    lockRows(connection, held);
    db::execute(connection,
                QStringLiteral("update stk_stocks.stock s set reserve = s.reserve - r.cnt from "
                               "stk_stocks.spec_out_stock r where r.id_spec_out=%1 and s.id = "
                               "r.id_stock_row")
                    .arg(issueLine));
    db::execute(connection,
                QStringLiteral("delete from stk_stocks.spec_out_stock where id_spec_out=%1")
                    .arg(issueLine));
}

bool moveTo(db::Connection& connection, qint64 issueLine, qint64 item, qint64 warehouse)
{
    // Both sets of rows in one id order: the rows it leaves and the rows it goes to.
    lockRows(connection, QStringLiteral("select id_stock_row from stk_stocks.spec_out_stock "
                                        "where id_spec_out=%1 union select id from "
                                        "stk_stocks.stock where id_ii=%2 and id_stock=%3")
                             .arg(id(issueLine), id(item), id(warehouse)));
    const QString amount = reserved(connection, issueLine);
    // What the warehouse holds free once this line's own reserve there is counted as free.
    db::FirstRow fits(connection,
                      QStringLiteral("select (%1 <= coalesce(sum(greatest(s.count - s.reserve, "
                                     "0) + coalesce((select sum(r.cnt) from "
                                     "stk_stocks.spec_out_stock r where r.id_spec_out=%2 and "
                                     "r.id_stock_row=s.id), 0)), 0))::int as ok from "
                                     "stk_stocks.stock s where s.id_ii=%3 and s.id_stock=%4")
                          .arg(db::decimal(amount), id(issueLine), id(item), id(warehouse)));
    if (!fits.flag("ok"))
        return false;
    release(connection, issueLine);
    reserve(connection, issueLine, item, warehouse, amount);
    return true;
}

bool use(db::Connection& connection, qint64 issueLine, qint64 workRecord, const QString& share)
{
    lockRows(connection,
             QStringLiteral("select id_stock_row from stk_stocks.spec_out_stock where "
                            "id_spec_out=%1")
                 .arg(issueLine));
    // The rows in id order give what is still missing after the rows before them.
    db::execute(connection,
                QStringLiteral(
                    "insert into accounts_dep.smena_use(id_smena, id_spec_out, id_stock_row, cnt) "
                    "select %2, %1, id_stock_row, take from (select id_stock_row, least(cnt, %3 "
                    "- coalesce(sum(cnt) over (order by id_stock_row rows between unbounded "
                    "preceding and 1 preceding), 0)) as take from stk_stocks.spec_out_stock "
                    "where id_spec_out=%1) t where take > 0")
                    .arg(id(issueLine), id(workRecord), db::decimal(share)));
    const QString taken = QStringLiteral("(select id_stock_row, cnt from accounts_dep.smena_use "
                                         "where id_smena=%1 and id_spec_out=%2)")
                              .arg(id(workRecord), id(issueLine));
    if (db::FirstRow(connection, QStringLiteral("select 1 from %1 u join stk_stocks.stock s on "
                                                "s.id = u.id_stock_row where s.count < u.cnt or "
                                                "s.reserve < u.cnt")
                                     .arg(taken))
            .found())
        return false;
    db::execute(connection, QStringLiteral("update stk_stocks.stock s set count = s.count - "
                                           "u.cnt, reserve = s.reserve - u.cnt from %1 u where "
                                           "s.id = u.id_stock_row")
                                .arg(taken));
    db::execute(connection, QStringLiteral("delete from stk_stocks.spec_out_stock r using %1 u "
                                           "where r.id_spec_out=%2 and r.id_stock_row = "
                                           "u.id_stock_row and r.cnt = u.cnt")
                                .arg(taken, id(issueLine)));
    db::execute(connection, QStringLiteral("update stk_stocks.spec_out_stock r set cnt = r.cnt - "
                                           "u.cnt from %1 u where r.id_spec_out=%2 and "
                                           "r.id_stock_row = u.id_stock_row")
                                .arg(taken, id(issueLine)));
    return true;
}

void giveBackUsesOfRecord(db::Connection& connection, qint64 workRecord)
{
    giveBack(connection, QStringLiteral("u.id_smena=%1").arg(workRecord));
}

void giveBackUsesOfLine(db::Connection& connection, qint64 requestLine)
{
    giveBack(connection, QStringLiteral("u.id_smena in (select s.id from accounts_dep.smena s "
                                        "where s.id_doc_item=%1)")
                             .arg(requestLine));
}

} // namespace reservations
