#include "StockReservations.h"

#include <db/FirstRow.h>

namespace reservations {

namespace {

// A decimal text of the database, bound as the numeric it is.
QVariant amountOf(const QString& decimalText)
{
    return decimalText.isEmpty() ? QStringLiteral("0") : decimalText;
}

// The stock rows `rows` selects (a select of stock row ids with the given values), locked in
// id order. Reached by their ids: joined to a select of rows written since the statistics
// were gathered, the planner may walk the stock table's whole key to meet them.
void lockRows(db::Connection& connection, const QString& rows, const std::vector<QVariant>& values)
{
    db::execute(connection,
                QStringLiteral("select id from stk_stocks.stock where id = any(array(%1)) order "
                               "by id for update")
                    .arg(rows),
                values);
}

// The uses of the records `records` selects (a select of work record ids with the given
// values) go back to their rows and to the reservations they came from.
void giveBack(db::Connection& connection, const QString& records,
              const std::vector<QVariant>& values)
{
    const QString uses =
        QStringLiteral("accounts_dep.smena_use u where u.id_smena in (%1)").arg(records);
    // The rows of the line's material before those of its paint, each by id: the order in
    // which taking a line into work and recording work lock them. By id alone, a paint row
    // below a material row would be taken first, and a workstation holding the material and
    // waiting for the paint would wait for this one in a circle. What goes back to each row is
    // read from the uses and each row then written by its key; each use reaches its issue line
    // by the line's key too. Joined, the planner may walk a whole key (of the stock rows, of
    // the issue lines) to meet rows written since the statistics were gathered.
    db::Query back(&connection);
    back.setSQL(QStringLiteral("select id_stock_row, sum(cnt)::text as cnt, bool_or(paint) as "
                               "paint from (select u.id_stock_row, u.cnt, exists (select 1 from "
                               "stk_stocks.spec_out so join mnf_app.app_spec a on a.id = "
                               "so.id_app_spec where so.id = u.id_spec_out and a.id_ral <> 0 and "
                               "so.id_gds = a.id_ral) as paint from accounts_dep.smena_use u "
                               "where u.id_smena in (%1)) used group by id_stock_row order by "
                               "paint, id_stock_row")
                    .arg(records));
    back.setBoundValues(values);
    back.Open();
    std::vector<std::pair<qint64, QString>> rows;
    for (back.First(); !back.Eof(); back.Next())
        rows.emplace_back(back["id_stock_row"].asInteger(), back["cnt"].asString());
    back.Close();
    for (const auto& [row, amount] : rows)
        db::execute(connection,
                    "update stk_stocks.stock set count = count + ?::numeric, reserve = reserve + "
                    "?::numeric where id = ?",
                    {amount, amount, row});
    db::execute(connection,
                QStringLiteral("insert into stk_stocks.spec_out_stock(id_spec_out, id_stock_row, "
                               "cnt) select id_spec_out, id_stock_row, sum(cnt) from %1 group by "
                               "id_spec_out, id_stock_row on conflict (id_spec_out, "
                               "id_stock_row) do update set cnt = stk_stocks.spec_out_stock.cnt "
                               "+ excluded.cnt")
                    .arg(uses),
                values);
    db::execute(connection, QStringLiteral("delete from %1").arg(uses), values);
}

}  // namespace

QString freeStock(db::Connection& connection, qint64 item, qint64 warehouse)
{
    return db::FirstRow(connection,
                        "select coalesce(sum(greatest(count - reserve, 0)), 0)::text as free "
                        "from stk_stocks.stock where id_ii = ? and (?::bigint < 0 or id_stock = "
                        "?)",
                        {item, warehouse, warehouse})
        .text("free");
}

qint64 warehouseHolding(db::Connection& connection, qint64 item, const QString& amount)
{
    db::FirstRow holding(connection,
                         "select id_stock from stk_stocks.stock where id_ii = ? group by "
                         "id_stock having sum(greatest(count - reserve, 0)) >= ?::numeric "
                         "order by sum(greatest(count - reserve, 0)) desc, id_stock limit 1",
                         {item, amountOf(amount)});
    return holding.found() ? holding.id("id_stock") : 0;
}

void lockItemStock(db::Connection& connection, qint64 item, qint64 warehouse)
{
    lockRows(connection,
             "select id from stk_stocks.stock where id_ii = ? and (?::bigint < 0 or id_stock = ?)",
             {item, warehouse, warehouse});
}

QString reserve(db::Connection& connection, qint64 issueLine, qint64 item, qint64 warehouse,
                const QString& amount)
{
    lockItemStock(connection, item, warehouse);
    // Each row takes what is still missing after the rows before it, up to its free quantity.
    return db::FirstRow(
               connection,
               "with f as (select id, greatest(count - reserve, 0) as free from stk_stocks.stock "
               "where id_ii = ? and id_stock = ?), o as (select id, least(free, ?::numeric - "
               "coalesce(sum(free) over (order by free desc, id rows between unbounded "
               "preceding and 1 preceding), 0)) as take from f), u as (update stk_stocks.stock "
               "s set reserve = s.reserve + o.take from o where s.id = o.id and o.take > 0 "
               "returning s.id, o.take), r as (insert into stk_stocks.spec_out_stock("
               "id_spec_out, id_stock_row, cnt) select ?, id, take from u on conflict "
               "(id_spec_out, id_stock_row) do update set cnt = stk_stocks.spec_out_stock.cnt + "
               "excluded.cnt) select coalesce(sum(take), 0)::text as taken from u",
               {item, warehouse, amountOf(amount), issueLine})
        .text("taken");
}

QString reserved(db::Connection& connection, qint64 issueLine)
{
    return db::FirstRow(connection,
                        "select coalesce(sum(cnt), 0)::text as held from "
                        "stk_stocks.spec_out_stock where id_spec_out = ?",
                        {issueLine})
        .text("held");
}

void release(db::Connection& connection, qint64 issueLine)
{
    lockRows(connection, "select id_stock_row from stk_stocks.spec_out_stock where id_spec_out = ?",
             {issueLine});
    db::execute(connection,
                "update stk_stocks.stock s set reserve = s.reserve - r.cnt from "
                "stk_stocks.spec_out_stock r where r.id_spec_out = ? and s.id = r.id_stock_row",
                {issueLine});
    db::execute(connection, "delete from stk_stocks.spec_out_stock where id_spec_out = ?",
                {issueLine});
}

bool moveTo(db::Connection& connection, qint64 issueLine, qint64 item, qint64 warehouse)
{
    // Both sets of rows in one id order: the rows it leaves and the rows it goes to.
    lockRows(connection,
             "select id_stock_row from stk_stocks.spec_out_stock where id_spec_out = ? union "
             "select id from stk_stocks.stock where id_ii = ? and id_stock = ?",
             {issueLine, item, warehouse});
    const QString amount = reserved(connection, issueLine);
    // What the warehouse holds free once this line's own reserve there is counted as free.
    db::FirstRow fits(connection,
                      "select (?::numeric <= coalesce(sum(greatest(s.count - s.reserve, 0) + "
                      "coalesce((select sum(r.cnt) from stk_stocks.spec_out_stock r where "
                      "r.id_spec_out = ? and r.id_stock_row = s.id), 0)), 0))::int as ok from "
                      "stk_stocks.stock s where s.id_ii = ? and s.id_stock = ?",
                      {amountOf(amount), issueLine, item, warehouse});
    if (!fits.flag("ok"))
        return false;
    release(connection, issueLine);
    reserve(connection, issueLine, item, warehouse, amount);
    return true;
}

bool use(db::Connection& connection, qint64 issueLine, qint64 workRecord, const QString& share)
{
    lockRows(connection, "select id_stock_row from stk_stocks.spec_out_stock where id_spec_out = ?",
             {issueLine});
    // The rows in id order give what is still missing after the rows before them.
    db::execute(connection,
                "insert into accounts_dep.smena_use(id_smena, id_spec_out, id_stock_row, cnt) "
                "select ?, id_spec_out, id_stock_row, take from (select id_spec_out, "
                "id_stock_row, least(cnt, ?::numeric - coalesce(sum(cnt) over (order by "
                "id_stock_row rows between unbounded preceding and 1 preceding), 0)) as take "
                "from stk_stocks.spec_out_stock where id_spec_out = ?) t where take > 0",
                {workRecord, amountOf(share), issueLine});
    const QString taken = QStringLiteral("(select id_stock_row, cnt from accounts_dep.smena_use "
                                         "where id_smena = ? and id_spec_out = ?)");
    // The stock rows of the uses just written, by id (see lockRows).
    const QString takenRows = QStringLiteral("s.id = any(array(select id_stock_row from "
                                             "accounts_dep.smena_use where id_smena = ? and "
                                             "id_spec_out = ?))");
    if (db::FirstRow(connection,
                     QStringLiteral("select 1 from %1 u join stk_stocks.stock s on s.id = "
                                    "u.id_stock_row where %2 and (s.count < u.cnt or s.reserve < "
                                    "u.cnt)")
                         .arg(taken, takenRows),
                     {workRecord, issueLine, workRecord, issueLine})
            .found())
        return false;
    db::execute(connection,
                QStringLiteral("update stk_stocks.stock s set count = s.count - u.cnt, reserve = "
                               "s.reserve - u.cnt from %1 u where s.id = u.id_stock_row and %2")
                    .arg(taken, takenRows),
                {workRecord, issueLine, workRecord, issueLine});
    db::execute(connection,
                QStringLiteral("delete from stk_stocks.spec_out_stock r using %1 u where "
                               "r.id_spec_out = ? and r.id_stock_row = u.id_stock_row and r.cnt "
                               "= u.cnt")
                    .arg(taken),
                {workRecord, issueLine, issueLine});
    db::execute(connection,
                QStringLiteral("update stk_stocks.spec_out_stock r set cnt = r.cnt - u.cnt from "
                               "%1 u where r.id_spec_out = ? and r.id_stock_row = u.id_stock_row")
                    .arg(taken),
                {workRecord, issueLine, issueLine});
    return true;
}

void giveBackUsesOfRecord(db::Connection& connection, qint64 workRecord)
{
    giveBack(connection, QStringLiteral("?::integer"), {workRecord});
}

void giveBackUsesOfLine(db::Connection& connection, qint64 requestLine)
{
    giveBack(connection,
             QStringLiteral("select s.id from accounts_dep.smena s where s.id_doc_item = ?"),
             {requestLine});
}

}  // namespace reservations
