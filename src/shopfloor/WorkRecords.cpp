/*
 * Applies the database side of work records, with every step run on the caller's connection.
 * `record` checks a new record, takes the materials it uses from stock, inserts it, advances the
 * counters of the request line and of its process copy, and refreshes the worker's timesheet day.
 * `remove` reverses these steps for a record that has not been accepted. Both lock the request
 * line before touching anything else. Rule breaks are thrown as a Refusal carrying one of the
 * messages above. The brigade functions edit person_temp rows, and `divide` locks the line and
 * then calls a server function for the record.
 */
#include "WorkRecords.h"

#include <db/Command.h>
#include <db/Connection.h>
#include <db/Query.h>
#include <db/SqlText.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace work {

const char* const kTooMany = "Количество изделий не может быть больше требуемого!";
const char* const kNotInProduction = "Строка заявки уже не в производстве!";
const char* const kOperationMoved =
    "Операция по строке уже выполнена на другом рабочем месте. Выберите строку заново.";
const char* const kNegative = "Количество, брак и время не могут быть отрицательными!";
const char* const kWholePieces = "Количество изделий должно быть целым числом!";
const char* const kDefectsAbovePieces = "Брак не может быть больше количества изделий!";
const char* const kBadShift = "Смена должна быть от 1 до 4!";
const char* const kBlankShort = "Недостаточно заготовки на складе, с которого она отпущена!";
const char* const kPaintShort = "Недостаточно краски на складе, с которого она отпущена!";
const char* const kRecordGone = "Запись уже удалена на другом рабочем месте.";
const char* const kRecordClosed = "Работа уже принята на склад: запись удалить нельзя!";

namespace {

long long execute(db::Connection& connection, const QString& sql)
{
    // Returns Command::Execute's result, which no caller here uses.
    return db::Command(&connection).Execute(sql);
}

// The first row of a query.
class Row {
public:
    // The query opens at construction, and the field readers read its current record. When nothing
    // matched, `found` is false.
    Row(db::Connection& connection, const QString& sql) : query_(&connection)
    {
        query_.setSQL(sql);
        query_.Open();
    }
    bool found() const { return !query_.IsEmpty(); }
    qint64 id(const char* field) const { return query_.FieldByName(QLatin1String(field)).asInteger(); }
    QString text(const char* field) const { return query_.FieldByName(QLatin1String(field)).asString(); }
    QDate date(const char* field) const { return query_.FieldByName(QLatin1String(field)).asDate(); }

private:
    db::Query query_;
};

Refusal refusal(const char* message)
{
    // The message constants are UTF-8 literals, so they are decoded as such.
    return Refusal(QString::fromUtf8(message));
}

QString id(qint64 value)
{
    return QString::number(value);
}

// What a record of `pieces` on the process copy's row `operationRow` takes from stock: the
// blank for the first operation, the paint for painting. Each comes from the stock row of
// the warehouse on the line's issue line of that material (lowest ids first).
struct Use {
    qint64 stockRow = 0;
    // The text comes from a server-side ::text cast and is spliced back into later SQL unchanged,
    // with no rounding through a C++ double.
    QString amount;  // SQL number text, above 0
    // This is the message moveStock throws when this row cannot cover the amount.
    const char* shortMessage = nullptr;
};

std::vector<Use> usesOf(db::Connection& connection, qint64 lineId, qint64 operationRow,
                        const QString& pieces)
{
    // One row gives the operation's position, whether its type is painting, the blank item of the
    // process, the line's paint, and both amounts scaled by the pieces. For example, a mass of 2.5
    // with 4 pieces gives a blank_use of 10.
    Row need(connection,
             QStringLiteral(
                 "select t.orderby, trim(coalesce(ot.s_caption, '')) = 'ПОКРАСКА' as painting, "
                 "coalesce(pt.id_gds, 0) as blank, coalesce(a.id_ral, 0) as paint, "
                 "(coalesce(ii.massa, 0) * %3)::text as blank_use, (coalesce(ii.ral_cons, 0) "
                 "* %3)::text as paint_use from mnf_proc_tech.tp_operation t join "
                 "mnf_app.app_spec a on a.id = t.app_spec_id join "
                 "cmn_inventory_items.inventory_items ii on ii.id = a.id_ii left join "
                 "mnf_proc_tech.proc_tech pt on pt.id = t.tp_id left join "
                 "mnf_operation.operation o on o.id = t.operation_id left join "
                 "mnf_operation.operation_type ot on ot.id = o.id_type where t.id=%2 and "
                 "a.id=%1")
                 .arg(id(lineId), id(operationRow), pieces));
    std::vector<Use> uses;
    // If the operation row does not belong to this line, nothing is taken or given back.
    if (!need.found())
        return uses;
    auto from = [&](qint64 item, const QString& amount, const char* shortMessage) {
        // The warehouse comes from the lowest-id issue line of this item for the request line, or
        // 0 when there is none. The stock row is the item's lowest-id row in that warehouse. A
        // zero amount fails the positive test and adds no use.
        Row row(connection,
                QStringLiteral("select s.id, (%3 > 0)::int as positive from "
                               "stk_stocks.stock s where s.id_ii=%1 and s.id_stock = "
                               "coalesce((select so.id_stock from stk_stocks.spec_out so "
                               "where so.id_gds=%1 and so.id_app_spec=%2 order by so.id limit "
                               "1), 0) order by s.id limit 1")
                    .arg(id(item), id(lineId), amount));
        if (row.found() && row.id("positive") != 0)
            uses.push_back({row.id("id"), amount, shortMessage});
    };
    // The blank is used only by the operation placed first, with orderby 1.
    if (need.id("orderby") == 1 && need.id("blank") != 0)
        from(need.id("blank"), need.text("blank_use"), kBlankShort);
    if (need.id("painting") != 0 && need.id("paint") != 0)
        from(need.id("paint"), need.text("paint_use"), kPaintShort);
    // Both callers pass usesOf's result to moveStock, so stock rows are always locked in ascending
    // id.
    std::sort(uses.begin(), uses.end(),
              [](const Use& a, const Use& b) { return a.stockRow < b.stockRow; });
    return uses;
}

// Takes (sign -1) or gives back (sign +1) what a record uses, after locking the rows by id.
void moveStock(db::Connection& connection, const std::vector<Use>& uses, int sign)
{
    // Every row is locked and checked before any row is updated, so a shortage on the second row
    // refuses before the first changes. Count and reserve must each cover the amount. Giving back
    // skips the check.
    for (const Use& use : uses) {
        Row row(connection,
                QStringLiteral("select (count >= %2 and reserve >= %2)::int as enough from "
                               "stk_stocks.stock where id=%1 for update")
                    .arg(id(use.stockRow), use.amount));
        if (sign < 0 && row.id("enough") == 0)
            throw refusal(use.shortMessage);
    }
    // For example, sign -1 with amount 10 produces "reserve=reserve-10, count=count-10".
    const QChar op = sign < 0 ? QLatin1Char('-') : QLatin1Char('+');
    for (const Use& use : uses)
        execute(connection, QStringLiteral("UPDATE stk_stocks.stock SET reserve=reserve%1%2, "
                                           "count=count%1%2 WHERE id=%3")
                                .arg(op)
                                .arg(use.amount, id(use.stockRow)));
}

void setTimesheetDay(db::Connection& connection, qint64 worker, int shift, const QDate& date)
{
    // It runs for the record's worker, shift and date after each insertion and each deletion.
    execute(connection, QStringLiteral("select accounts_dep.set_tabel_day(%1, %2, %3)")
                            .arg(id(worker))
                            .arg(shift)
                            .arg(db::literal(date)));
}

// The request line of a record, locked; 0 when the record is gone.
qint64 lockLineOf(db::Connection& connection, qint64 recordId)
{
    // The record is read first to find its line, which is then locked with the same lock that
    // `record` takes first, so work on one line waits its turn.
    Row record(connection,
               QStringLiteral("select id_doc_item from accounts_dep.smena where id=%1")
                   .arg(recordId));
    if (!record.found())
        return 0;
    const qint64 line = record.id("id_doc_item");
    execute(connection,
            QStringLiteral("select id from mnf_app.app_spec where id=%1 for update").arg(line));
    return line;
}

} // namespace

qint64 record(db::Connection& connection, const NewRecord& work)
{
    // All input checks come before the transaction and before any query.
    if (work.pieces < 0 || work.defects < 0 || work.hours < 0)
        throw refusal(kNegative);
    // The process copy counts whole pieces.
    if (work.pieces != std::floor(work.pieces))
        throw refusal(kWholePieces);
    if (work.defects > work.pieces)
        throw refusal(kDefectsAbovePieces);
    if (work.shift < 1 || work.shift > 4)
        throw refusal(kBadShift);
    // The pieces are formatted once and reused in every statement below.
    const QString pieces = db::literal(work.pieces);

    db::Transaction tx(connection);
    // This locks the line and compares on the server. With cnt 10, done 7 and 4 pieces, 4 > 3 sets
    // too_many.
    Row line(connection,
             QStringLiteral("select state, (%2 > cnt - done)::int as too_many from "
                            "mnf_app.app_spec where id=%1 for update")
                 .arg(id(work.lineId), pieces));
    // Only state 2 is accepted. A missing line, or a line in any other state, is refused.
    if (!line.found() || line.id("state") != 2)
        throw refusal(kNotInProduction);
    // The pending operation is the first by orderby and then id whose cnt exceeds done. If it
    // differs from the one the form chose, another workplace has moved the line on. This is
    // checked before too_many because the count belongs to the operation.
    Row pending(connection,
                QStringLiteral("select t.id from mnf_proc_tech.tp_operation t where "
                               "t.app_spec_id=%1 and t.cnt > t.done order by t.orderby, t.id "
                               "limit 1")
                    .arg(work.lineId));
    if (!pending.found() || pending.id("id") != work.pendingOperation)
        throw refusal(kOperationMoved);
    if (line.id("too_many") != 0)
        throw refusal(kTooMany);

    // Stock is taken before the insert, so a shortage refuses while no record exists yet.
    const std::vector<Use> uses = usesOf(connection, work.lineId, work.pendingOperation, pieces);
    moveStock(connection, uses, -1);

    // The price is copied from the operation, rounded to 4 places. Color starts at 0, vvod at
    // now() and ok at 'no', so the new record can still be deleted. The document and line ids come
    // from the line.
    Row inserted(connection,
                 QStringLiteral(
                     "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, "
                     "data, smena, color, time, vvod, ok, prize, id_doc, id_doc_item, "
                     "f_gds_qty_use, id_gds_use, id_cons_use) select %1, a.id_ii, "
                     "t.operation_id, round(coalesce(o.price, 0), 4), %3, %4, %5, %6, 0, %7, "
                     "now(), 'no', 0, a.id_app_doc, a.id, 0, coalesce(pt.id_gds, 0), 0 from "
                     "mnf_app.app_spec a join mnf_proc_tech.tp_operation t on t.id=%8 left "
                     "join mnf_operation.operation o on o.id = t.operation_id left join "
                     "mnf_proc_tech.proc_tech pt on pt.id = o.id_proc_tech where a.id=%2 "
                     "returning id")
                     .arg(id(work.workerId), id(work.lineId), pieces)
                     .arg(work.defects)
                     .arg(db::literal(work.date))
                     .arg(work.shift)
                     .arg(work.hours)
                     .arg(id(work.pendingOperation)));
    const qint64 recordId = inserted.id("id");

    // Both counters move by the same pieces.
    execute(connection, QStringLiteral("UPDATE mnf_app.app_spec SET done=done+%1 WHERE id=%2")
                            .arg(pieces, id(work.lineId)));
    execute(connection,
            QStringLiteral("UPDATE mnf_proc_tech.tp_operation SET done=done+%1 WHERE id=%2")
                .arg(pieces, id(work.pendingOperation)));
    // The line's counter is that of its current operation: once it is complete the next one
    // takes over with what it has (0, unless a record of this one was deleted after the next
    // one began); with none left the line is done.
    execute(connection,
            QStringLiteral("UPDATE mnf_app.app_spec a SET state = case when exists (select 1 "
                           "from mnf_proc_tech.tp_operation t where t.app_spec_id=a.id and "
                           "t.cnt > t.done) then a.state else 3 end, done = coalesce((select "
                           "t.done from mnf_proc_tech.tp_operation t where t.app_spec_id=a.id "
                           "and t.cnt > t.done order by t.orderby, t.id limit 1), a.done) "
                           "WHERE a.id=%1 and a.cnt - a.done <= 0")
                .arg(work.lineId));

    setTimesheetDay(connection, work.workerId, work.shift, work.date);
    return recordId;
}

void remove(db::Connection& connection, qint64 recordId)
{
    db::Transaction tx(connection);
    // Locking the line before the record row keeps the same order as `record`.
    const qint64 line = lockLineOf(connection, recordId);
    Row record(connection,
               QStringLiteral("select w_id, smena, data, kol_vo::text as pieces, o_id, "
                              "(trim(ok) in ('ok', 'да'))::int as closed from "
                              "accounts_dep.smena where id=%1 for update")
                   .arg(recordId));
    // A missing line and a missing record give the same refusal.
    if (line == 0 || !record.found())
        throw refusal(kRecordGone);
    // This is the same "ok"/"да" test as the journal, made here on the locked row.
    if (record.id("closed") != 0)
        throw refusal(kRecordClosed);
    const QString pieces = record.text("pieces");
    // The process copy row is found by the record's o_id within the line, taking the lowest id if
    // the operation repeats. Its position and type decide what usesOf gives back.
    Row operation(connection,
                  QStringLiteral("select id from mnf_proc_tech.tp_operation where "
                                 "app_spec_id=%1 and operation_id=%2 order by id limit 1")
                      .arg(line)
                      .arg(record.id("o_id")));
    if (operation.found()) {
        moveStock(connection, usesOf(connection, line, operation.id("id"), pieces), +1);
        execute(connection,
                QStringLiteral("UPDATE mnf_proc_tech.tp_operation SET done=done-%1 WHERE id=%2")
                    .arg(pieces, id(operation.id("id"))));
        // The line counts its current operation again, and is not done while one is open.
        execute(connection,
                QStringLiteral("UPDATE mnf_app.app_spec a SET done = coalesce((select t.done "
                               "from mnf_proc_tech.tp_operation t where t.app_spec_id=a.id and "
                               "t.cnt > t.done order by t.orderby, t.id limit 1), a.done), "
                               "state = case when a.state = 3 and exists (select 1 from "
                               "mnf_proc_tech.tp_operation t where t.app_spec_id=a.id and "
                               "t.cnt > t.done) then 2 else a.state end WHERE a.id=%1")
                    .arg(line));
    } else {
        // Without a matching operation row, only the line's counter goes back and stock is
        // untouched.
        execute(connection, QStringLiteral("UPDATE mnf_app.app_spec SET done=done-%1 WHERE id=%2")
                                .arg(pieces, id(line)));
    }
    // The brigade rows go before the record they point to.
    execute(connection,
            QStringLiteral("delete from accounts_dep.person_temp where id_smena=%1").arg(recordId));
    execute(connection, QStringLiteral("delete from accounts_dep.smena where id=%1").arg(recordId));
    // The timesheet is refreshed only when the deleted record had a valid date.
    if (record.date("data").isValid())
        setTimesheetDay(connection, record.id("w_id"), int(record.id("smena")),
                        record.date("data"));
}

qint64 addMember(db::Connection& connection, qint64 recordId, qint64 personId)
{
    // Returns the new row's id, which removeMember takes.
    Row added(connection, QStringLiteral("insert into accounts_dep.person_temp(id_smena, "
                                         "id_person) values (%1, %2) returning id")
                              .arg(id(recordId), id(personId)));
    return added.id("id");
}

void removeMember(db::Connection& connection, qint64 memberRowId)
{
    execute(connection,
            QStringLiteral("delete from accounts_dep.person_temp where id=%1").arg(memberRowId));
}

// This removes every brigade row of the record, matched by id_smena.
void dropBrigade(db::Connection& connection, qint64 recordId)
{
    execute(connection,
            QStringLiteral("delete from accounts_dep.person_temp where id_smena=%1").arg(recordId));
}

int divide(db::Connection& connection, qint64 recordId)
{
    // The record's line is locked, as in `record` and `remove`, before the server function runs.
    // Its `n` is returned as an int.
    db::Transaction tx(connection);
    lockLineOf(connection, recordId);
    Row divided(connection,
                QStringLiteral("select accounts_dep.divide_between_person(%1) as n").arg(recordId));
    return int(divided.id("n"));
}

} // namespace work
