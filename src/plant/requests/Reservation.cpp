/*
 * Takes customer request lines into work by reserving their material and paint, orders blanks or
 * purchases for a line, releases part of a line and undoes a line's recorded work. Each public
 * action opens a transaction, locks the request line first through lockLine, then the stock rows
 * of the material and after them those of the paint through reservations::lockItemStock, and only
 * then checks free stock with covers. A warehouse is then chosen, and writeIssueLine inserts the
 * issue line and reserves its amount through the reservations module. Quantities travel as decimal
 * text and are compared in SQL numeric, so no check depends on double rounding. A refusal throws
 * before tx.commit(), so nothing the action wrote is committed.
 */
#include "Reservation.h"

#include <QDate>
#include <QVariant>
#include <db/Connection.h>
#include <db/Error.h>
#include <db/FirstRow.h>
#include <db/SqlText.h>
#include <plant/Pieces.h>
#include <plant/StockReservations.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace reservation {

namespace {

// Thrown by lockLine when the line's row is no longer there.
const QString kNoLine = QStringLiteral("Строка заявки не найдена: её удалили.");

using Row = db::FirstRow;
using db::execute;

// Decimal text of the database as the client shows a number.
QString shown(const QString& decimalText)
{
    // Used only for the text of a message: the decision itself stays on the decimal text, and only
    // the figure shown passes through a double.
    return db::numberText(decimalText.toDouble());
}

// Free quantity of the item (at one warehouse, or at all for -1) covers `need`, decimal
// text; `places` rounds the shortage first, -1 not at all.
bool covers(db::Connection& connection, qint64 item, qint64 warehouse, const QString& need,
            int places = -1)
{
    // Free quantity as decimal text; warehouse -1 sums all warehouses of the item.
    const QString free = reservations::freeStock(connection, item, warehouse);
    // The shortage need minus free counts as covered at 0 or below. With need 10.004, free 10.00
    // and places 2 it is round(0.004, 2) = 0.00, so covered; with places -1 it is 0.004, so short.
    // The round argument is clamped at 0, so the parameter stays valid whichever branch the case
    // takes.
    return Row(connection,
               "select (case when ?::integer < 0 then ?::numeric - ?::numeric else round("
               "?::numeric - ?::numeric, ?::integer) end <= 0)::int as ok",
               {places, need, free, need, free, std::max(places, 0)})
        .flag("ok");
}

// The warehouse that holds the whole need (decimal text) of the item, its rows locked. The
// shop floor takes a line's material from one warehouse, so a need that only several hold
// together is refused with the move to make first.
qint64 warehouseFor(db::Connection& connection, qint64 item, const QString& need,
                    const char* shortMessage)
{
    // All the item's rows are locked before any free quantity is read, so no other workstation can
    // reserve between this check and the reservation written later in the same transaction.
    reservations::lockItemStock(connection, item, -1);
    // The total over all warehouses is checked first, so a need that even all of them together
    // cannot cover gets the plain shortage message.
    if (!covers(connection, item, -1, need))
        throw Refusal(shortMessage);
    // A result of 0 means that no single warehouse holds the whole need.
    const qint64 warehouse = reservations::warehouseHolding(connection, item, need);
    if (warehouse != 0)
        return warehouse;
    // This names the warehouse with the largest free sum, ties going to the lowest stock id, for
    // the message. Rows reserved beyond their count add 0, not a negative amount.
    Row most(connection,
             "select ii.marka, d.s_caption, sum(greatest(s.count - s.reserve, 0))::text as free "
             "from stk_stocks.stock s join cmn_inventory_items.inventory_items ii on ii.id = "
             "s.id_ii left join cmn_department.department d on d.id = s.id_stock where s.id_ii = "
             "? group by ii.marka, d.s_caption, s.id_stock order by sum(greatest(s.count - "
             "s.reserve, 0)) desc, s.id_stock limit 1",
             {item});
    // The placeholders are filled in order: %1 the item's marka, %2 the need, %3 the warehouse
    // caption and %4 its free quantity.
    throw Refusal(QString::fromUtf8(kNotInOneWarehouse)
                      .arg(most.text("marka").trimmed(), shown(need),
                           most.text("s_caption").trimmed(), shown(most.text("free"))));
}

// An issue line of `amount` (decimal text) of the item for the request line, held reserved
// at `warehouse`. The line names that warehouse when it was chosen for it (the release
// window), else 0 until the storekeeper chooses.
void writeIssueLine(db::Connection& connection, qint64 item, const QString& amount, qint64 request,
                    qint64 line, qint64 warehouse, bool chosen)
{
    // Its unit price is the item's stock price at the warehouse.
    const qint64 issueLine =
        Row(connection,
            "INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, d_datetime, "
            "accept, id_app_doc, id_app_spec, id_stock) VALUES(?, 0, ?::numeric, "
            "coalesce((select price from stk_stocks.stock where id_ii = ? and id_stock = ? "
            "order by id limit 1), 0), now()::t_datetime, false, ?, ?, ?) returning id",
            {item, amount, item, warehouse, request, line, chosen ? warehouse : 0})
            .id("id");
    // The reservation is tied to the issue line's id, so releasing or using it later finds exactly
    // these rows. id_stock_out 0 in the insert above marks a material line, which the shipment
    // functions skip with their id_stock_out<>0 filter.
    reservations::reserve(connection, issueLine, item, warehouse, amount);
}

// Locks the line; refuses a line that is gone, or one already taken when it must be free.
void lockLine(db::Connection& connection, qint64 lineId, bool mustBeFree)
{
    // This is the first lock of every action, which keeps the lock order the header describes.
    Row locked(connection,
               "select accept::int as accept from mnf_app.app_spec where id = ? for "
               "update",
               {lineId});
    if (!locked.found())
        throw Refusal(kNoLine);
    // Only taking into work and releasing need a free line; orders pass false because they may be
    // made for a line already in work.
    if (mustBeFree && locked.flag("accept"))
        throw Refusal(kTaken);
}

// True when at least one process row exists for the item; only existence matters, hence limit 1.
bool hasProcess(db::Connection& connection, qint64 item)
{
    return Row(connection,
               "select id from mnf_proc_tech.proc_tech where id_inventory_items = ? limit 1",
               {item})
        .found();
}

// A unique index keeps one request per line even against writers that skip the line lock;
// its violation is the same refusal as finding the request there.
template <typename Action>
qint64 oncePerLine(const QString& refusal, Action action)
{
    // Refusals thrown inside the action pass through unchanged, since only db::Error is caught
    // here.
    try {
        return action();
    } catch (const db::Error& e) {
        // 23505 is the PostgreSQL unique_violation state: another transaction inserted the line's
        // request first.
        if (e.sqlState() == QLatin1String("23505"))
            throw Refusal(refusal);
        throw;
    }
}

}  // namespace

// Filled by warehouseFor with the item, the need, the warehouse holding the most free stock and
// that stock.
const char* const kNotInOneWarehouse =
    "Ни на одном складе нет всей потребности ТМЦ «%1» по строке: нужно %2, больше всего "
    "свободно на складе «%3» (%4).\nПереместите ТМЦ на один склад (Склад ТМЦ, "
    "«Перемещение») и повторите.";

// Reads the needs, checks them and the process, picks one warehouse each for material and paint,
// writes their issue lines and marks the line taken. A failed check before the final update leaves
// the line free.
void takeIntoWork(db::Connection& connection, qint64 lineId)
{
    db::Transaction tx(connection);
    lockLine(connection, lineId, true);
    // The flags are computed in SQL, so a zero need is tested on the exact numeric value rather
    // than on a double.
    Row line(connection,
             "select id_ii, id_app_doc, id_gds, id_ral, gds_need::text as gds_need, "
             "ral_need::text as ral_need, (gds_need = 0)::int as no_gds, (ral_need = 0)::int as "
             "no_ral from mnf_app.v_app_spec where id = ?",
             {lineId});
    const qint64 item = line.id("id_ii");
    const qint64 material = line.id("id_gds");
    const qint64 paint = line.id("id_ral");
    if (line.flag("no_gds"))
        throw Refusal(kNoMaterialNeed);
    // A paint need is checked only when the line has a paint; an unpainted line may have ral_need
    // 0.
    if (paint != 0 && line.flag("no_ral"))
        throw Refusal(kNoPaintNeed);
    if (!hasProcess(connection, item))
        throw Refusal(kNoProcess);

    const QString materialNeed = line.text("gds_need");
    // The material's warehouse is chosen, and its rows locked, before the paint's, as the lock
    // order requires.
    const qint64 materialWarehouse =
        warehouseFor(connection, material, materialNeed, kMaterialShort);
    const QString paintNeed = line.text("ral_need");
    const qint64 paintWarehouse =
        paint > 0 ? warehouseFor(connection, paint, paintNeed, kPaintShort) : 0;

    const qint64 request = line.id("id_app_doc");
    // chosen is false, so the issue lines carry warehouse 0 until the storekeeper names one, while
    // the reservation already sits at the chosen warehouse.
    writeIssueLine(connection, material, materialNeed, request, lineId, materialWarehouse, false);
    if (paint > 0)
        writeIssueLine(connection, paint, paintNeed, request, lineId, paintWarehouse, false);
    // With accept set, a second call, or a release, on this line is refused by lockLine.
    execute(connection, "UPDATE mnf_app.app_spec SET accept=true, state=1 WHERE id = ?", {lineId});
    tx.commit();
}

// Creates one blanks request document for the line, guarded by both the line lock and the unique
// index through oncePerLine.
qint64 orderBlanks(db::Connection& connection, qint64 lineId, double amount, int masterId)
{
    // One text serves both the check under the lock and a unique-index violation.
    const QString exists = QStringLiteral("Заявка на производство заготовок уже создана");
    return oncePerLine(exists, [&] {
        db::Transaction tx(connection);
        lockLine(connection, lineId, false);
        // The existing request is looked up only after the line lock, so a request committed by a
        // workstation that held the lock is seen.
        if (Row(connection, "select id from mnf_app.app_doc where id_app_spec = ?", {lineId})
                .found())
            throw Refusal(exists);
        // The blank is the line's material, and the material is the one the blank's first process
        // (lowest id) consumes. The cost price is the blank's, 0 when it has none.
        Row blank(connection,
                  "select v.id_gds as blank, pt.id_gds as material, coalesce(ii.cost_price, "
                  "0)::text as cost from mnf_app.v_app_spec v join mnf_proc_tech.proc_tech pt "
                  "on pt.id_inventory_items = v.id_gds join cmn_inventory_items.inventory_items "
                  "ii on ii.id = v.id_gds where v.id = ? order by pt.id limit 1",
                  {lineId});
        // No row means the blank has no process, or the view has no such line.
        if (!blank.found())
            throw Refusal(QStringLiteral("Нет ТП для производства заготовок"));
        // The new document copies the customer, person and dates of the line's request and points
        // back to that request and to the line.
        Row request(connection,
                    "INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out, "
                    "id_app_doc, id_app_spec) select ad.id_jur_person, ad.id_person, ad.d_mnf, "
                    "ad.d_out, as1.id_app_doc, as1.id from mnf_app.app_spec as1 join "
                    "mnf_app.app_doc ad on ad.id = as1.id_app_doc where as1.id = ? returning id",
                    {lineId});
        const qint64 document = request.id("id");
        // The quantity is rounded up to whole pieces, 2.3 becoming 3. The line has no paint and a
        // price of 0.
        execute(connection,
                "INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc, id_ral, id_gds, price, "
                "cost_price, master_id) VALUES(?, ?::numeric, ?, 0, ?, 0, ?::numeric, ?)",
                {blank.id("blank"), std::ceil(amount), document, blank.id("material"),
                 blank.text("cost"), masterId});
        tx.commit();
        return document;
    });
}

qint64 orderPurchase(db::Connection& connection, qint64 lineId, Purchase what, double amount)
{
    // The text names the kind asked for, though the check below blocks both kinds.
    const QString exists = what == Purchase::Material
        ? QStringLiteral("Заявка на закупку МТР уже создана")
        : QStringLiteral("Заявка на закупку краски уже создана");
    return oncePerLine(exists, [&] {
        db::Transaction tx(connection);
        lockLine(connection, lineId, false);
        // Any purchase request of the line refuses a new one, whether it is for material or for
        // paint.
        if (Row(connection, "select id from stk_purchase.purchase_doc where id_app_spec = ?",
                {lineId})
                .found())
            throw Refusal(exists);
        // The column name comes only from the enum, never from input.
        Row item(connection,
                 QStringLiteral("select %1 as item from mnf_app.v_app_spec where id = ?")
                     .arg(what == Purchase::Material ? "id_gds" : "id_ral"),
                 {lineId});
        // The purchase document takes the request's person, and its production date as the date
        // goods are due in.
        Row request(connection,
                    "INSERT INTO stk_purchase.purchase_doc(id_person, d_in, id_app_doc, "
                    "id_app_spec) select ad.id_person, ad.d_mnf, as1.id_app_doc, as1.id from "
                    "mnf_app.app_spec as1 join mnf_app.app_doc ad on ad.id = as1.id_app_doc "
                    "where as1.id = ? returning id",
                    {lineId});
        const qint64 document = request.id("id");
        // The ordered and the needed quantity both start at the amount asked for.
        execute(connection,
                "INSERT INTO stk_purchase.purchase_spec(id_gds, cnt, id_purchase_doc, cnt_need) "
                "VALUES(?, ?::numeric, ?, ?::numeric)",
                {item.id("item"), amount, document, amount});
        tx.commit();
        return document;
    });
}

// Reserves q pieces of the line at the warehouses the window chose, first splitting the line when
// q is less than it holds.
qint64 release(db::Connection& connection, const Release& r)
{
    // Window values are checked before the transaction opens, so an empty choice costs no lock.
    if (r.materialWarehouse <= 0)
        throw Refusal(kNoMaterialWarehouse);
    if (!pieces::whole(r.quantity))
        throw Refusal(pieces::kWholePieces);
    db::Transaction tx(connection);
    lockLine(connection, r.lineId, true);
    const double q = r.quantity;
    // The amounts are multiplied in SQL numeric: q = 3 with massa_1gds 1.25 gives g = "3.75".
    // whole is true when q equals cnt_done and excess when q exceeds it.
    Row line(connection,
             "select id_ii, id_app_doc, id_gds, id_ral, (cnt_done = ?::numeric)::int as whole, "
             "(cnt_done < ?::numeric)::int as excess, (massa_1gds * ?::numeric)::text as g, "
             "(coalesce(ral_cons, 0) * ?::numeric)::text as r from mnf_app.v_app_spec where id "
             "= ?",
             {q, q, q, q, r.lineId});
    const qint64 item = line.id("id_ii");
    const qint64 material = line.id("id_gds");
    const qint64 paint = line.id("id_ral");
    // The paint warehouse is only checked once the line is read, since only a painted line needs
    // one.
    if (paint > 0 && r.paintWarehouse <= 0)
        throw Refusal(kNoPaintWarehouse);
    // Written as !(q > 0), the test also refuses a NaN quantity.
    if (!(r.quantity > 0))
        throw Refusal(kNotPositive);
    if (line.flag("excess"))
        throw Refusal(kExcess);

    // The material's shortage is rounded to 2 places, as the window shows it; the line then
    // holds, and is issued, what the warehouse has.
    const QString g = line.text("g");
    // Paint rows are locked only after the material rows, keeping the lock order.
    reservations::lockItemStock(connection, material, -1);
    if (!covers(connection, material, -1, g, 2))
        throw Refusal(kMaterialShort);
    // The chosen warehouse is checked separately from the total, so the message says whether stock
    // is missing everywhere or only there.
    if (!covers(connection, material, r.materialWarehouse, g, 2))
        throw Refusal(kMaterialShortHere);
    // With g = 3.754 and 3.75 free, the rounded shortage 0.00 counts as covered and the line
    // reserves 3.75, never more than the warehouse has.
    const QString materialAmount =
        Row(connection, "select least(?::numeric, ?::numeric)::text as amount",
            {g, reservations::freeStock(connection, material, r.materialWarehouse)})
            .text("amount");
    // Paint is checked without rounding, so it must be covered exactly.
    const QString paintAmount = line.text("r");
    if (paint > 0) {
        reservations::lockItemStock(connection, paint, -1);
        if (!covers(connection, paint, -1, paintAmount))
            throw Refusal(kPaintShort);
        if (!covers(connection, paint, r.paintWarehouse, paintAmount))
            throw Refusal(kPaintShortHere);
    }
    // The process is checked last, after the stock locks, so the lock order holds even on this
    // refusal.
    if (!hasProcess(connection, item))
        throw Refusal(kNoProcess);

    // Releasing exactly cnt_done reserves the line itself; otherwise it is replaced by the
    // split-off part.
    qint64 reserved = r.lineId;
    if (!line.flag("whole")) {
        // ins_app_spec makes a new line of q pieces with the original's item, request, paint,
        // material and price; the update below copies the remaining fields.
        reserved = Row(connection,
                       "select mnf_app.ins_app_spec(a.id_ii, ?::numeric, a.id_app_doc, a.id_ral, "
                       "a.id_gds, a.price) as ins_app_spec from mnf_app.app_spec a where a.id = ?",
                       {q, r.lineId})
                       .id("ins_app_spec");
        // The new part is the same line: the function starts it afresh.
        execute(connection,
                "update mnf_app.app_spec n set master_id=o.master_id, cost_price=o.cost_price, "
                "gds_price=o.gds_price, job_price=o.job_price, id_stock_in=o.id_stock_in from "
                "mnf_app.app_spec o where n.id = ? and o.id = ?",
                {reserved, r.lineId});
        // The original keeps the rest: a line of 10 released by 4 holds 6, and the new line holds
        // 4.
        execute(connection, "UPDATE mnf_app.app_spec SET cnt = cnt - ?::numeric WHERE id = ?",
                {q, r.lineId});
    }
    const qint64 request = line.id("id_app_doc");
    // chosen is true: the window picked the warehouse, so the issue line names it at once.
    writeIssueLine(connection, material, materialAmount, request, reserved, r.materialWarehouse,
                   true);
    // Only the reserved part is marked taken; after a split the original stays free for later
    // releases.
    execute(connection, "UPDATE mnf_app.app_spec SET accept=true, state=1 WHERE id = ?",
            {reserved});
    if (paint > 0)
        writeIssueLine(connection, paint, paintAmount, request, reserved, r.paintWarehouse, true);
    tx.commit();
    // After a split this is the new line's id, not lineId.
    return reserved;
}

// Gives a line's work back: its materials return to their rows, its counters and operations go to
// 0, its shift records go and the timesheet days they touched are recomputed.
bool clearWork(db::Connection& connection, qint64 lineId)
{
    db::Transaction tx(connection);
    // The row lock keeps a concurrent acceptance into stock from racing this check. A missing line
    // reads as not undoable.
    Row line(connection,
             "select (accept_stock <> 2 and state >= 2)::int as undoable from mnf_app.app_spec "
             "where id = ? for update",
             {lineId});
    if (!line.found() || !line.flag("undoable"))
        return false;

    // What the work took goes back to the rows it came from, reserved for the line again.
    reservations::giveBackUsesOfLine(connection, lineId);
    // No work is left to pay, so the line is no longer ready for the warehouse either.
    execute(connection,
            "UPDATE mnf_app.app_spec SET done=0, state=2, accept_stock=0, job_price=0 WHERE id = ?",
            {lineId});
    // Every operation of the line's process copy is reset along with the line itself.
    execute(connection, "UPDATE mnf_proc_tech.tp_operation SET done=0 WHERE app_spec_id = ?",
            {lineId});

    // The days the records fill, each set afterwards to the hours left on it, as deleting
    // one work record does.
    std::set<std::tuple<qint64, qint64, QDate>> days;
    {
        // The days are collected before the records are deleted, because afterwards nothing would
        // name them; the set keeps each worker, shift and date once.
        db::Query records(&connection);
        records.setSQL("select distinct w_id, smena, data from accounts_dep.smena where "
                       "id_doc_item = ? and data is not null");
        records.setBoundValues({lineId});
        records.Open();
        for (records.First(); !records.Eof(); records.Next())
            days.emplace(records.FieldByName("w_id").asInteger(),
                         records.FieldByName("smena").asInteger(),
                         records.FieldByName("data").asDate());
    }
    // person_temp goes first: its rows are found through the smena ids, which would be gone if
    // smena were deleted before.
    execute(connection,
            "delete from accounts_dep.person_temp where id_smena in (select id from "
            "accounts_dep.smena where id_doc_item = ?)",
            {lineId});
    execute(connection, "delete from accounts_dep.smena where id_doc_item = ?", {lineId});
    // Each day is recomputed only after the deletion, so it counts the hours that are left.
    for (const auto& [worker, shift, date] : days)
        execute(connection, "select accounts_dep.set_tabel_day(?::integer, ?::integer, ?)",
                {worker, shift, date});
    tx.commit();
    // The shift records, the timesheet days and the line's reset are committed together.
    return true;
}

}  // namespace reservation
