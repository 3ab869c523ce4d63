/*
 * Drives each accepted request line below state 5 through its remaining steps. A line in state 1
 * is issued to production, every pending operation is recorded, a line in state 3 not yet taken
 * into stock is received into finished goods, and whatever is done but not shipped is shipped.
 * Each step calls the plant's own action functions on the given connection, so the same refusals
 * apply. A Refusal stops only its own line, which is printed with its message, and the loop goes
 * on. States are read again between steps because each step moves them on.
 */
#include "Drain.h"

#include <plant/warehouses/FinishedGoods.h>
#include <plant/supply/Issue.h>
#include <data/Refusal.h>
#include <plant/shipping/Shipments.h>
#include <plant/shopfloor/WorkRecords.h>
#include <db/FirstRow.h>
#include <db/Query.h>

#include <QDate>
#include <cstdio>
#include <vector>

namespace {

// Collects the column named "id" from every row, so every query passed in must name its column id.
std::vector<qint64> ids(db::Connection& connection, const QString& sql)
{
    db::Query query(&connection);
    query.setSQL(sql);
    query.Open();
    std::vector<qint64> found;
    for (query.First(); !query.Eof(); query.Next())
        found.push_back(query["id"].asInteger());
    return found;
}

// Returns 0 when the query finds no row, and callers use that 0 as false.
qint64 idOf(db::Connection& connection, const QString& sql)
{
    db::FirstRow row(connection, sql);
    return row.found() ? row.id("id") : 0;
}

// The storekeeper names, for each issue line, the warehouse that holds its reserve.
void issueToProduction(db::Connection& connection, qint64 line)
{
    // Lists the line's issue lines that are on no shipment and not yet accepted. For each one it
    // reports whether its goods are the request line's own goods (the material line) and which
    // warehouse holds the largest reserve row for it, or 0 when nothing is reserved.
    db::Query lines(&connection);
    lines.setSQL(QStringLiteral("select so.id, (so.id_gds = a.id_gds)::int as material, "
                                "coalesce((select s.id_stock from stk_stocks.spec_out_stock r "
                                "join stk_stocks.stock s on s.id = r.id_stock_row where "
                                "r.id_spec_out = so.id order by r.cnt desc limit 1), 0) as "
                                "holder from stk_stocks.spec_out so join mnf_app.app_spec a on "
                                "a.id = so.id_app_spec where so.id_app_spec=%1 and "
                                "so.id_stock_out=0 and not so.accept order by so.id")
                     .arg(line));
    lines.Open();
    qint64 material = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        // If several lines carry the request line's goods, the last one in id order is kept.
        if (lines["material"].asInteger() != 0)
            material = lines["id"].asInteger();
        // A warehouse is chosen only where a reserve exists; lines without one are left as they
        // are.
        if (lines["holder"].asInteger() != 0)
            issue::chooseWarehouse(connection, lines["id"].asInteger(),
                                   lines["holder"].asInteger());
    }
    // The issue is made through the material line, and material stays 0 when no line matched.
    issue::issueLine(connection, material);
}

// Every pending operation recorded to its last piece.
void recordEveryOperation(db::Connection& connection, qint64 line, qint64 worker)
{
    // Makes at most 20 records. Each pass takes the first pending operation by orderby and id, and
    // the loop returns early once none is pending or the line has left state 2.
    for (int step = 0; step < 20; ++step) {
        db::FirstRow pending(connection,
                             QStringLiteral("select t.id, (t.cnt - t.done)::text as open from "
                                            "mnf_proc_tech.tp_operation t join mnf_app.app_spec "
                                            "a on a.id = t.app_spec_id where a.id=%1 and "
                                            "a.state=2 and t.cnt > t.done order by t.orderby, "
                                            "t.id limit 1")
                                 .arg(line));
        if (!pending.found())
            return;
        work::NewRecord record;
        record.lineId = line;
        record.pendingOperation = pending.id("id");
        record.workerId = worker;
        // The whole open remainder is recorded at once: cnt 10 with done 4 gives a record of 6
        // pieces.
        record.pieces = pending.text("open").toDouble();
        record.date = QDate::currentDate();
        work::record(connection, record);
    }
}

void receiveIntoFinishedGoods(db::Connection& connection, qint64 line)
{
    // After marking the line finished, a receipt order is made at the type 0 department with the
    // lowest id, and the line is received into that order.
    finished::mark(connection, {line});
    const qint64 order = idOf(connection, "insert into stk_stocks.stock_in(date_in, "
                                          "id_accomp_doc, id_jur_pers, id_department) select "
                                          "current_date, '0', 0, min(id) from "
                                          "cmn_department.department where type = 0 "
                                          "returning id");
    finished::receive(connection, order, {line});
}

void shipAll(db::Connection& connection, qint64 line)
{
    // The remainder is done minus shipped; done 10 with shipped 4 adds a shipment line of 6, and a
    // remainder of 0 or less adds none.
    db::FirstRow left(connection, QStringLiteral("select (done - shipped)::text as left from "
                                                 "mnf_app.app_spec where id=%1")
                                      .arg(line));
    if (left.text("left").toDouble() > 0) {
        const qint64 request = idOf(connection, "insert into stk_stocks.stock_out(id_person, "
                                                "id_jur_pers, id_accomp_doc, date_out) values "
                                                "(0, 0, 0, current_date) returning id");
        shipments::addLine(connection, request, line, left.number("left"));
    }
    // Ships every still-unshipped shipment line of this request line, including lines made before
    // the drain.
    for (qint64 waiting : ids(connection, QStringLiteral("select id from stk_stocks.spec_out "
                                                         "where id_app_spec=%1 and "
                                                         "id_stock_out<>0 and so_state=0")
                                              .arg(line))) {
        // toggleConfirmed flips the mark, so it is called only on lines not yet accepted; calling
        // it on an accepted line would unconfirm it before shipping.
        if (!db::FirstRow(connection, QStringLiteral("select 1 from stk_stocks.spec_out where "
                                                     "id=%1 and accept")
                                          .arg(waiting))
                 .found())
            shipments::toggleConfirmed(connection, waiting);
        shipments::ship(connection, waiting);
    }
}

} // namespace

long long drainTakenLines(db::Connection& connection)
{
    // The employee with the lowest id does every work record.
    const qint64 worker =
        idOf(connection, "select min(id) as id from cmn_contractor.person where b_employee");
    // Read twice: once for the lines to drain, and again at the end to count those still open.
    const QString open = QStringLiteral("select id from mnf_app.app_spec where accept and "
                                        "state < 5 order by id");
    for (qint64 line : ids(connection, open)) {
        try {
            // The state is read at the moment of each step, since the issue and the records before
            // it change it.
            if (idOf(connection, QStringLiteral("select id from mnf_app.app_spec where id=%1 and "
                                                "state=1")
                                     .arg(line)))
                issueToProduction(connection, line);
            recordEveryOperation(connection, line, worker);
            if (idOf(connection, QStringLiteral("select id from mnf_app.app_spec where id=%1 and "
                                                "state=3 and accept_stock<>2")
                                     .arg(line)))
                receiveIntoFinishedGoods(connection, line);
            shipAll(connection, line);
        } catch (const Refusal& refusal) {
            std::fprintf(stderr, "# line %lld stuck: %s\n", line, qPrintable(refusal.message()));
        }
    }
    // The number of lines still accepted and below state 5 after the pass, stuck lines included.
    return qint64(ids(connection, open).size());
}
