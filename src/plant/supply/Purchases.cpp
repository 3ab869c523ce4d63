#include "Purchases.h"

#include <db/Command.h>
#include <db/Connection.h>
#include <db/FirstRow.h>
#include <db/Query.h>

#include <cmath>

namespace purchases {

namespace {

using db::execute;

struct LockedLine {
    bool found = false;
    int state = 0;
    bool priced = false;
    bool belowNeed = false;
};

// The line locked for the rest of the transaction; `quantity`, a numeric literal when given,
// is compared with its need by the database, which reads the literal as it will write it.
LockedLine lockLine(db::Connection& connection, qint64 lineId,
                    const QString& quantity = QString())
{
    db::Query query(&connection);
    QString below = quantity.isEmpty() ? QStringLiteral("false")
                                       : QStringLiteral("(%1)::numeric < cnt_need").arg(quantity);
    query.setSQL(QStringLiteral("select state, (coalesce(gds_price, 0) <> 0)::int as priced, "
                                "(%1)::int as below from stk_purchase.purchase_spec "
                                "where id=%2 for update")
                     .arg(below, QString::number(lineId)));
    query.Open();
    LockedLine line;
    line.found = !query.IsEmpty();
    if (line.found) {
        line.state = int(query.FieldByName(QStringLiteral("state")).asInteger());
        line.priced = query.FieldByName(QStringLiteral("priced")).asInteger() != 0;
        line.belowNeed = query.FieldByName(QStringLiteral("below")).asInteger() != 0;
    }
    return line;
}

// A line that can still be priced and counted: present and not taken into an order.
void requireEditable(const LockedLine& line)
{
    if (!line.found)
        throw Refusal(QString::fromUtf8(kLineGone));
    if (line.state != 0 && line.state != 1)
        throw Refusal(QString::fromUtf8(kLineInStock));
}

} // namespace

qint64 addLine(db::Connection& connection, qint64 requestId, qint64 itemId, double quantity,
               double price)
{
    if (!std::isfinite(quantity) || quantity <= 0)
        throw Refusal(QString::fromUtf8(kZeroQuantity));
    if (!std::isfinite(price) || price <= 0)
        throw Refusal(QString::fromUtf8(kZeroPrice));
    db::Transaction tx(connection);
    // The request row serialises two workstations adding the same item.
    db::Query request(&connection);
    request.setSQL(QStringLiteral("select id from stk_purchase.purchase_doc where id=%1 "
                                  "for update")
                       .arg(requestId));
    request.Open();
    if (request.IsEmpty())
        throw Refusal(QString::fromUtf8(kRequestGone));
    db::Query count(&connection);
    count.setSQL(QStringLiteral("SELECT count(ps.*) as cnt FROM stk_purchase.purchase_spec ps "
                                "where ps.id_gds =%1 and ps.id_purchase_doc = %2")
                     .arg(QString::number(itemId), QString::number(requestId)));
    count.Open();
    if (count.FieldByName(QStringLiteral("cnt")).asInteger() >= 1)
        throw Refusal(QString::fromUtf8(kItemTwice));
    db::Query insert(&connection);
    insert.setSQL(QStringLiteral("INSERT INTO stk_purchase.purchase_spec(id_gds, cnt, "
                                 "id_purchase_doc, gds_price, cnt_need)VALUES(%1, %2, %3, %4, "
                                 "%2) returning id")
                      .arg(QString::number(itemId), db::numeric(quantity),
                           QString::number(requestId), db::numeric(price)));
    insert.Open();
    tx.commit();
    return insert.FieldByName(QStringLiteral("id")).asInteger();
}

bool toggleLine(db::Connection& connection, qint64 lineId, int shownState)
{
    db::Transaction tx(connection);
    LockedLine line = lockLine(connection, lineId);
    if (!line.found || line.state != shownState || (line.state != 0 && line.state != 1))
        return false;
    if (!line.priced)
        throw Refusal(QString::fromUtf8(kZeroPrice));
    execute(connection, QStringLiteral("UPDATE stk_purchase.purchase_spec SET state=%1 WHERE id=%2")
                            .arg(line.state == 0 ? 1 : 0)
                            .arg(lineId));
    tx.commit();
    return true;
}

bool deleteLine(db::Connection& connection, qint64 lineId)
{
    db::Transaction tx(connection);
    LockedLine line = lockLine(connection, lineId);
    if (!line.found || (line.state != 0 && line.state != 1))
        return false;
    if (line.state == 1)
        throw Refusal(QString::fromUtf8(kReleasedLine));
    execute(connection,
            QStringLiteral("delete from stk_purchase.purchase_spec where id=%1").arg(lineId));
    tx.commit();
    return true;
}

bool deleteRequest(db::Connection& connection, qint64 requestId)
{
    db::Transaction tx(connection);
    // The request, then its lines by id: a line being taken into a receipt order meanwhile
    // is waited for and then seen in stock.
    db::Query request(&connection);
    request.setSQL(QStringLiteral("select id from stk_purchase.purchase_doc where id=%1 "
                                  "for update")
                       .arg(requestId));
    request.Open();
    if (request.IsEmpty())
        return false;
    db::Query fixed(&connection);
    fixed.setSQL(QStringLiteral("select count(*) filter (where state<>0) as n from (select "
                                "state from stk_purchase.purchase_spec where id_purchase_doc=%1 "
                                "order by id for update) l")
                     .arg(requestId));
    fixed.Open();
    if (fixed.FieldByName(QStringLiteral("n")).asInteger() != 0)
        throw Refusal(QString::fromUtf8(kRequestWithReleasedLines));
    execute(connection,
            QStringLiteral("delete from stk_purchase.purchase_doc where id=%1").arg(requestId));
    tx.commit();
    return true;
}

void setPrice(db::Connection& connection, qint64 lineId, double price)
{
    if (!std::isfinite(price) || price <= 0)
        throw Refusal(QString::fromUtf8(kZeroPrice));
    db::Transaction tx(connection);
    requireEditable(lockLine(connection, lineId));
    execute(connection, QStringLiteral("UPDATE stk_purchase.purchase_spec SET gds_price=%1 "
                                       "where id=%2")
                            .arg(db::numeric(price), QString::number(lineId)));
    tx.commit();
}

void setQuantity(db::Connection& connection, qint64 lineId, double quantity)
{
    if (!std::isfinite(quantity) || quantity <= 0)
        throw Refusal(QString::fromUtf8(kZeroQuantity));
    db::Transaction tx(connection);
    LockedLine line = lockLine(connection, lineId, db::numeric(quantity));
    requireEditable(line);
    if (line.belowNeed)
        throw Refusal(QString::fromUtf8(kBelowNeed));
    execute(connection,
            QStringLiteral("UPDATE stk_purchase.purchase_spec SET cnt=%1 where id=%2")
                .arg(db::numeric(quantity), QString::number(lineId)));
    tx.commit();
}

} // namespace purchases
