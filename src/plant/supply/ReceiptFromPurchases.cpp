/*
 * Takes released purchase lines into a receipt order within one transaction. take sorts the ids
 * and locks the order for share. It then locks each line in turn, copies every line still in state
 * 1 and moves it to state 2. Any other line goes into Outcome::skipped, which message() turns into
 * one text.
 */
#include "ReceiptFromPurchases.h"

#include <algorithm>
#include <db/Connection.h>
#include <db/FirstRow.h>

namespace receipt_from_purchases {

QString Outcome::message() const
{
    // Nothing skipped gives an empty message; otherwise a header line, then one skipped entry per
    // line.
    if (skipped.isEmpty())
        return {};
    return QStringLiteral("Строки заявок уже взяты в другой приходный ордер или изменены, "
                          "они пропущены:\n")
        + skipped.join(QLatin1Char('\n'));
}

Outcome take(db::Connection& connection, qint64 orderId, QList<qint64> lineIds)
{
    // Ascending and without duplicates, so overlapping calls lock lines in the same order. A line
    // given twice, e.g. {7, 3, 7} → {3, 7}, is then not taken once and reported as skipped the
    // second time.
    std::sort(lineIds.begin(), lineIds.end());
    lineIds.erase(std::unique(lineIds.begin(), lineIds.end()), lineIds.end());
    Outcome outcome;
    if (lineIds.isEmpty())
        return outcome;
    db::Transaction tx(connection);
    // A shared lock keeps the order from being deleted, since deletion locks it for update, while
    // other workstations may still take lines into it.
    if (!db::FirstRow(connection, "select id from stk_stocks.stock_in where id = ? for share",
                      {orderId})
             .found())
        throw Refusal(kOrderGone);
    for (qint64 id : lineIds) {
        // The left join still finds a line whose item is missing; only the purchase line is
        // locked.
        const db::FirstRow line(connection,
                                "select ps.state, ps.id_purchase_doc, trim(ii.marka) as marka "
                                "from stk_purchase.purchase_spec ps left join "
                                "cmn_inventory_items.inventory_items ii on ii.id = ps.id_gds "
                                "where ps.id = ? for update of ps",
                                {id});
        if (!line.found()) {
            outcome.skipped << QStringLiteral("строка заявки %1 удалена").arg(id);
            continue;
        }
        if (line.id("state") != 1) {
            outcome.skipped << QStringLiteral("%1 (заявка № %2)")
                                   .arg(line.text("marka"), line.text("id_purchase_doc"));
            continue;
        }
        // The values are copied inside the database, exactly as the locked line holds them.
        const long long inserted = db::execute(
            connection,
            "INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price, "
            "id_purchase_spec) select ps.id_gds, ?, ii.id_msm, ps.cnt, ps.gds_price, ps.id from "
            "stk_purchase.purchase_spec ps join cmn_inventory_items.inventory_items ii on ii.id "
            "= ps.id_gds where ps.id = ?",
            {orderId, id});
        // The inner join copies no row when the item is missing; the line then stays released.
        if (inserted != 1) {
            outcome.skipped << QStringLiteral("строка заявки %1: её ТМЦ нет в справочнике").arg(id);
            continue;
        }
        db::execute(connection, "UPDATE stk_purchase.purchase_spec SET state=2 WHERE id = ?", {id});
        ++outcome.taken;
    }
    tx.commit();
    return outcome;
}

}  // namespace receipt_from_purchases
