#include "Shipments.h"

#include <db/Command.h>
#include <db/Connection.h>
#include <db/FirstRow.h>
#include <db/Query.h>

#include <cmath>

namespace shipments {

namespace {

using db::execute;

Refusal refusal(const char* message)
{
    return Refusal(QString::fromUtf8(message));
}

using Row = db::FirstRow;

// The finished goods of a product in a colour: its rows in the finished-goods and blanks
// warehouses, whatever other rows of the item hold.
QString finishedRows(qint64 product, qint64 colour)
{
    return QStringLiteral("select s.id, s.count, s.reserve from stk_stocks.stock s join "
                          "cmn_department.department d on d.id = s.id_stock and d.\"type\" in "
                          "(0, 1) where s.id_ii=%1 and s.id_ral=%2")
        .arg(product)
        .arg(colour);
}

// A shipment line (not a material line: those have no request) locked for the rest of the
// transaction, then its production request line.
struct LockedLine {
    bool found = false;
    qint64 requestLine = 0;
    bool shipped = false;
    bool confirmed = false;
};

LockedLine lockShipmentLine(db::Connection& connection, qint64 line)
{
    LockedLine locked;
    Row row(connection, QStringLiteral("select id_app_spec, so_state, accept::int as accept from "
                                       "stk_stocks.spec_out where id=%1 and id_stock_out<>0 "
                                       "for update")
                            .arg(line));
    if (!row.found())
        return locked;
    locked.found = true;
    locked.requestLine = row.id("id_app_spec");
    locked.shipped = row.id("so_state") == 1;
    locked.confirmed = row.flag("accept");
    execute(connection, QStringLiteral("select id from mnf_app.app_spec where id=%1 for update")
                            .arg(locked.requestLine));
    return locked;
}

// The stock rows that hold the line's reserve, locked by id.
void lockReserveRows(db::Connection& connection, qint64 line)
{
    execute(connection, QStringLiteral("select id from stk_stocks.stock where id in (select "
                                       "id_stock_row from stk_stocks.spec_out_stock where "
                                       "id_spec_out=%1) order by id for update")
                            .arg(line));
}

} // namespace

qint64 addLine(db::Connection& connection, qint64 request, qint64 requestLine, double amount)
{
    if (!std::isfinite(amount))
        throw refusal(kNotPositive);
    const QString quantity = db::numeric(amount);
    db::Transaction tx(connection);
    // The request row serialises two workstations adding the same product.
    if (!Row(connection, QStringLiteral("select id from stk_stocks.stock_out where id=%1 for "
                                        "update")
                             .arg(request))
             .found())
        throw refusal(kRequestGone);
    Row line(connection,
             QStringLiteral("select a.id_ii, a.id_ral, a.price, a.id_app_doc, coalesce("
                            "ad.id_jur_person, 0) as customer, (a.state in (3, 4) and "
                            "a.accept_stock = 2)::int as ready, ((%1)::numeric > a.done - "
                            "a.shipped)::int as above, ((%1)::numeric <= 0)::int as "
                            "not_positive from mnf_app.app_spec a left join mnf_app.app_doc ad "
                            "on ad.id = a.id_app_doc where a.id=%2 for update of a")
                 .arg(quantity)
                 .arg(requestLine));
    if (!line.found())
        throw refusal(kLineGone);
    if (line.flag("not_positive"))
        throw refusal(kNotPositive);
    if (!line.flag("ready"))
        throw refusal(kNotReady);
    if (line.flag("above"))
        throw refusal(kAboveDone);
    const qint64 product = line.id("id_ii");
    const qint64 colour = line.id("id_ral");
    if (Row(connection, QStringLiteral("select id from stk_stocks.spec_out where id_gds=%1 and "
                                       "id_stock_out=%2 limit 1")
                            .arg(product)
                            .arg(request))
            .found())
        throw refusal(kItemTwice);
    execute(connection, finishedRows(product, colour) + QStringLiteral(" order by s.id for "
                                                                       "update of s"));
    Row covered(connection, QStringLiteral("select ((%1)::numeric <= coalesce(sum(greatest("
                                           "f.count - f.reserve, 0)), 0))::int as ok from (%2) f")
                                .arg(quantity, finishedRows(product, colour)));
    if (!covered.flag("ok"))
        throw refusal(kStockShort);

    Row inserted(connection,
                 QStringLiteral("INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, "
                                "price, id_app_spec, id_app_doc, id_stock)VALUES(%1, %2, %3, %4, "
                                "%5, %6, %7) returning id")
                     .arg(QString::number(product), QString::number(request), quantity,
                          line.literal("price"), QString::number(requestLine),
                          line.literal("id_app_doc"), line.literal("customer")));
    const qint64 id = inserted.id("id");
    execute(connection, QStringLiteral("UPDATE mnf_app.app_spec SET state=4, shipped=shipped+%1 "
                                       "WHERE id=%2")
                            .arg(quantity, QString::number(requestLine)));
    // Each row up to its free quantity, by id, until the quantity is covered.
    execute(connection,
            QStringLiteral("with f as (select id, greatest(count - reserve, 0) as free from "
                           "(%1) r), o as (select id, least(free, (%2)::numeric - coalesce(sum("
                           "free) over (order by id rows between unbounded preceding and 1 "
                           "preceding), 0)) as take from f), u as (update stk_stocks.stock s set "
                           "reserve = s.reserve + o.take from o where s.id = o.id and o.take > 0 "
                           "returning s.id, o.take) insert into stk_stocks.spec_out_stock("
                           "id_spec_out, id_stock_row, cnt) select %3, id, take from u")
                .arg(finishedRows(product, colour), quantity, QString::number(id)));
    tx.commit();
    return id;
}

bool deleteLine(db::Connection& connection, qint64 line)
{
    db::Transaction tx(connection);
    LockedLine locked = lockShipmentLine(connection, line);
    if (!locked.found)
        return false;
    if (locked.shipped)
        throw refusal(kNotDeletable);
    lockReserveRows(connection, line);
    execute(connection, QStringLiteral("update stk_stocks.stock s set reserve = greatest("
                                       "s.reserve - l.cnt, 0) from stk_stocks.spec_out_stock l "
                                       "where l.id_spec_out=%1 and s.id = l.id_stock_row")
                            .arg(line));
    execute(connection,
            QStringLiteral("delete from stk_stocks.spec_out_stock where id_spec_out=%1").arg(line));
    execute(connection,
            QStringLiteral("UPDATE mnf_app.app_spec a SET shipped=a.shipped-so.cnt_gds from "
                           "stk_stocks.spec_out so WHERE so.id=%1 and a.id=so.id_app_spec")
                .arg(line));
    execute(connection, QStringLiteral("delete from stk_stocks.spec_out where id=%1").arg(line));
    execute(connection, QStringLiteral("UPDATE mnf_app.app_spec SET state=3 WHERE id=%1 and "
                                       "state=4 and not exists (select 1 from "
                                       "stk_stocks.spec_out where id_app_spec=%1 and "
                                       "id_stock_out<>0)")
                            .arg(locked.requestLine));
    tx.commit();
    return true;
}

bool toggleConfirmed(db::Connection& connection, qint64 line)
{
    return execute(connection, QStringLiteral("UPDATE stk_stocks.spec_out SET accept=(not accept) "
                                              "where id=%1 and so_state=0 and id_stock_out<>0")
                                   .arg(line))
        > 0;
}

void ship(db::Connection& connection, qint64 line)
{
    db::Transaction tx(connection);
    LockedLine locked = lockShipmentLine(connection, line);
    if (!locked.found)
        throw refusal(kLineGone);
    if (locked.shipped)
        throw refusal(kAlreadyShipped);
    if (!locked.confirmed)
        throw refusal(kNotConfirmed);
    lockReserveRows(connection, line);
    // The reserve it holds covers the line and every row can give its part.
    Row covered(connection,
                QStringLiteral("select (coalesce((select sum(l.cnt) from "
                               "stk_stocks.spec_out_stock l where l.id_spec_out=so.id), 0) = "
                               "so.cnt_gds and not exists (select 1 from stk_stocks.spec_out_stock "
                               "l join stk_stocks.stock s on s.id = l.id_stock_row where "
                               "l.id_spec_out=so.id and (s.count < l.cnt or s.reserve < "
                               "l.cnt)))::int as ok from stk_stocks.spec_out so where so.id=%1")
                    .arg(line));
    if (!covered.flag("ok"))
        throw refusal(kStockShort);
    execute(connection, QStringLiteral("update stk_stocks.stock s set count = s.count - l.cnt, "
                                       "reserve = s.reserve - l.cnt from "
                                       "stk_stocks.spec_out_stock l where l.id_spec_out=%1 and "
                                       "s.id = l.id_stock_row")
                            .arg(line));
    // Shipped, the goods are gone: the line holds nothing any more.
    execute(connection,
            QStringLiteral("delete from stk_stocks.spec_out_stock where id_spec_out=%1").arg(line));
    execute(connection,
            QStringLiteral("UPDATE stk_stocks.spec_out SET so_state=1 where id=%1").arg(line));
    // All it produced is on requests and none of them waits to go out.
    execute(connection, QStringLiteral("UPDATE mnf_app.app_spec SET state=5 WHERE id=%1 and "
                                       "done-shipped <= 0 and not exists (select 1 from "
                                       "stk_stocks.spec_out where id_app_spec=%1 and "
                                       "id_stock_out<>0 and so_state=0)")
                            .arg(locked.requestLine));
    tx.commit();
}

} // namespace shipments
