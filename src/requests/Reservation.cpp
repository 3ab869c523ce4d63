/*
 * Carries out the stock-side actions on customer request lines: taking a line into work, ordering
 * blanks production or a purchase for it, releasing part or all of it from chosen warehouses, and
 * clearing its recorded work. Each action runs inside a db::Transaction and starts by locking its
 * request line row. The actions that reserve stock then lock each item's stock rows in id order,
 * check free quantity with covers, write issue lines and raise the reserve with reserveSpread. A
 * failed check throws Refusal with the user's message. Quantities read from the database travel as
 * text and go back as numeric literals through Row::number. The ordering actions go through
 * oncePerLine.
 */
#include "Reservation.h"

#include <QDate>
#include <QVariant>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Error.h>
#include <db/Query.h>
#include <db/SqlText.h>
#include <set>
#include <tuple>

namespace reservation {

namespace {

// Messages shared by several actions below.
const QString kTaken = QStringLiteral("Позиция уже в работе!");
const QString kNoLine = QStringLiteral("Строка заявки не найдена: её удалили.");
const QString kMaterialShort = QStringLiteral("Недостаточно ТМЦ!");
const QString kPaintShort = QStringLiteral("Недостаточно краски!");
const QString kNoProcess = QStringLiteral("Техпроцесс не найден!");

// The first row of a query; numbers that go back into SQL are selected as text, so they
// keep every digit the database has.
class Row {
public:
    // The query opens at construction and lives as long as the Row, so every field read later
    // comes from the first row of that one result.
    Row(db::Connection& connection, const QString& sql) : query_(&connection)
    {
        query_.setSQL(sql);
        query_.Open();
    }
    bool found() const { return !query_.IsEmpty(); }
    qint64 id(const char* field) const { return field_(field).asInteger(); }
    bool flag(const char* field) const { return field_(field).asInteger() != 0; }
    QString text(const char* field) const { return field_(field).asString(); }
    // A numeric selected as text, written back as a numeric literal.
    QString number(const char* field) const
    {
        QString value = text(field);
        // An empty text, as a null selected as text gives, becomes 0::numeric. Any other value is
        // quoted and cast back to numeric, so no digits pass through a double.
        return value.isEmpty() ? QStringLiteral("0::numeric") : db::quoted(value) + "::numeric";
    }

private:
    db::Field field_(const char* field) const { return query_.FieldByName(QLatin1String(field)); }
    db::Query query_;
};

// Runs one statement on a fresh command. The callers below ignore the returned value.
long long execute(db::Connection& connection, const QString& sql)
{
    return db::Command(&connection).Execute(sql);
}

// Integer ids as decimal text for splicing into SQL.
QString id(qint64 value)
{
    return QString::number(value);
}

// A quantity the window computed or the user typed, as an SQL literal.
QString quantity(double value)
{
    // A double has only the precision it has; the cast makes the database compute with numeric
    // from here on.
    return db::literal(QVariant(value)) + "::numeric";
}

// Every stock row of the item, locked in id order, the one order all actions use.
void lockStock(db::Connection& connection, qint64 item)
{
    // The selected ids are thrown away; only the row locks matter, and they are held until the
    // transaction ends. Because every action takes an item's rows in the same id order, two of
    // them on the same item queue one behind the other rather than each holding a row the other
    // waits for.
    execute(connection, QStringLiteral("select id from stk_stocks.stock where id_ii=%1 "
                                       "order by id for update")
                            .arg(item));
}

QString warehouseFilter(qint64 warehouse)
{
    // Any negative warehouse means every warehouse. For example, 5 gives " and id_stock=5".
    return warehouse < 0 ? QString() : QStringLiteral(" and id_stock=%1").arg(warehouse);
}

// Free quantity of the item's locked rows (of one warehouse, or of all for -1) covers
// `need`, a numeric SQL expression; `places` rounds the shortage first, -1 not at all.
bool covers(db::Connection& connection, qint64 item, qint64 warehouse, const QString& need,
            int places = -1)
{
    // Free is summed per row with negatives cut to zero, so an over-reserved row does not eat into
    // the others. Rows with count minus reserve of 10 and -3 give 10, not 7. A need of 10.004 with
    // places = 2 rounds the shortage of 0.004 to 0.00 and passes; without rounding it is refused.
    QString free = QStringLiteral("(select coalesce(sum(greatest(count-reserve, 0)), 0) from "
                                  "stk_stocks.stock where id_ii=%1%2)")
                       .arg(item)
                       .arg(warehouseFilter(warehouse));
    QString shortage = QStringLiteral("(%1 - %2)").arg(need, free);
    if (places >= 0)
        shortage = QStringLiteral("round(%1, %2)").arg(shortage).arg(places);
    // ok is 1 when the shortage is zero or less, that is, when the free quantity covers the need.
    return Row(connection, QStringLiteral("select (%1 <= 0)::int as ok").arg(shortage))
        .flag("ok");
}

// Raises the reserve of the item's rows (of one warehouse, or all) by `need` in total:
// the row with the most free first, then by id, each row at most up to its free quantity.
void reserveSpread(db::Connection& connection, qint64 item, qint64 warehouse,
                   const QString& need)
{
    // before is the running free of the rows ordered ahead, and each row takes least(free, need -
    // before). For example, rows with id 2/free 5, id 1/free 3, id 4/free 3 and a need of 7: id 2
    // takes 5, id 1 takes min(3, 2) = 2, and id 4 has before 8 and is skipped. If free falls
    // short, every row takes all of its free. arg fills %1 with the item, then %2 and %3 with the
    // filter and the need.
    execute(connection,
            QStringLiteral(
                "update stk_stocks.stock s set reserve = s.reserve + least(o.free, o.need - "
                "o.before) from (select id, free, %3 as need, coalesce(sum(free) over (order "
                "by free desc, id rows between unbounded preceding and 1 preceding), 0) as "
                "before from (select id, greatest(count-reserve, 0) as free from "
                "stk_stocks.stock where id_ii=%1%2) f) o where s.id = o.id and o.free > 0 and "
                "o.before < o.need")
                .arg(item)
                .arg(warehouseFilter(warehouse), need));
}

// The unit price an issue line carries: the stock price of the item (at one warehouse).
QString stockPrice(qint64 item, qint64 warehouse)
{
    // The price of the lowest-id stock row of the item, 0 when there is none. It is a subquery
    // spliced into the insert, so it is read as the insert runs.
    return QStringLiteral("coalesce((select price from stk_stocks.stock where id_ii=%1%2 "
                          "order by id limit 1), 0)")
        .arg(item)
        .arg(warehouseFilter(warehouse));
}

void writeIssueLine(db::Connection& connection, qint64 item, const QString& amount,
                    qint64 request, qint64 line, qint64 warehouse)
{
    // amount is an SQL expression, not a number. The line is written with id_stock_out 0 and
    // accept false, and a negative warehouse is stored as 0.
    execute(connection,
            QStringLiteral("INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, "
                           "price, d_datetime, accept, id_app_doc, id_app_spec, id_stock) "
                           "VALUES(%1, 0, %2, %3, now()::t_datetime, false, %4, %5, %6)")
                .arg(id(item), amount, stockPrice(item, warehouse), id(request), id(line),
                     id(warehouse < 0 ? 0 : warehouse)));
}

// Locks the line; refuses a line that is gone, or one already taken when it must be free.
void lockLine(db::Connection& connection, qint64 lineId, bool mustBeFree)
{
    // "for update" holds the line until the transaction ends, so two workstations act on one line
    // in turn.
    Row locked(connection, QStringLiteral("select accept::int as accept from mnf_app.app_spec "
                                          "where id=%1 for update")
                               .arg(lineId));
    if (!locked.found())
        throw Refusal(kNoLine);
    if (mustBeFree && locked.flag("accept"))
        throw Refusal(kTaken);
}

bool hasProcess(db::Connection& connection, qint64 item)
{
    return Row(connection, QStringLiteral("select id from mnf_proc_tech.proc_tech where "
                                          "id_inventory_items=%1 limit 1")
                               .arg(item))
        .found();
}

// A unique index keeps one request per line even against writers that skip the line lock;
// its violation is the same refusal as finding the request there.
template <typename Action>
qint64 oncePerLine(const QString& refusal, Action action)
{
    // Per the comment above, 23505 is the unique-index violation. Any other database error is
    // rethrown unchanged. The action's transaction lives inside the lambda, so it is already gone
    // when this catch turns the violation into a Refusal.
    try {
        return action();
    } catch (const db::Error& e) {
        if (e.sqlState() == QLatin1String("23505"))
            throw Refusal(refusal);
        throw;
    }
}

} // namespace

// Every check, from the free line through the zero needs, the process and both stock covers, comes
// before the first write. A refusal therefore leaves nothing written by this call. Material and
// paint are checked and reserved against all warehouses, and the line is then marked accepted with
// state 1.
void takeIntoWork(db::Connection& connection, qint64 lineId)
{
    db::Transaction tx(connection);
    lockLine(connection, lineId, true);
    Row line(connection,
             QStringLiteral("select id_ii, id_app_doc, id_gds, id_ral, gds_need::text as "
                            "gds_need, massa_gds::text as massa_gds, ral_need::text as "
                            "ral_need, (gds_need = 0)::int as no_gds, (ral_need = 0)::int as "
                            "no_ral from mnf_app.v_app_spec where id=%1")
                 .arg(lineId));
    const qint64 item = line.id("id_ii");
    const qint64 material = line.id("id_gds");
    const qint64 paint = line.id("id_ral");
    // The zero tests are done in SQL, on the numeric values themselves.
    if (line.flag("no_gds"))
        throw Refusal(QStringLiteral("Потребность ТМЦ не может быть 0"));
    if (paint != 0 && line.flag("no_ral"))
        throw Refusal(QStringLiteral("Потребность краски не может быть 0"));
    if (!hasProcess(connection, item))
        throw Refusal(kNoProcess);

    lockStock(connection, material);
    if (!covers(connection, material, -1, line.number("gds_need")))
        throw Refusal(kMaterialShort);
    if (paint > 0) {
        lockStock(connection, paint);
        if (!covers(connection, paint, -1, line.number("ral_need")))
            throw Refusal(kPaintShort);
    }

    const qint64 request = line.id("id_app_doc");
    // The material issue line carries massa_gds as its amount, while the reserve below rises by
    // gds_need. Paint uses ral_need for both.
    writeIssueLine(connection, material, line.number("massa_gds"), request, lineId, -1);
    if (paint > 0)
        writeIssueLine(connection, paint, line.number("ral_need"), request, lineId, -1);
    execute(connection,
            QStringLiteral("UPDATE mnf_app.app_spec SET accept=true, state=1 WHERE id=%1")
                .arg(lineId));
    reserveSpread(connection, material, -1, line.number("gds_need"));
    if (paint > 0)
        reserveSpread(connection, paint, -1, line.number("ral_need"));
}

// Locks the line whether or not it is accepted; a request already linked to the line refuses. The
// new request copies the parent request's customer, person and dates and points at the line. Its
// one line is the blank, with the quantity given, no paint, price 0 and the blank's cost price.
// Returns the new request's id.
qint64 orderBlanks(db::Connection& connection, qint64 lineId, double amount, int masterId)
{
    const QString exists = QStringLiteral("Заявка на производство заготовок уже создана");
    return oncePerLine(exists, [&] {
        db::Transaction tx(connection);
        lockLine(connection, lineId, false);
        if (Row(connection, QStringLiteral("select id from mnf_app.app_doc where "
                                           "id_app_spec=%1")
                                .arg(lineId))
                .found())
            throw Refusal(exists);
        // The inner join to the processes means a blank with no process gives no row and is
        // refused. With several processes, the lowest id supplies the material.
        Row blank(connection,
                  QStringLiteral("select v.id_gds as blank, pt.id_gds as material, "
                                 "coalesce(ii.cost_price, 0)::text as cost from "
                                 "mnf_app.v_app_spec v join mnf_proc_tech.proc_tech pt on "
                                 "pt.id_inventory_items = v.id_gds join "
                                 "cmn_inventory_items.inventory_items ii on ii.id = v.id_gds "
                                 "where v.id=%1 order by pt.id limit 1")
                      .arg(lineId));
        if (!blank.found())
            throw Refusal(QStringLiteral("Нет ТП для производства заготовок"));
        // Row runs the insert, and returning id gives the new request's id as the first row.
        Row request(connection,
                    QStringLiteral("INSERT INTO mnf_app.app_doc(id_jur_person, id_person, "
                                   "d_mnf, d_out, id_app_doc, id_app_spec) select "
                                   "ad.id_jur_person, ad.id_person, ad.d_mnf, ad.d_out, "
                                   "as1.id_app_doc, as1.id from mnf_app.app_spec as1 join "
                                   "mnf_app.app_doc ad on ad.id = as1.id_app_doc where "
                                   "as1.id=%1 returning id")
                        .arg(lineId));
        const qint64 document = request.id("id");
        execute(connection,
                QStringLiteral("INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc, id_ral, "
                               "id_gds, price, cost_price, master_id)VALUES(%1, %2, %3, 0,%4, "
                               "0, %5,%6)")
                    .arg(id(blank.id("blank")), quantity(amount), id(document),
                         id(blank.id("material")), blank.number("cost"), id(masterId)));
        return document;
    });
}

// The same shape as orderBlanks. Any purchase request already linked to the line refuses, and the
// purchased item is the line's material or its paint, as what chooses.
qint64 orderPurchase(db::Connection& connection, qint64 lineId, Purchase what, double amount)
{
    const QString exists = what == Purchase::Material
        ? QStringLiteral("Заявка на закупку МТР уже создана")
        : QStringLiteral("Заявка на закупку краски уже создана");
    return oncePerLine(exists, [&] {
        db::Transaction tx(connection);
        lockLine(connection, lineId, false);
        if (Row(connection, QStringLiteral("select id from stk_purchase.purchase_doc where "
                                           "id_app_spec=%1")
                                .arg(lineId))
                .found())
            throw Refusal(exists);
        Row item(connection, QStringLiteral("select %1 as item from mnf_app.v_app_spec where "
                                            "id=%2")
                                 .arg(what == Purchase::Material ? "id_gds" : "id_ral")
                                 .arg(lineId));
        Row request(connection,
                    QStringLiteral("INSERT INTO stk_purchase.purchase_doc(id_person, d_in, "
                                   "id_app_doc, id_app_spec) select ad.id_person, ad.d_mnf, "
                                   "as1.id_app_doc, as1.id from mnf_app.app_spec as1 join "
                                   "mnf_app.app_doc ad on ad.id = as1.id_app_doc where "
                                   "as1.id=%1 returning id")
                        .arg(lineId));
        const qint64 document = request.id("id");
        // %2 appears twice; arg replaces both, so cnt and cnt_need both get the amount.
        execute(connection,
                QStringLiteral("INSERT INTO stk_purchase.purchase_spec(id_gds, cnt, "
                               "id_purchase_doc, cnt_need)VALUES(%1, %2, %3, %2)")
                    .arg(id(item.id("item")), quantity(amount), id(document)));
        return document;
    });
}

// The material warehouse is checked before the transaction opens. The quantity literal is spliced
// into the read. For example, with cnt_done 10: a quantity of 10 is whole; 4 splits the line; 12
// is refused as excess.
qint64 release(db::Connection& connection, const Release& r)
{
    if (r.materialWarehouse <= 0)
        throw Refusal(QStringLiteral("Не выбран склад расхода ТМЦ!"));
    db::Transaction tx(connection);
    lockLine(connection, r.lineId, true);
    const QString q = quantity(r.quantity);
    Row line(connection,
             QStringLiteral("select id_ii, id_app_doc, id_gds, id_ral, (cnt_done = %2)::int as "
                            "whole, (cnt_done < %2)::int as excess, (massa_1gds * %2)::text as "
                            "g, (coalesce(ral_cons, 0) * %2)::text as r from "
                            "mnf_app.v_app_spec where id=%1")
                 .arg(r.lineId)
                 .arg(q));
    const qint64 item = line.id("id_ii");
    const qint64 material = line.id("id_gds");
    const qint64 paint = line.id("id_ral");
    if (paint > 0 && r.paintWarehouse <= 0)
        throw Refusal(QStringLiteral("Не выбран склад расхода краски!"));
    // !(x > 0) also refuses NaN, for which every comparison is false.
    if (!(r.quantity > 0))
        throw Refusal(QStringLiteral("Количество должно быть больше нуля!"));
    if (line.flag("excess"))
        throw Refusal(QStringLiteral("Указано избыточное кол-во изделий!"));

    // The material's shortage is rounded to 2 places, as the window shows it; the reserve
    // then takes at most what the row holds free.
    const QString g = line.number("g");
    lockStock(connection, material);
    if (!covers(connection, material, -1, g, 2))
        throw Refusal(kMaterialShort);
    if (!covers(connection, material, r.materialWarehouse, g, 2))
        throw Refusal(QStringLiteral("Недостаточно ТМЦ на выбранном складе!"));
    const QString paintAmount = line.number("r");
    if (paint > 0) {
        lockStock(connection, paint);
        if (!covers(connection, paint, -1, paintAmount))
            throw Refusal(kPaintShort);
        if (!covers(connection, paint, r.paintWarehouse, paintAmount))
            throw Refusal(QStringLiteral("Недостаточно краски на выбранном складе!"));
    }
    if (!hasProcess(connection, item))
        throw Refusal(kNoProcess);

    qint64 reserved = r.lineId;
    // On a partial release, ins_app_spec is called with the quantity as its second argument, and
    // its returned id becomes the line that is released. The original keeps the rest: releasing 4
    // from a cnt of 10 leaves it 6.
    if (!line.flag("whole")) {
        reserved = Row(connection,
                       QStringLiteral("select mnf_app.ins_app_spec(a.id_ii, %2, a.id_app_doc, "
                                      "a.id_ral, a.id_gds, a.price) as ins_app_spec from "
                                      "mnf_app.app_spec a where a.id=%1")
                           .arg(r.lineId)
                           .arg(q))
                       .id("ins_app_spec");
        // The new part is the same line: the function starts it afresh.
        execute(connection,
                QStringLiteral("update mnf_app.app_spec n set master_id=o.master_id, "
                               "cost_price=o.cost_price, gds_price=o.gds_price, "
                               "job_price=o.job_price, id_stock_in=o.id_stock_in from "
                               "mnf_app.app_spec o where n.id=%1 and o.id=%2")
                    .arg(reserved)
                    .arg(r.lineId));
        execute(connection, QStringLiteral("UPDATE mnf_app.app_spec SET cnt=cnt-%1 WHERE id=%2")
                                .arg(q)
                                .arg(r.lineId));
    }
    const qint64 request = line.id("id_app_doc");
    // Issue lines and reserves now go to the released line, at the chosen warehouses. The function
    // returns that line's id, which is the original when the release is whole.
    writeIssueLine(connection, material, g, request, reserved, r.materialWarehouse);
    execute(connection,
            QStringLiteral("UPDATE mnf_app.app_spec SET accept=true, state=1 WHERE id=%1")
                .arg(reserved));
    reserveSpread(connection, material, r.materialWarehouse, g);
    if (paint > 0) {
        writeIssueLine(connection, paint, paintAmount, request, reserved, r.paintWarehouse);
        reserveSpread(connection, paint, r.paintWarehouse, paintAmount);
    }
    return reserved;
}

// Returns false without a Refusal when the line is gone, when accept_stock is 2, or when the state
// is below 2. The consumed amounts and the affected days are both read before the work records are
// deleted, because both come from those records.
bool clearWork(db::Connection& connection, qint64 lineId)
{
    db::Transaction tx(connection);
    Row line(connection,
             QStringLiteral("select id_ii, id_ral, (accept_stock <> 2 and state >= 2)::int as "
                            "undoable from mnf_app.app_spec where id=%1 for update")
                 .arg(lineId));
    if (!line.found() || !line.flag("undoable"))
        return false;
    const qint64 paint = line.id("id_ral");

    // What the work consumed, as recording it took it (the work-record window): the blank
    // by the first operation's pieces, from the warehouse of the line's blank issue line;
    // the paint by the painting pieces, from that of its paint issue line. Each goes back
    // once, to one row.
    Row consumed(connection,
                 QStringLiteral(
                     "select pt.id_gds as blank, (ii.massa * coalesce((select sum(s.kol_vo) "
                     "from accounts_dep.smena s where s.id_doc_item = a.id and exists (select "
                     "1 from mnf_proc_tech.tp_operation t where t.app_spec_id = a.id and "
                     "t.operation_id = s.o_id and t.orderby = 1)), 0))::text as blank_used, "
                     "(ii.ral_cons * coalesce((select sum(s.kol_vo) from accounts_dep.smena s "
                     "join mnf_operation.operation o on o.id = s.o_id join "
                     "mnf_operation.operation_type ot on ot.id = o.id_type where s.id_doc_item "
                     "= a.id and trim(ot.s_caption) = 'ПОКРАСКА'), 0))::text as paint_used "
                     "from mnf_app.app_spec a join cmn_inventory_items.inventory_items ii on "
                     "ii.id = a.id_ii left join mnf_proc_tech.proc_tech pt on pt.id = "
                     "coalesce((select t.tp_id from mnf_proc_tech.tp_operation t where "
                     "t.app_spec_id = a.id order by t.id limit 1), (select p.id from "
                     "mnf_proc_tech.proc_tech p where p.id_inventory_items = a.id_ii order by "
                     "p.id limit 1)) where a.id=%1")
                     .arg(lineId));
    // Adds the amount to both reserve and count of one stock row: the lowest-id row of the item at
    // the warehouse of the line's first issue line for that item, or warehouse 0 when there is
    // none. A zero amount changes nothing.
    auto giveBack = [&](qint64 item, const QString& amount) {
        execute(connection,
                QStringLiteral(
                    "update stk_stocks.stock set reserve=reserve+%1, count=count+%1 where id = "
                    "(select s.id from stk_stocks.stock s where s.id_ii=%2 and s.id_stock = "
                    "coalesce((select so.id_stock from stk_stocks.spec_out so where "
                    "so.id_gds=%2 and so.id_app_spec=%3 order by so.id limit 1), 0) order by "
                    "s.id limit 1) and %1 <> 0")
                    .arg(amount, id(item), id(lineId)));
    };
    // The blank comes from the process of the line's first process operation, or else from the
    // item's lowest-id process. A line with no process at all gives blank 0 and nothing back.
    if (consumed.found() && consumed.id("blank") != 0)
        giveBack(consumed.id("blank"), consumed.number("blank_used"));
    if (consumed.found() && paint != 0)
        giveBack(paint, consumed.number("paint_used"));

    // The line returns to state 2 with nothing done, and so do its process operations.
    execute(connection,
            QStringLiteral("UPDATE mnf_app.app_spec SET done=0, state=2 WHERE id=%1").arg(lineId));
    execute(connection,
            QStringLiteral("UPDATE mnf_proc_tech.tp_operation SET done=0 WHERE app_spec_id=%1")
                .arg(lineId));

    // The days the records fill, each set afterwards to the hours left on it, as deleting
    // one work record does.
    std::set<std::tuple<qint64, qint64, QDate>> days;
    {
        db::Query records(&connection);
        records.setSQL(QStringLiteral("select distinct w_id, smena, data from "
                                      "accounts_dep.smena where id_doc_item=%1 and data is not "
                                      "null")
                           .arg(lineId));
        records.Open();
        for (records.First(); !records.Eof(); records.Next())
            days.emplace(records.FieldByName("w_id").asInteger(),
                         records.FieldByName("smena").asInteger(),
                         records.FieldByName("data").asDate());
    }
    execute(connection,
            QStringLiteral("delete from accounts_dep.smena where id_doc_item=%1").arg(lineId));
    // Runs after the delete, so each day column is set to the hours of the records left for that
    // worker and shift, 0 when none remain. For example, a record on day 7 sets column d7 of that
    // month's and year's row.
    for (const auto& [worker, shift, date] : days) {
        execute(connection,
                QStringLiteral("update accounts_dep.h_tabel set d%1=(select coalesce(sum(time), "
                               "0) from accounts_dep.smena where w_id=%2 and smena=%3 and "
                               "data=%4) where w_id=%2 and smena=%3 and month=%5 and year=%6")
                    .arg(date.day())
                    .arg(worker)
                    .arg(shift)
                    .arg(db::literal(date))
                    .arg(date.month())
                    .arg(date.year()));
    }
    // Reached only when the line was found and undoable and every statement ran.
    return true;
}

} // namespace reservation
