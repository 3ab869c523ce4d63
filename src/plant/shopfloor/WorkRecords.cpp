/*
 * Enters and deletes shop-floor work records against a request line's process copy
 * (mnf_proc_tech.tp_operation), keeping the line's counters, state, consumed material and
 * timesheet in step. record checks the input, locks the line and confirms the master's pending
 * operation is still the first open one. It then works out through usesOf which reserved material
 * the record takes, before inserting it, so the shares come from the counters as they stood before
 * this record. remove undoes the same steps: reservation, process-copy counters, brigade rows, the
 * record, labour cost and timesheet. The brigade functions edit a record's
 * accounts_dep.person_temp rows, and divide hands the record to the database's division function
 * under the line's lock.
 */
#include "WorkRecords.h"

#include <db/Command.h>
#include <db/Connection.h>
#include <db/FirstRow.h>
#include <db/Query.h>
#include <db/SqlText.h>
#include <plant/Pieces.h>
#include <plant/StockReservations.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace work {

const char* const kTooMany = "Количество изделий не может быть больше требуемого!";
const char* const kNotInProduction = "Строка заявки уже не в производстве!";
const char* const kOperationMoved =
    "Операция по строке уже выполнена на другом рабочем месте. Выберите строку заново.";
const char* const kNegative = "Количество, брак и время не могут быть отрицательными!";
const char* const kWholePieces = pieces::kWholePieces;
const char* const kDefectsAbovePieces = "Брак не может быть больше количества изделий!";
const char* const kBadShift = "Смена должна быть от 1 до 4!";
const char* const kBlankShort = "Недостаточно заготовки на складе, с которого она отпущена!";
const char* const kPaintShort = "Недостаточно краски на складе, с которого она отпущена!";
const char* const kRecordGone = "Запись уже удалена на другом рабочем месте.";
const char* const kRecordClosed = "Работа уже принята на склад: запись удалить нельзя!";

namespace {

using db::execute;

using Row = db::FirstRow;

// The issue lines whose reservation a record on the process copy's row `operationRow` uses:
// the material line on the copy's first operation, the paint line on its first painting
// (on its first operation where the process paints nowhere), each with its message when
// the stock falls short. A record of `pieces` takes that share of what the line still
// holds, the last pieces all of it: the line uses what it reserved, whatever the
// catalogue's mass says by then.
struct Use {
    // The spec_out line whose reservation the record draws on.
    qint64 issueLine = 0;
    // Computed by the share lambda in usesOf and passed to reservations::use as it is, so it keeps
    // the database's numeric precision.
    QString share;  // decimal text
    // Refusal text thrown by record() when reservations::use cannot take the share.
    const char* shortMessage = nullptr;
};

// One query answers, for copy row `operationRow`, whether it is the copy's first operation and
// whether it is its first painting. It also finds the line's first material and first paint issue
// lines among those with id_stock_out = 0. Without a painting step the painting flag falls back to
// the first operation, so that record uses both lines. A line with id_ral = 0 has no paint line.
std::vector<Use> usesOf(db::Connection& connection, qint64 lineId, qint64 operationRow,
                        double pieces)
{
    // Spliced in twice as %1 by arg(): the copy's first row in orderby-then-id order, the same
    // order record() uses to find the pending operation.
    const QString firstOperation =
        QStringLiteral("(select t1.id from mnf_proc_tech.tp_operation t1 where t1.app_spec_id "
                       "= a.id order by t1.orderby, t1.id limit 1)");
    Row lines(connection,
              QStringLiteral(
                  "select (t.id = %1)::int as first, (t.id = coalesce((select t1.id from "
                  "mnf_proc_tech.tp_operation t1 join mnf_operation.operation o on o.id = "
                  "t1.operation_id join mnf_operation.operation_type ot on ot.id = o.id_type "
                  "where t1.app_spec_id = a.id and trim(ot.s_caption) = 'ПОКРАСКА' order by "
                  "t1.orderby, t1.id limit 1), %1))::int as painting, coalesce((select so.id "
                  "from stk_stocks.spec_out so where so.id_app_spec = a.id and so.id_stock_out "
                  "= 0 and (a.id_ral = 0 or so.id_gds <> a.id_ral) order by so.id limit 1), 0) "
                  "as material, coalesce((select so.id from stk_stocks.spec_out so where "
                  "so.id_app_spec = a.id and so.id_stock_out = 0 and a.id_ral > 0 and so.id_gds "
                  "= a.id_ral order by so.id limit 1), 0) as paint, (t.cnt - t.done)::text as "
                  "open from mnf_app.app_spec a join mnf_proc_tech.tp_operation t on t.id = ? "
                  "where a.id = ?")
                  .arg(firstOperation),
              {operationRow, lineId});
    // An empty list when the line or the copy row is gone: the record then uses no material.
    std::vector<Use> uses;
    if (!lines.found())
        return uses;
    // held is what the issue line still holds in stk_stocks.spec_out_stock. Pieces covering all of
    // the operation's open count take all of it; otherwise the share is held*pieces/open, rounded
    // to 4 places and capped at held. Example: held 10, open 4, pieces 1 gives 2.5; the next
    // record of 3 pieces with open 3 takes the 7.5 left, so rounding leaves nothing behind.
    auto share = [&](qint64 issueLine) {
        return Row(connection,
                   "select (case when ?::numeric >= ?::numeric then h.held else least(h.held, "
                   "round(h.held * ?::numeric / ?::numeric, 4)) end)::text as share from (select "
                   "coalesce(sum(cnt), 0) as held from stk_stocks.spec_out_stock where "
                   "id_spec_out = ?) h",
                   {pieces, lines.text("open"), pieces, lines.text("open"), issueLine})
            .text("share");
    };
    // Only records of the first operation use material, so each piece consumes it once.
    if (lines.id("first") != 0 && lines.id("material") != 0)
        uses.push_back({lines.id("material"), share(lines.id("material")), kBlankShort});
    // Only the painting operation's records use paint.
    if (lines.id("painting") != 0 && lines.id("paint") != 0)
        uses.push_back({lines.id("paint"), share(lines.id("paint")), kPaintShort});
    return uses;
}

// Both callers call this last, so the timesheet row is locked after the line and stock rows.
void setTimesheetDay(db::Connection& connection, qint64 worker, int shift, const QDate& date)
{
    execute(connection, "select accounts_dep.set_tabel_day(?::integer, ?::integer, ?)",
            {worker, shift, date});
}

// The request line of a record, locked; 0 when the record is gone.
qint64 lockLineOf(db::Connection& connection, qint64 recordId)
{
    // Read without a lock only to learn which line to lock; remove locks the record itself
    // afterwards, keeping the line-first order.
    Row record(connection, "select id_doc_item from accounts_dep.smena where id = ?", {recordId});
    if (!record.found())
        return 0;
    const qint64 line = record.id("id_doc_item");
    execute(connection, "select id from mnf_app.app_spec where id = ? for update", {line});
    return line;
}

}  // namespace

qint64 record(db::Connection& connection, const NewRecord& work)
{
    // Checks that need no database run before the transaction opens, so a refusal here touches
    // nothing.
    if (work.pieces < 0 || work.defects < 0 || work.hours < 0)
        throw Refusal(kNegative);
    // The process copy counts whole pieces.
    if (work.pieces != std::floor(work.pieces))
        throw Refusal(kWholePieces);
    // Defects are counted among the pieces: 3 pieces allow at most 3 defects.
    if (work.defects > work.pieces)
        throw Refusal(kDefectsAbovePieces);
    if (work.shift < 1 || work.shift > 4)
        throw Refusal(kBadShift);
    const double pieces = work.pieces;

    db::Transaction tx(connection);
    // too_many compares the pieces with the line's open count cnt - done, which is the counter of
    // its current operation, read under the same lock the later updates rely on.
    Row line(connection,
             "select state, (?::numeric > cnt - done)::int as too_many from mnf_app.app_spec "
             "where id = ? for update",
             {pieces, work.lineId});
    // State 2 is a line in production (set by issueLine); a finished line (3) or any other state
    // is refused.
    if (!line.found() || line.id("state") != 2)
        throw Refusal(kNotInProduction);
    Row pending(connection,
                "select t.id from mnf_proc_tech.tp_operation t where t.app_spec_id = ? and "
                "t.cnt > t.done order by t.orderby, t.id limit 1",
                {work.lineId});
    // Another workstation has completed the operation the master saw, so the pieces would land on
    // the wrong step; the master must choose again.
    if (!pending.found() || pending.id("id") != work.pendingOperation)
        throw Refusal(kOperationMoved);
    if (line.id("too_many") != 0)
        throw Refusal(kTooMany);

    // Shares are computed before the counters change, from the operation's open count at this
    // moment.
    const std::vector<Use> uses = usesOf(connection, work.lineId, work.pendingOperation, pieces);

    // The record takes the operation's price rounded to 4 places and the process's id_gds_use,
    // with ok = 'no', which remove reads as not closed.
    Row inserted(connection,
                 "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                 "smena, color, time, vvod, ok, prize, id_doc, id_doc_item, f_gds_qty_use, "
                 "id_gds_use, id_cons_use) select ?, a.id_ii, t.operation_id, "
                 "round(coalesce(o.price, 0), 4), ?::numeric, ?, ?, ?, 0, ?, now(), 'no', 0, "
                 "a.id_app_doc, a.id, 0, coalesce(pt.id_gds, 0), 0 from mnf_app.app_spec a join "
                 "mnf_proc_tech.tp_operation t on t.id = ? left join mnf_operation.operation o "
                 "on o.id = t.operation_id left join mnf_proc_tech.proc_tech pt on pt.id = "
                 "o.id_proc_tech where a.id = ? returning id",
                 {work.workerId, pieces, work.defects, work.date, work.shift, work.hours,
                  work.pendingOperation, work.lineId});
    // Uses are booked under the record's id, so remove can give back exactly what this record
    // took.
    const qint64 recordId = inserted.id("id");
    // A shortfall throws before tx.commit(), leaving the insert and any earlier use uncommitted.
    for (const Use& use : uses)
        if (!reservations::use(connection, use.issueLine, recordId, use.share))
            throw Refusal(use.shortMessage);

    execute(connection, "UPDATE mnf_app.app_spec SET done = done + ?::numeric WHERE id = ?",
            {pieces, work.lineId});
    // Example for the update below: line cnt 10, done 7, a record of 3 brings done to 10. With the
    // next operation open at done 0, the line's done becomes 0 and state stays 2. With no
    // operation open, state becomes 3 and done stays 10.
    execute(connection,
            "UPDATE mnf_proc_tech.tp_operation SET done = done + ?::integer WHERE id = ?",
            {pieces, work.pendingOperation});
    // The line's counter is that of its current operation: once it is complete the next one
    // takes over with what it has (0, unless a record of this one was deleted after the next
    // one began); with none left the line is done.
    execute(connection,
            QStringLiteral("UPDATE mnf_app.app_spec a SET state = case when exists (select 1 "
                           "from mnf_proc_tech.tp_operation t where t.app_spec_id=a.id and "
                           "t.cnt > t.done) then a.state else 3 end, done = coalesce((select "
                           "t.done from mnf_proc_tech.tp_operation t where t.app_spec_id=a.id "
                           "and t.cnt > t.done order by t.orderby, t.id limit 1), a.done) "
                           "WHERE a.id = ? and a.cnt - a.done <= 0"),
            {work.lineId});

    // Last, after the line and stock rows, as the lock order requires.
    setTimesheetDay(connection, work.workerId, work.shift, work.date);
    tx.commit();
    return recordId;
}

void remove(db::Connection& connection, qint64 recordId)
{
    db::Transaction tx(connection);
    // The line is locked before the record, the same order record() takes, so the two actions wait
    // rather than deadlock.
    const qint64 line = lockLineOf(connection, recordId);
    Row record(connection,
               "select w_id, smena, data, kol_vo::text as pieces, o_id, (trim(ok) in ('ok', "
               "'да'))::int as closed from accounts_dep.smena where id = ? for update",
               {recordId});
    // line == 0 means the record was gone at the first read; a missing record here means it was
    // deleted between that read and this lock.
    if (line == 0 || !record.found())
        throw Refusal(kRecordGone);
    // closed means ok, trimmed, is 'ok' or 'да'; record() inserts 'no', so a new record is never
    // closed.
    if (record.id("closed") != 0)
        throw Refusal(kRecordClosed);
    // Kept as numeric text so the subtraction below is exact.
    const QString pieces = record.text("pieces");
    // The copy row of the record's operation on this line, the lowest id if the operation occurs
    // twice.
    Row operation(connection,
                  "select id from mnf_proc_tech.tp_operation where app_spec_id = ? and "
                  "operation_id = ? order by id limit 1",
                  {line, record.id("o_id")});
    // Returns exactly what this record used to the stock rows it came from.
    reservations::giveBackUsesOfRecord(connection, recordId);
    if (operation.found()) {
        execute(connection,
                "UPDATE mnf_proc_tech.tp_operation SET done = done - ?::numeric WHERE id = ?",
                {pieces, operation.id("id")});
        // The line counts its current operation again, and is not done while one is open.
        execute(connection,
                QStringLiteral("UPDATE mnf_app.app_spec a SET done = coalesce((select t.done "
                               "from mnf_proc_tech.tp_operation t where t.app_spec_id=a.id and "
                               "t.cnt > t.done order by t.orderby, t.id limit 1), a.done), "
                               "state = case when a.state = 3 and exists (select 1 from "
                               "mnf_proc_tech.tp_operation t where t.app_spec_id=a.id and "
                               "t.cnt > t.done) then 2 else a.state end WHERE a.id = ?"),
                {line});
    } else {
        // With no copy row for that operation, only the line's own counter goes down.
        execute(connection, "UPDATE mnf_app.app_spec SET done = done - ?::numeric WHERE id = ?",
                {pieces, line});
    }
    // The record's brigade rows are removed with it.
    execute(connection, "delete from accounts_dep.person_temp where id_smena = ?", {recordId});
    execute(connection, "delete from accounts_dep.smena where id = ?", {recordId});
    // A line marked for the warehouse carries the pay of its records as its labour cost.
    execute(connection,
            QStringLiteral("UPDATE mnf_app.app_spec a SET job_price=coalesce((select "
                           "sum(s.cena*s.kol_vo) from accounts_dep.smena s where s.i_id=a.id_ii "
                           "and s.id_doc_item=a.id), 0) WHERE a.id = ? and a.accept_stock=1"),
            {line});
    // The record's fields were read before the delete, so its worker's day can still be
    // recomputed; a record without a date leaves the timesheet alone.
    if (record.date("data").isValid())
        setTimesheetDay(connection, record.id("w_id"), int(record.id("smena")),
                        record.date("data"));
    tx.commit();
}

// One statement with no transaction or line lock; returns the brigade row's own id.
qint64 addMember(db::Connection& connection, qint64 recordId, qint64 personId)
{
    Row added(connection,
              "insert into accounts_dep.person_temp(id_smena, id_person) values (?, ?) "
              "returning id",
              {recordId, personId});
    return added.id("id");
}

// Removes one brigade row by its own id, not by person.
void removeMember(db::Connection& connection, qint64 memberRowId)
{
    execute(connection, "delete from accounts_dep.person_temp where id = ?", {memberRowId});
}

// Removes every brigade row of the record.
void dropBrigade(db::Connection& connection, qint64 recordId)
{
    execute(connection, "delete from accounts_dep.person_temp where id_smena = ?", {recordId});
}

int divide(db::Connection& connection, qint64 recordId)
{
    db::Transaction tx(connection);
    // Taken only for the lock; a gone record leaves nothing locked and the database function sees
    // no record.
    lockLineOf(connection, recordId);
    // The record id is passed as numeric; the function's result comes back as column n.
    Row divided(connection, "select accounts_dep.divide_between_person(?::numeric) as n",
                {recordId});
    tx.commit();
    return int(divided.id("n"));
}

}  // namespace work
