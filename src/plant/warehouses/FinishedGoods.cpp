/*
 * Moves finished request lines into stock. mark, unmark and flipMarks switch accept_stock between
 * 0 and 1 and set or clear the labour. receive turns each marked line into a receipt line, adds
 * its quantity to the warehouse row and recomputes three running-average unit costs over every row
 * of that product and colour. Locks go order, then request lines by id, then items through
 * stockrows::holdItems, then stock rows by id, so concurrent receipts wait instead of counting
 * twice.
 */
#include "FinishedGoods.h"

#include "StockRows.h"

#include <QStringList>
#include <cmath>
#include <db/Connection.h>
#include <db/FirstRow.h>

namespace finished {

const char* const kAlreadyReceived =
    "Строка «%1» заявки № %2 уже принята на склад другим пользователем. Список обновлён, "
    "ничего не записано.";
const char* const kNoCost =
    "Себестоимость «%1» нельзя рассчитать: количество строки и остаток на складах в сумме "
    "равны нулю. Ничего не записано.";
const char* const kOrderGone = "Приходный ордер не найден: его удалили. Ничего не записано.";
const char* const kOrderReceived =
    "Приходный ордер уже принят другим пользователем. Список обновлён, ничего не записано.";

namespace {

using Row = db::FirstRow;

using db::execute;

// The ids as an array value, bound to "?::bigint[]".
QString idArray(const QList<qint64>& ids)
{
    // Joined as a text array literal: ids 5 and 9 become "{5,9}".
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return QLatin1Char('{') + texts.join(',') + QLatin1Char('}');
}

// To 4 decimal places, halves to the even digit: the precision the costs are kept in.
double r4(double x)
{
    // nearbyint follows the current rounding mode, by default to nearest with halves to even; e.g.
    // 1.23456 → 12345.6 → 12346 → 1.2346.
    return std::nearbyint(x * 10000.0) / 10000.0;
}

}  // namespace

void mark(db::Connection& connection, const QList<qint64>& lineIds)
{
    // An empty choice opens no transaction and writes nothing.
    if (lineIds.isEmpty())
        return;
    // Only lines still at accept_stock 0 change, so a line marked or received elsewhere keeps its
    // labour. E.g. work records 3 × 100 and 2 × 50 give job_price 400, and none give 0.
    db::Transaction tx(connection);
    // The labour is the pay of the line's work records as the database holds them now.
    execute(connection,
            "UPDATE mnf_app.app_spec as2 SET accept_stock=1, job_price=coalesce((select "
            "sum(s.cena*s.kol_vo) from accounts_dep.smena s where s.i_id=as2.id_ii and "
            "s.id_doc_item=as2.id), 0) where as2.id = any(?::bigint[]) and as2.accept_stock=0",
            {idArray(lineIds)});
    tx.commit();
}

void unmark(db::Connection& connection, const QList<qint64>& lineIds)
{
    if (lineIds.isEmpty())
        return;
    db::Transaction tx(connection);
    // Only marked lines (1) go back to 0 with their labour cleared; received lines (2) are not
    // touched.
    execute(connection,
            "UPDATE mnf_app.app_spec SET accept_stock=0, job_price=0 where id = "
            "any(?::bigint[]) and accept_stock=1",
            {idArray(lineIds)});
    tx.commit();
}

void flipMarks(db::Connection& connection, const QList<qint64>& shownUnmarked,
               const QList<qint64>& shownMarked)
{
    // mark and unmark run inside this transaction, marks first; either list may be empty.
    db::Transaction tx(connection);
    mark(connection, shownUnmarked);
    unmark(connection, shownMarked);
    tx.commit();
}

int receive(db::Connection& connection, qint64 orderId, const QList<qint64>& lineIds)
{
    db::Transaction tx(connection);
    // The order is held whole: a second storekeeper saving into it waits here and then
    // finds it received.
    Row order(connection, "select id_department from stk_stocks.stock_in where id = ? for update",
              {orderId});
    if (!order.found())
        throw Refusal(kOrderGone);
    // Counted once the order is held, so the lines of the one who held it are seen.
    Row lines(connection, "select count(*) as n from stk_stocks.spec_in where id_stock_in = ?",
              {orderId});
    // Any existing line in the order means it was already saved into, so the whole receipt is
    // refused.
    if (lines.id("n") != 0)
        throw Refusal(kOrderReceived);
    // Checked after the order checks, so an empty choice still refuses a gone or received order.
    if (lineIds.isEmpty())
        return 0;
    const qint64 warehouse = order.id("id_department");
    const QString chosen = idArray(lineIds);

    // The lines first, by id: a second workstation receiving the same line waits here and
    // then finds it received.
    execute(connection,
            "select id from mnf_app.app_spec where id = any(?::bigint[]) order by id for update",
            {chosen});
    // One received line among the chosen refuses the whole receipt; the lowest-id one is named.
    Row received(connection,
                 "select ii.marka, as2.id_app_doc from mnf_app.app_spec as2 join "
                 "cmn_inventory_items.inventory_items ii on ii.id=as2.id_ii where as2.id = "
                 "any(?::bigint[]) and as2.accept_stock=2 order by as2.id limit 1",
                 {chosen});
    if (received.found())
        throw Refusal(QString::fromUtf8(kAlreadyReceived)
                          .arg(received.text("marka").trimmed(), received.text("id_app_doc")));
    // The products' rows in their colours next, by id; the products themselves are held so
    // that nobody else makes a missing row meanwhile.
    Row products(connection,
                 "select string_agg(distinct id_ii::text, ',') as ids from mnf_app.app_spec "
                 "where id = any(?::bigint[])",
                 {chosen});
    // The distinct product ids, e.g. "12,40", are held before any stock row is locked, the order
    // the other stock actions use.
    stockrows::holdItems(connection, products.text("ids"));
    // Every stock row of each product and colour in any warehouse is locked, since all of them are
    // summed for the average and rewritten with the new costs.
    execute(connection,
            "select s.id from stk_stocks.stock s where (s.id_ii, s.id_ral) in (select id_ii, "
            "id_ral from mnf_app.app_spec where id = any(?::bigint[])) order by s.id for update "
            "of s",
            {chosen});

    int count = 0;
    for (qint64 lineId : lineIds) {
        Row line(connection,
                 "select as2.id_ii, as2.id_ral, ii.marka, as2.done::text as d, "
                 "as2.job_price::text as l, as2.gds_price::text as m, (as2.job_price + "
                 "as2.gds_price)::text as t from mnf_app.app_spec as2 join "
                 "cmn_inventory_items.inventory_items ii on ii.id=as2.id_ii where as2.id = ? and "
                 "as2.accept_stock=1 and as2.state>2 and as2.done>0",
                 {lineId});
        if (!line.found())
            continue;  // the mark was taken off meanwhile
        const qint64 product = line.id("id_ii");
        const qint64 colour = line.id("id_ral");

        // What the product in this colour holds now, over every warehouse; where the rows'
        // costs differ, their count-weighted average.
        Row held(connection,
                 "select coalesce(sum(count), 0)::text as q, coalesce(sum(count*coalesce(price, "
                 "0)), 0)::text as p, coalesce(sum(count*coalesce(job_price, 0)), 0)::text as j, "
                 "coalesce(sum(count*coalesce(gds_price, 0)), 0)::text as g from stk_stocks.stock "
                 "where id_ii = ? and id_ral = ?",
                 {product, colour});
        // Quantities are rounded to 4 places before they enter the sums. A zero total would divide
        // by zero below, so it refuses, and the lines written earlier in this loop are never
        // committed.
        const double sQ = r4(held.number("q"));
        const double d = r4(line.number("d"));
        if (sQ + d == 0)
            throw Refusal(QString::fromUtf8(kNoCost).arg(line.text("marka").trimmed()));
        // The held average unit cost times the held quantity, plus the line's total cost, over the
        // new quantity. E.g. 10 held at 100 and 5 made costing 800 give (1000 + 800) / 15 = 120.
        // With nothing held, sPrice is 0 and the cost is the line total over its quantity.
        auto unitCost = [&](const char* heldValue, const char* lineTotal) {
            double sPrice = sQ == 0 ? 0 : r4(held.number(heldValue) / held.number("q"));
            return r4((sPrice * sQ + r4(line.number(lineTotal))) / (sQ + d));
        };
        // P comes from the sum of job_price and gds_price, J from job_price, G from gds_price,
        // each against the matching held sum.
        const double P = unitCost("p", "t");
        const double J = unitCost("j", "l");
        const double G = unitCost("g", "m");
        const QString done = line.text("d");

        // Quantity and total go in as the database's own text, so they are stored exactly rather
        // than through a double. The receipt line's price is the line total, not P.
        execute(connection,
                "INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price, "
                "id_app_spec, accept) VALUES(?, ?, 4, ?::numeric, ?::numeric, ?, true)",
                {product, orderId, done, line.text("t"), lineId});
        Row row(connection,
                "select min(id) as id from stk_stocks.stock where id_stock = ? and id_ii = ? and "
                "id_ral = ?",
                {warehouse, product, colour});
        // min(id) over no rows is taken as 0, meaning this warehouse has no row yet; a new row
        // starts with the new unit costs.
        if (row.id("id") != 0)
            execute(connection,
                    "UPDATE stk_stocks.stock SET count = count + ?::numeric WHERE id = ?",
                    {done, row.id("id")});
        else
            execute(connection,
                    "INSERT INTO stk_stocks.stock (id_stock, id_ii, id_ral, count, price, "
                    "job_price, gds_price) VALUES(?, ?, ?, ?::numeric, ?::numeric, ?::numeric, "
                    "?::numeric)",
                    {warehouse, product, colour, done, P, J, G});
        // The new costs go into every warehouse's row of this product and colour, the new one
        // included.
        execute(connection,
                "UPDATE stk_stocks.stock SET price = ?::numeric, job_price = ?::numeric, "
                "gds_price = ?::numeric WHERE id_ii = ? AND id_ral = ?",
                {P, J, G, product, colour});
        execute(connection,
                "UPDATE cmn_inventory_items.inventory_items set cost_price = ?::numeric WHERE id "
                "= ?",
                {P, product});
        // State 2 keeps the line out of mark, unmark and any later receive.
        execute(connection,
                "UPDATE mnf_app.app_spec SET accept_stock=2, id_stock_in = ? where id = ?",
                {orderId, lineId});
        execute(connection, "UPDATE accounts_dep.smena SET ok='ok' where id_doc_item = ?",
                {lineId});
        ++count;
    }
    tx.commit();
    return count;
}

}  // namespace finished
