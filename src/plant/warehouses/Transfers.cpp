/*
 * Moves a quantity from one stock row to another warehouse's row of the same item and colour
 * within one transaction, making the receiving row when it is missing. transfer reads the source's
 * item without a lock only to hold it through stockrows::holdItems. It then locks the source and
 * receiving rows by id and reads the source again before checking the warehouse and the free
 * quantity.
 */
#include "Transfers.h"

#include "StockRows.h"

#include <db/Connection.h>
#include <db/FirstRow.h>

#include <cmath>

namespace transfers {

const char* const kNotEnough = "Недостаточно ресурсов для передачи!";
const char* const kNoWarehouse = "Выберите склад прихода!";
const char* const kSameWarehouse = "Склад прихода должен отличаться от склада списания!";
const char* const kRowGone = "Строка склада не найдена: её удалили. Ничего не записано.";

namespace {

using Row = db::FirstRow;

using db::execute;

}  // namespace

bool transfer(db::Connection& connection, qint64 sourceRowId, qint64 warehouse, double amount)
{
    // Zero, negative, NaN and infinite amounts return false before any transaction opens; NaN
    // fails amount > 0.
    if (!(amount > 0) || !std::isfinite(amount))
        return false;
    db::Transaction tx(connection);
    Row item(connection, "select id_ii from stk_stocks.stock where id = ?", {sourceRowId});
    if (!item.found())
        throw Refusal(kRowGone);
    Row target(connection,
               "select count(*) as n from cmn_department.department where id = ? and type >= 0",
               {warehouse});
    // Only a department with a positive id and type >= 0 counts as a warehouse to receive into.
    if (warehouse <= 0 || target.id("n") == 0)
        throw Refusal(kNoWarehouse);
    stockrows::holdItems(connection, QString::number(item.id("id_ii")));
    // The source and the receiving row of the same item and colour, by id.
    execute(connection,
            "select t.id from stk_stocks.stock t, stk_stocks.stock s where s.id = ? and (t.id = "
            "s.id or (t.id_stock = ? and t.id_ii = s.id_ii and t.id_ral = s.id_ral)) order by "
            "t.id for update of t",
            {sourceRowId, warehouse});
    // Read again once locked: the row may have been deleted or changed since the first read.
    Row source(connection,
               "select id_stock, id_ii, id_ral, (count-reserve)::text as free from "
               "stk_stocks.stock where id = ?",
               {sourceRowId});
    if (!source.found())
        throw Refusal(kRowGone);
    if (source.id("id_stock") == warehouse)
        throw Refusal(kSameWarehouse);
    // Compared in the database's numeric, counting only the unreserved part: count 10 with reserve
    // 3 allows up to 7.
    Row enough(connection,
               "select (?::numeric <= count-reserve)::int as ok from stk_stocks.stock where id = ?",
               {amount, sourceRowId});
    if (enough.id("ok") == 0)
        throw Refusal(kNotEnough);

    execute(connection, "UPDATE stk_stocks.stock SET count = count - ?::numeric WHERE id = ?",
            {amount, sourceRowId});
    Row row(connection,
            "select min(id) as id from stk_stocks.stock where id_stock = ? and id_ii = ? and "
            "id_ral = ?",
            {warehouse, source.id("id_ii"), source.id("id_ral")});
    // A new receiving row copies the source's costs and colour and starts with no reserve.
    if (row.id("id") != 0)
        execute(connection, "UPDATE stk_stocks.stock SET count = count + ?::numeric WHERE id = ?",
                {amount, row.id("id")});
    else
        execute(connection,
                "INSERT INTO stk_stocks.stock(id_stock, id_ii, count, price, reserve, gds_price, "
                "job_price, ral_price, id_ral) SELECT ?, id_ii, ?::numeric, price, 0, gds_price, "
                "job_price, ral_price, id_ral FROM stk_stocks.stock WHERE id = ?",
                {warehouse, amount, sourceRowId});
    tx.commit();
    return true;
}

}  // namespace transfers
