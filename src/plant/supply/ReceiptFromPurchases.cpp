#include "ReceiptFromPurchases.h"

#include <algorithm>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Query.h>

namespace receipt_from_purchases {

QString Outcome::message() const
{
    if (skipped.isEmpty())
        return {};
    return QStringLiteral("Строки заявок уже взяты в другой приходный ордер или изменены, "
                          "они пропущены:\n")
        + skipped.join(QLatin1Char('\n'));
}

Outcome take(db::Connection& connection, qint64 orderId, QList<qint64> lineIds)
{
    std::sort(lineIds.begin(), lineIds.end());
    lineIds.erase(std::unique(lineIds.begin(), lineIds.end()), lineIds.end());
    Outcome outcome;
    if (lineIds.isEmpty())
        return outcome;
    db::Transaction tx(connection);
    db::Query order(&connection);
    order.setSQL(QStringLiteral("select id from stk_stocks.stock_in where id=%1 for share")
                     .arg(orderId));
    order.Open();
    if (order.IsEmpty())
        throw Refusal(QString::fromUtf8(kOrderGone));
    db::Command command(&connection);
    for (qint64 id : lineIds) {
        db::Query line(&connection);
        line.setSQL(QStringLiteral("select ps.state, ps.id_purchase_doc, trim(ii.marka) as marka "
                                   "from stk_purchase.purchase_spec ps left join "
                                   "cmn_inventory_items.inventory_items ii on ii.id = ps.id_gds "
                                   "where ps.id=%1 for update of ps")
                        .arg(id));
        line.Open();
        if (line.IsEmpty()) {
            outcome.skipped << QStringLiteral("строка заявки %1 удалена").arg(id);
            continue;
        }
        if (line.FieldByName(QStringLiteral("state")).asInteger() != 1) {
            outcome.skipped << QStringLiteral("%1 (заявка № %2)")
                                   .arg(line.FieldByName(QStringLiteral("marka")).asString(),
                                        line.FieldByName(QStringLiteral("id_purchase_doc"))
                                            .asString());
            continue;
        }
        // The values are copied inside the database, exactly as the locked line holds them.
        long long inserted = command.Execute(QStringLiteral(
                            "INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, "
                            "price, id_purchase_spec) select ps.id_gds, %1, ii.id_msm, ps.cnt, "
                            "ps.gds_price, ps.id from stk_purchase.purchase_spec ps join "
                            "cmn_inventory_items.inventory_items ii on ii.id = ps.id_gds "
                            "where ps.id=%2")
                            .arg(orderId)
                            .arg(id));
        if (inserted != 1) {
            outcome.skipped << QStringLiteral("строка заявки %1: её ТМЦ нет в справочнике").arg(id);
            continue;
        }
        command.Execute(
            QStringLiteral("UPDATE stk_purchase.purchase_spec SET state=2 WHERE id=%1").arg(id));
        ++outcome.taken;
    }
    tx.commit();
    return outcome;
}

} // namespace receipt_from_purchases
