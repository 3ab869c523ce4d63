/*
 * Adds, deletes, confirms and ships the lines of shipment documents, which take the finished goods
 * of production request lines. addLine reserves free finished stock row by row and records each
 * row's share in spec_out_stock; deleteLine gives those shares back, and ship takes them off both
 * count and reserve. The request line's shipped counter and its state follow: 4 once a shipment
 * line is added, 3 again when none is left, and 5 when everything produced has gone out. Locks are
 * taken as the shipment document or line first, then the request line, then stock rows by id.
 */
#include "Shipments.h"

#include <db/Connection.h>
#include <db/FirstRow.h>

#include <cmath>

namespace shipments {

namespace {

using db::execute;
using Row = db::FirstRow;

// The finished goods of a product in a colour: its rows in the finished-goods and blanks
// warehouses, whatever other rows of the item hold. Two values follow it: the product and the
// colour.
const char* const kFinishedRows =
    "select s.id, s.count, s.reserve from stk_stocks.stock s join cmn_department.department d "
    "on d.id = s.id_stock and d.\"type\" in (0, 1) where s.id_ii = ? and s.id_ral = ?";

// A shipment line (not a material line: those have no request) locked for the rest of the
// transaction, then its production request line.
struct LockedLine {
    // False also for a material line (id_stock_out 0), which the query skips.
    bool found = false;
    // The production request line the shipment line takes from.
    qint64 requestLine = 0;
    // so_state 1 means the goods have left.
    bool shipped = false;
    // The confirmation that toggleConfirmed flips; ship requires it.
    bool confirmed = false;
};

// Locks the shipment line, then its request line, so that every caller takes these two locks in
// the same order.
LockedLine lockShipmentLine(db::Connection& connection, qint64 line)
{
    LockedLine locked;
    Row row(connection,
            "select id_app_spec, so_state, accept::int as accept from stk_stocks.spec_out where "
            "id = ? and id_stock_out<>0 for update",
            {line});
    if (!row.found())
        return locked;
    locked.found = true;
    locked.requestLine = row.id("id_app_spec");
    locked.shipped = row.id("so_state") == 1;
    locked.confirmed = row.flag("accept");
    // The request line is locked second, after the shipment line, because its shipped counter and
    // state are changed later in the same transaction.
    execute(connection, "select id from mnf_app.app_spec where id = ? for update",
            {locked.requestLine});
    return locked;
}

// The stock rows that hold the line's reserve, locked by id.
void lockReserveRows(db::Connection& connection, qint64 line)
{
    // Ordering by id makes two transactions lock shared rows in the same order.
    execute(connection,
            "select id from stk_stocks.stock where id in (select id_stock_row from "
            "stk_stocks.spec_out_stock where id_spec_out = ?) order by id for update",
            {line});
}

}  // namespace

// Adds a shipment line of quantity q for a request line whose goods are accepted into stock, and
// reserves q over the free finished rows of the product in that colour.
qint64 addLine(db::Connection& connection, qint64 request, qint64 requestLine, double quantity)
{
    // NaN and infinity are refused before they reach SQL; zero and negative values are refused in
    // the query below.
    if (!std::isfinite(quantity))
        throw Refusal(kNotPositive);
    db::Transaction tx(connection);
    // The request row serialises two workstations adding the same product.
    if (!Row(connection, "select id from stk_stocks.stock_out where id = ? for update", {request})
             .found())
        throw Refusal(kRequestGone);
    // Only the request line is locked (for update of a). above is true when q exceeds done minus
    // shipped: with 10 done and 7 shipped, 3 passes and 3.5 is refused.
    Row line(connection,
             "select a.id_ii, a.id_ral, a.price::text as price, a.id_app_doc, "
             "coalesce(ad.id_jur_person, 0) as customer, (a.state in (3, 4) and a.accept_stock = "
             "2)::int as ready, (?::numeric > a.done - a.shipped)::int as above, (?::numeric <= "
             "0)::int as not_positive from mnf_app.app_spec a left join mnf_app.app_doc ad on "
             "ad.id = a.id_app_doc where a.id = ? for update of a",
             {quantity, quantity, requestLine});
    if (!line.found())
        throw Refusal(kLineGone);
    if (line.flag("not_positive"))
        throw Refusal(kNotPositive);
    if (!line.flag("ready"))
        throw Refusal(kNotReady);
    if (line.flag("above"))
        throw Refusal(kAboveDone);
    const qint64 product = line.id("id_ii");
    const qint64 colour = line.id("id_ral");
    // A product appears at most once per shipment document; the lock on the document row makes
    // this check hold against a second workstation.
    if (Row(connection,
            "select id from stk_stocks.spec_out where id_gds = ? and id_stock_out = ? limit 1",
            {product, request})
            .found())
        throw Refusal(kItemTwice);
    // The rows are locked by id before their free total is read, so the sum stays true up to the
    // reservation.
    execute(connection, QString::fromUtf8(kFinishedRows) + " order by s.id for update of s",
            {product, colour});
    // Rows reserved beyond their count add 0, and with no rows at all the sum is 0, so any
    // positive q is refused.
    Row covered(connection,
                QStringLiteral("select (?::numeric <= coalesce(sum(greatest(f.count - f.reserve, "
                               "0)), 0))::int as ok from (%1) f")
                    .arg(QString::fromUtf8(kFinishedRows)),
                {quantity, product, colour});
    if (!covered.flag("ok"))
        throw Refusal(kStockShort);

    // The line's id_stock receives the request's customer, 0 when the request has none.
    const qint64 id = Row(connection,
                          "INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, "
                          "id_app_spec, id_app_doc, id_stock) VALUES(?, ?, ?::numeric, "
                          "?::numeric, ?, ?, ?) returning id",
                          {product, request, quantity, line.text("price"), requestLine,
                           line.id("id_app_doc"), line.id("customer")})
                          .id("id");
    // The counter grows by q here, so a later addLine on the same request line sees less left to
    // ship.
    execute(connection,
            "UPDATE mnf_app.app_spec SET state=4, shipped = shipped + ?::numeric WHERE id = ?",
            {quantity, requestLine});
    // Each row up to its free quantity, by id, until the quantity is covered.
    execute(connection,
            QStringLiteral("with f as (select id, greatest(count - reserve, 0) as free from (%1) "
                           "r), o as (select id, least(free, ?::numeric - coalesce(sum(free) "
                           "over (order by id rows between unbounded preceding and 1 "
                           "preceding), 0)) as take from f), u as (update stk_stocks.stock s set "
                           "reserve = s.reserve + o.take from o where s.id = o.id and o.take > 0 "
                           "returning s.id, o.take) insert into stk_stocks.spec_out_stock("
                           "id_spec_out, id_stock_row, cnt) select ?, id, take from u")
                .arg(QString::fromUtf8(kFinishedRows)),
            {product, colour, quantity, id});
    // By here each row got at most its free quantity, by id: free 5, 0 and 4 against q = 7 reserve
    // 5, nothing and 2, each share recorded for the line.
    tx.commit();
    return id;
}

// Returns false when the line is gone, and refuses one that is shipped; otherwise it undoes
// everything addLine wrote.
bool deleteLine(db::Connection& connection, qint64 line)
{
    db::Transaction tx(connection);
    LockedLine locked = lockShipmentLine(connection, line);
    if (!locked.found)
        return false;
    if (locked.shipped)
        throw Refusal(kNotDeletable);
    lockReserveRows(connection, line);
    // Each row gives back the share recorded for this line, never dropping below 0.
    execute(connection,
            "update stk_stocks.stock s set reserve = greatest(s.reserve - l.cnt, 0) from "
            "stk_stocks.spec_out_stock l where l.id_spec_out = ? and s.id = l.id_stock_row",
            {line});
    execute(connection, "delete from stk_stocks.spec_out_stock where id_spec_out = ?", {line});
    // The counter is lowered before the line is deleted, because the update reads the line's
    // cnt_gds.
    execute(connection,
            "UPDATE mnf_app.app_spec a SET shipped=a.shipped-so.cnt_gds from stk_stocks.spec_out "
            "so WHERE so.id = ? and a.id=so.id_app_spec",
            {line});
    execute(connection, "delete from stk_stocks.spec_out where id = ?", {line});
    // The request line goes back to 3 only from 4, and only when no other shipment line takes from
    // it.
    execute(connection,
            "UPDATE mnf_app.app_spec SET state=3 WHERE id = ? and state=4 and not exists (select "
            "1 from stk_stocks.spec_out where id_app_spec = ? and id_stock_out<>0)",
            {locked.requestLine, locked.requestLine});
    tx.commit();
    return true;
}

// A single update with no separate lock; a shipped line or a material line changes nothing and
// gives false.
bool toggleConfirmed(db::Connection& connection, qint64 line)
{
    return execute(connection,
                   "UPDATE stk_stocks.spec_out SET accept=(not accept) where id = ? and "
                   "so_state=0 and id_stock_out<>0",
                   {line})
        > 0;
}

// Ships a confirmed shipment line: its recorded shares leave both count and reserve, and the line
// and its request line advance in state.
void ship(db::Connection& connection, qint64 line)
{
    db::Transaction tx(connection);
    LockedLine locked = lockShipmentLine(connection, line);
    // Unlike deleteLine, a line that is gone is refused here rather than reported as false.
    if (!locked.found)
        throw Refusal(kLineGone);
    if (locked.shipped)
        throw Refusal(kAlreadyShipped);
    if (!locked.confirmed)
        throw Refusal(kNotConfirmed);
    lockReserveRows(connection, line);
    // The reserve it holds covers the line and every row can give its part.
    Row covered(connection,
                "select (coalesce((select sum(l.cnt) from stk_stocks.spec_out_stock l where "
                "l.id_spec_out=so.id), 0) = so.cnt_gds and not exists (select 1 from "
                "stk_stocks.spec_out_stock l join stk_stocks.stock s on s.id = l.id_stock_row "
                "where l.id_spec_out=so.id and (s.count < l.cnt or s.reserve < l.cnt)))::int as "
                "ok from stk_stocks.spec_out so where so.id = ?",
                {line});
    // The shares must add up to cnt_gds, and no row may have less count or reserve than its share,
    // so neither goes below its share when it is subtracted.
    if (!covered.flag("ok"))
        throw Refusal(kStockShort);
    // Count and reserve drop together, so free stock (count minus reserve) stays the same for
    // other requests.
    execute(connection,
            "update stk_stocks.stock s set count = s.count - l.cnt, reserve = s.reserve - l.cnt "
            "from stk_stocks.spec_out_stock l where l.id_spec_out = ? and s.id = l.id_stock_row",
            {line});
    // Shipped, the goods are gone: the line holds nothing any more.
    execute(connection, "delete from stk_stocks.spec_out_stock where id_spec_out = ?", {line});
    // A shipped line can no longer be deleted or toggled.
    execute(connection, "UPDATE stk_stocks.spec_out SET so_state=1 where id = ?", {line});
    // All it produced is on requests and none of them waits to go out.
    execute(connection,
            "UPDATE mnf_app.app_spec SET state=5 WHERE id = ? and done-shipped <= 0 and not "
            "exists (select 1 from stk_stocks.spec_out where id_app_spec = ? and "
            "id_stock_out<>0 and so_state=0)",
            {locked.requestLine, locked.requestLine});
    // Stock, shares, line state and request line state are committed together.
    tx.commit();
}

}  // namespace shipments
