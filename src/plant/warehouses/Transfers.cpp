#include "Transfers.h"

#include "StockRows.h"

#include <db/Command.h>
#include <db/Connection.h>
#include <db/FirstRow.h>
#include <db/SqlText.h>

namespace transfers {

const char* const kNotEnough = "Недостаточно ресурсов для передачи!";
const char* const kNoWarehouse = "Выберите склад прихода!";
const char* const kSameWarehouse = "Склад прихода должен отличаться от склада списания!";
const char* const kRowGone = "Строка склада не найдена: её удалили. Ничего не записано.";

namespace {

using stockrows::Row;

using db::execute;

} // namespace

bool transfer(db::Connection& connection, qint64 sourceRowId, qint64 warehouse, double amount)
{
    if (!(amount > 0))
        return false;
    db::Transaction tx(connection);
    Row item(connection,
             QStringLiteral("select id_ii from stk_stocks.stock where id=%1").arg(sourceRowId));
    if (!item.found())
        throw Refusal(QString::fromUtf8(kRowGone));
    Row target(connection, QStringLiteral("select count(*) as n from cmn_department.department "
                                          "where id=%1 and type>=0")
                               .arg(warehouse));
    if (warehouse <= 0 || target.id("n") == 0)
        throw Refusal(QString::fromUtf8(kNoWarehouse));
    stockrows::holdItems(connection, QString::number(item.id("id_ii")));
    // The source and the receiving row of the same item and colour, by id.
    execute(connection, QStringLiteral("select t.id from stk_stocks.stock t, stk_stocks.stock s "
                                       "where s.id=%1 and (t.id=s.id or (t.id_stock=%2 and "
                                       "t.id_ii=s.id_ii and t.id_ral=s.id_ral)) order by t.id "
                                       "for update of t")
                            .arg(sourceRowId)
                            .arg(warehouse));
    Row source(connection, QStringLiteral("select id_stock, id_ii, id_ral, (count-reserve)::text "
                                          "as free from stk_stocks.stock where id=%1")
                               .arg(sourceRowId));
    if (!source.found())
        throw Refusal(QString::fromUtf8(kRowGone));
    if (source.id("id_stock") == warehouse)
        throw Refusal(QString::fromUtf8(kSameWarehouse));
    const QString a = db::literal(amount);
    Row enough(connection, QStringLiteral("select (%1 <= count-reserve)::int as ok from "
                                          "stk_stocks.stock where id=%2")
                               .arg(a)
                               .arg(sourceRowId));
    if (enough.id("ok") == 0)
        throw Refusal(QString::fromUtf8(kNotEnough));

    execute(connection, QStringLiteral("UPDATE stk_stocks.stock SET count=count-%1 WHERE id=%2")
                            .arg(a)
                            .arg(sourceRowId));
    Row row(connection, QStringLiteral("select min(id) as id from stk_stocks.stock where "
                                       "id_stock=%1 and id_ii=%2 and id_ral=%3")
                            .arg(warehouse)
                            .arg(source.id("id_ii"))
                            .arg(source.id("id_ral")));
    if (row.id("id") != 0)
        execute(connection, QStringLiteral("UPDATE stk_stocks.stock SET count=count+%1 WHERE "
                                           "id=%2")
                                .arg(a)
                                .arg(row.id("id")));
    else
        execute(connection, QStringLiteral("INSERT INTO stk_stocks.stock(id_stock, id_ii, count, "
                                           "price, reserve, gds_price, job_price, ral_price, "
                                           "id_ral) SELECT %1, id_ii, %2, price, 0, gds_price, "
                                           "job_price, ral_price, id_ral FROM stk_stocks.stock "
                                           "WHERE id=%3")
                                .arg(warehouse)
                                .arg(a)
                                .arg(sourceRowId));
    tx.commit();
    return true;
}

} // namespace transfers
