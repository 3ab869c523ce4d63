/*
 * Edits the lines of purchase requests in stk_purchase. Each action locks the row it changes and
 * decides from the locked values: the request row when adding a line or deleting a request,
 * otherwise the line through lockLine. Two workstations editing one request therefore see each
 * other's result. A line is editable in states 0 and 1, which toggleLine flips between; a line in
 * another state is refused or left alone.
 */
#include "Purchases.h"

#include <db/Command.h>
#include <db/Connection.h>
#include <db/FirstRow.h>
#include <db/Query.h>

#include <cmath>
#include <optional>

namespace purchases {

namespace {

using db::execute;
using Row = db::FirstRow;

// Values of a line read under its row lock; all false or zero when the line is gone.
struct LockedLine {
    bool found = false;
    int state = 0;
    // gds_price is non-zero; toggleLine refuses to flip an unpriced line.
    bool priced = false;
    // Set only when a quantity was passed and it is below cnt_need.
    bool belowNeed = false;
};

// The line locked for the rest of the transaction; `quantity`, when given, is compared with
// its need by the database.
LockedLine lockLine(db::Connection& connection, qint64 lineId,
                    std::optional<double> quantity = std::nullopt)
{
    // Without a quantity both parameters are SQL null, so below is 0; the comparison is made in
    // numeric by the database, not in double.
    Row row(connection,
            "select state, (coalesce(gds_price, 0) <> 0)::int as priced, (?::numeric is not null "
            "and ?::numeric < cnt_need)::int as below from stk_purchase.purchase_spec where id = "
            "? for update",
            {quantity ? QVariant(*quantity) : QVariant(),
             quantity ? QVariant(*quantity) : QVariant(), lineId});
    LockedLine line;
    line.found = row.found();
    if (line.found) {
        line.state = int(row.id("state"));
        line.priced = row.flag("priced");
        line.belowNeed = row.flag("below");
    }
    return line;
}

// A line that can still be priced and counted: present and not taken into an order.
void requireEditable(const LockedLine& line)
{
    if (!line.found)
        throw Refusal(kLineGone);
    if (line.state != 0 && line.state != 1)
        throw Refusal(kLineInStock);
}

}  // namespace

qint64 addLine(db::Connection& connection, qint64 requestId, qint64 itemId, double quantity,
               double price)
{
    // Refused before the transaction opens; NaN and infinities fail isfinite.
    if (!std::isfinite(quantity) || quantity <= 0)
        throw Refusal(kZeroQuantity);
    if (!std::isfinite(price) || price <= 0)
        throw Refusal(kZeroPrice);
    db::Transaction tx(connection);
    // The request row serialises two workstations adding the same item.
    if (!Row(connection, "select id from stk_purchase.purchase_doc where id = ? for update",
             {requestId})
             .found())
        throw Refusal(kRequestGone);
    // Checked while holding the request lock, so a second add of the same item waits and then
    // finds the first.
    if (Row(connection,
            "select id from stk_purchase.purchase_spec where id_gds = ? and id_purchase_doc = ? "
            "limit 1",
            {itemId, requestId})
            .found())
        throw Refusal(kItemTwice);
    // cnt_need starts equal to cnt and is the floor setQuantity keeps cnt at or above.
    const qint64 line = Row(connection,
                            "INSERT INTO stk_purchase.purchase_spec(id_gds, cnt, id_purchase_doc, "
                            "gds_price, cnt_need) VALUES(?, ?::numeric, ?, ?::numeric, "
                            "?::numeric) returning id",
                            {itemId, quantity, requestId, price, quantity})
                            .id("id");
    tx.commit();
    return line;
}

bool toggleLine(db::Connection& connection, qint64 lineId, int shownState)
{
    db::Transaction tx(connection);
    LockedLine line = lockLine(connection, lineId);
    // shownState is the state the caller saw; if it has changed meanwhile, nothing is flipped and
    // false is returned, so a stale view does not undo another workstation's change.
    if (!line.found || line.state != shownState || (line.state != 0 && line.state != 1))
        return false;
    // Only a current, editable line gets this far; an unpriced one is refused rather than ignored.
    if (!line.priced)
        throw Refusal(kZeroPrice);
    // 0 becomes 1 and 1 becomes 0.
    execute(connection, "UPDATE stk_purchase.purchase_spec SET state = ? WHERE id = ?",
            {line.state == 0 ? 1 : 0, lineId});
    tx.commit();
    return true;
}

bool deleteLine(db::Connection& connection, qint64 lineId)
{
    db::Transaction tx(connection);
    LockedLine line = lockLine(connection, lineId);
    // A gone line or one past state 1 is left alone with false; a released line (state 1) is
    // refused.
    if (!line.found || (line.state != 0 && line.state != 1))
        return false;
    if (line.state == 1)
        throw Refusal(kReleasedLine);
    execute(connection, "delete from stk_purchase.purchase_spec where id = ?", {lineId});
    tx.commit();
    return true;
}

bool deleteRequest(db::Connection& connection, qint64 requestId)
{
    db::Transaction tx(connection);
    // The request, then its lines by id: a line being taken into a receipt order meanwhile
    // is waited for and then seen in stock.
    if (!Row(connection, "select id from stk_purchase.purchase_doc where id = ? for update",
             {requestId})
             .found())
        return false;
    // Locks the request's lines in id order inside the subquery, then counts those not in state 0;
    // any such line refuses the whole deletion.
    Row fixed(connection,
              "select count(*) filter (where state<>0) as n from (select state from "
              "stk_purchase.purchase_spec where id_purchase_doc = ? order by id for update) l",
              {requestId});
    if (fixed.id("n") != 0)
        throw Refusal(kRequestWithReleasedLines);
    execute(connection, "delete from stk_purchase.purchase_doc where id = ?", {requestId});
    tx.commit();
    return true;
}

void setPrice(db::Connection& connection, qint64 lineId, double price)
{
    if (!std::isfinite(price) || price <= 0)
        throw Refusal(kZeroPrice);
    db::Transaction tx(connection);
    requireEditable(lockLine(connection, lineId));
    execute(connection, "UPDATE stk_purchase.purchase_spec SET gds_price = ?::numeric where id = ?",
            {price, lineId});
    tx.commit();
}

void setQuantity(db::Connection& connection, qint64 lineId, double quantity)
{
    if (!std::isfinite(quantity) || quantity <= 0)
        throw Refusal(kZeroQuantity);
    db::Transaction tx(connection);
    LockedLine line = lockLine(connection, lineId, quantity);
    requireEditable(line);
    // The new quantity may not fall below the line's need, compared in numeric under the lock.
    if (line.belowNeed)
        throw Refusal(kBelowNeed);
    execute(connection, "UPDATE stk_purchase.purchase_spec SET cnt = ?::numeric where id = ?",
            {quantity, lineId});
    tx.commit();
}

}  // namespace purchases
