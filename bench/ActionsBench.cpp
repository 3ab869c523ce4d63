#include "ActionsBench.h"

#include "ActionTimer.h"
#include "BenchDatabase.h"

#include <QDate>
#include <QList>
#include <algorithm>
#include <db/Connection.h>
#include <db/FirstRow.h>
#include <db/Query.h>
#include <functional>
#include <memory>
#include <plant/requests/Reservation.h>
#include <plant/shipping/Shipments.h>
#include <plant/shopfloor/WorkRecords.h>
#include <plant/supply/Issue.h>
#include <plant/supply/Purchases.h>
#include <plant/supply/ReceiptFromPurchases.h>
#include <plant/warehouses/FinishedGoods.h>
#include <plant/warehouses/Receipts.h>
#include <plant/warehouses/Transfers.h>
#include <utility>
#include <vector>

namespace {

using Row = db::FirstRow;

constexpr int kTargets = ActionTimer::kTargets;

// The first two columns of every row the statement selects, its "?" bound to `values`; read
// whole before any action runs on the connection.
std::vector<std::pair<qint64, qint64>> pairsOf(db::Connection& connection, const QString& sql,
                                               std::vector<QVariant> values = {})
{
    db::Query query(&connection);
    query.setSQL(sql);
    query.setBoundValues(std::move(values));
    query.Open();
    const QStringList columns = query.fieldNames();
    std::vector<std::pair<qint64, qint64>> rows;
    for (query.First(); !query.Eof(); query.Next())
        rows.emplace_back(query[columns.at(0)].asInteger(),
                          columns.size() > 1 ? query[columns.at(1)].asInteger() : 0);
    return rows;
}

std::vector<qint64> idsOf(db::Connection& connection, const QString& sql,
                          std::vector<QVariant> values = {})
{
    std::vector<qint64> ids;
    for (const auto& row : pairsOf(connection, sql, std::move(values)))
        ids.push_back(row.first);
    return ids;
}

// One run of an action on its target: what readies the target just before (not timed), the
// action itself on the plant's connection (timed; returns the id of what it made, or 0) and
// what later actions build on what it made (only when it was not refused).
struct ActionRun {
    std::function<void()> prepare;
    std::function<qint64(db::Connection&)> act;
    std::function<void(qint64)> done;
};

// The road of a request line on one plant, each action on targets of its own: the plant's, or
// those the action before left (a line taken is chosen its warehouses, then issued, then
// worked on). Each member chooses or makes its targets and returns the runs on them.
class Road {
public:
    explicit Road(db::Connection& connection) : c_(connection) {}

    std::vector<ActionRun> acceptReceiptLines();
    std::vector<ActionRun> takeIntoWork();
    std::vector<ActionRun> chooseWarehouses();
    std::vector<ActionRun> issueLines();
    std::vector<ActionRun> recordWork();
    std::vector<ActionRun> deleteRecords();
    std::vector<ActionRun> receiveFinishedGoods();
    std::vector<ActionRun> transfer();
    std::vector<ActionRun> addShipmentLines();
    std::vector<ActionRun> ship();

private:
    // Runs the action on each target; `done` is left out.
    template <typename Action>
    std::vector<ActionRun> onEach(const std::vector<qint64>& targets, Action action)
    {
        std::vector<ActionRun> runs;
        for (qint64 target : targets)
            runs.push_back({{}, [=](db::Connection& c) { return action(c, target); }, {}});
        return runs;
    }

    db::Connection& c_;
    std::vector<qint64> taken_;          // request lines taken into work
    std::vector<qint64> chosen_;         // of those, the ones with every warehouse chosen
    std::vector<qint64> issued_;         // of those, the ones issued to production
    std::vector<qint64> records_;        // work records on them
    std::vector<qint64> shipmentLines_;  // lines put on shipment requests
};

// A generated plant has every receipt line accepted: the supply office prices and releases
// purchase lines of waiting request lines, and the storekeeper takes them into an order of a
// raw-material warehouse, all through their actions.
std::vector<ActionRun> Road::acceptReceiptLines()
{
    QList<qint64> released;
    for (qint64 line : idsOf(c_,
                             "select id from stk_purchase.purchase_spec where state = 0 and cnt "
                             "> 0 order by id limit ?",
                             {kTargets})) {
        Row item(c_,
                 "select coalesce(nullif(ii.cost_price, 0), 100)::text as price from "
                 "stk_purchase.purchase_spec ps join cmn_inventory_items.inventory_items ii on "
                 "ii.id = ps.id_gds where ps.id = ?",
                 {line});
        if (!item.found())
            continue;
        purchases::setPrice(c_, line, item.number("price"));
        if (purchases::toggleLine(c_, line, 0))
            released << line;
    }
    const qint64 order = Row(c_,
                             "insert into stk_stocks.stock_in(date_in, id_accomp_doc, "
                             "id_jur_pers, id_department) select current_date, '0', (select "
                             "min(id) from cmn_contractor.jur_person), (select min(id) from "
                             "cmn_department.department where type = 2) returning id")
                             .id("id");
    receipt_from_purchases::take(c_, order, released);
    return onEach(idsOf(c_,
                        "select id from stk_stocks.spec_in where id_stock_in = ? and not accept "
                        "order by id",
                        {order}),
                  [](db::Connection& c, qint64 line) {
                      receipts::acceptLine(c, line);
                      return line;
                  });
}

// Waiting lines whose material and paint one warehouse holds free, counting what the lines
// before them take: the runs do not compete for the same stock.
std::vector<ActionRun> Road::takeIntoWork()
{
    const std::vector<qint64> lines = idsOf(
        c_,
        "select id from (select v.id, v.id_gds, v.id_ral, sum(v.gds_need) over (partition by "
        "v.id_gds order by v.id) as gds_taken, sum(v.ral_need) over (partition by v.id_ral order "
        "by v.id) as ral_taken from mnf_app.v_app_spec v where v.state = 0 and not v.accept and "
        "v.gds_need > 0 and (v.id_ral = 0 or v.ral_need > 0)) l where l.gds_taken <= (select "
        "max(s.count - s.reserve) from stk_stocks.stock s where s.id_ii = l.id_gds) and "
        "(l.id_ral = 0 or l.ral_taken <= (select max(s.count - s.reserve) from stk_stocks.stock "
        "s where s.id_ii = l.id_ral)) order by l.id limit ?",
        {kTargets});
    std::vector<ActionRun> runs = onEach(lines, [](db::Connection& c, qint64 line) {
        reservation::takeIntoWork(c, line);
        return line;
    });
    for (ActionRun& run : runs)
        run.done = [this](qint64 line) { taken_.push_back(line); };
    return runs;
}

// The storekeeper names for each issue line of a line taken the warehouse that holds its
// reserve; a line is issued once every one of its issue lines has its warehouse.
std::vector<ActionRun> Road::chooseWarehouses()
{
    std::vector<ActionRun> runs;
    for (qint64 line : taken_) {
        const auto issueLines = pairsOf(
            c_,
            "select so.id, (select s.id_stock from stk_stocks.spec_out_stock r join "
            "stk_stocks.stock s on s.id = r.id_stock_row where r.id_spec_out = so.id order by "
            "r.cnt desc, s.id limit 1) as warehouse from stk_stocks.spec_out so where "
            "so.id_app_spec = ? and so.id_stock_out = 0 and not so.accept order by so.id",
            {line});
        auto left = std::make_shared<size_t>(issueLines.size());
        for (const auto& [issueLine, warehouse] : issueLines)
            runs.push_back({{},
                            [issueLine, warehouse](db::Connection& c) {
                                issue::chooseWarehouse(c, issueLine, warehouse);
                                return issueLine;
                            },
                            [this, line, left](qint64) {
                                if (--*left == 0)
                                    chosen_.push_back(line);
                            }});
    }
    return runs;
}

// Issued by its material line, as the issue list shows it.
std::vector<ActionRun> Road::issueLines()
{
    std::vector<ActionRun> runs;
    for (qint64 line : chosen_) {
        const qint64 material = Row(c_,
                                    "select so.id from stk_stocks.spec_out so join "
                                    "mnf_app.app_spec a on a.id = so.id_app_spec and so.id_gds = "
                                    "a.id_gds where a.id = ? and so.id_stock_out = 0 order by "
                                    "so.id limit 1",
                                    {line})
                                    .id("id");
        runs.push_back({{},
                        [material](db::Connection& c) {
                            issue::issueLine(c, material);
                            return material;
                        },
                        [this, line](qint64) { issued_.push_back(line); }});
    }
    return runs;
}

// A piece of each issued line's first operation, today, by the workers in turn: the record
// uses its share of the line's material.
std::vector<ActionRun> Road::recordWork()
{
    std::vector<ActionRun> runs;
    const std::vector<qint64> workers =
        idsOf(c_, "select id from cmn_contractor.person where b_employee order by id");
    for (size_t i = 0; i < issued_.size() && !workers.empty(); ++i) {
        work::NewRecord entry;
        entry.lineId = issued_[i];
        entry.pendingOperation = Row(c_,
                                     "select t.id from mnf_proc_tech.tp_operation t where "
                                     "t.app_spec_id = ? and t.cnt > t.done order by t.orderby, "
                                     "t.id limit 1",
                                     {entry.lineId})
                                     .id("id");
        entry.workerId = workers[i % workers.size()];
        entry.pieces = 1;
        entry.hours = 8;
        entry.date = QDate::currentDate();
        entry.shift = 1;
        runs.push_back({{},
                        [entry](db::Connection& c) { return work::record(c, entry); },
                        [this](qint64 record) { records_.push_back(record); }});
    }
    return runs;
}

// The records just made: each gives its material back.
std::vector<ActionRun> Road::deleteRecords()
{
    return onEach(records_, [](db::Connection& c, qint64 record) {
        work::remove(c, record);
        return record;
    });
}

// One done line marked in the receipt window and saved into a new order of the finished-goods
// warehouse: the window passes the lines it shows marked, this one.
std::vector<ActionRun> Road::receiveFinishedGoods()
{
    std::vector<ActionRun> runs;
    for (qint64 line : idsOf(c_,
                             "select id from mnf_app.app_spec where state = 3 and accept_stock = "
                             "0 and done > 0 order by id limit ?",
                             {kTargets})) {
        const qint64 order = Row(c_,
                                 "insert into stk_stocks.stock_in(date_in, id_accomp_doc, "
                                 "id_jur_pers, id_department) select current_date, '0', (select "
                                 "min(id) from cmn_department.department where type = -1 and id "
                                 "> 0), (select min(id) from cmn_department.department where "
                                 "type = 0) returning id")
                                 .id("id");
        runs.push_back({[this, line] { finished::mark(c_, {line}); },
                        [order, line](db::Connection& c) {
                            finished::receive(c, order, {line});
                            return order;
                        },
                        {}});
    }
    return runs;
}

// A unit of a raw-material row's free stock to another raw-material warehouse.
std::vector<ActionRun> Road::transfer()
{
    std::vector<ActionRun> runs;
    for (const auto& [row, warehouse] :
         pairsOf(c_,
                 "select s.id, (select min(d2.id) from cmn_department.department d2 where d2.type "
                 "= 2 and d2.id <> s.id_stock) as warehouse from stk_stocks.stock s join "
                 "cmn_department.department d on d.id = s.id_stock and d.type = 2 where s.count - "
                 "s.reserve >= 1 order by s.id limit ?",
                 {kTargets}))
        if (warehouse != 0)
            runs.push_back({{},
                            [row, warehouse](db::Connection& c) {
                                transfers::transfer(c, row, warehouse, 1);
                                return row;
                            },
                            {}});
    return runs;
}

// A piece of a received line with free finished stock on a new shipment request of its
// customer; one line of a product in a colour, so that no run takes another's stock.
std::vector<ActionRun> Road::addShipmentLines()
{
    std::vector<ActionRun> runs;
    for (qint64 line :
         idsOf(c_,
               "select id from (select a.id, row_number() over (partition by a.id_ii, a.id_ral "
               "order by a.id desc) as nth from mnf_app.app_spec a where a.state in (3, 4) and "
               "a.accept_stock = 2 and a.done - a.shipped >= 1 and (select "
               "coalesce(sum(greatest(s.count - s.reserve, 0)), 0) from stk_stocks.stock s join "
               "cmn_department.department d on d.id = s.id_stock and d.type in (0, 1) where "
               "s.id_ii = a.id_ii and s.id_ral = a.id_ral) >= 1) l where nth = 1 order by id desc "
               "limit ?",
               {kTargets})) {
        const qint64 request = Row(c_,
                                   "insert into stk_stocks.stock_out(id_person, id_jur_pers, "
                                   "id_accomp_doc, date_out) select ad.id_person, "
                                   "ad.id_jur_person, '0', current_date from mnf_app.app_spec a "
                                   "join mnf_app.app_doc ad on ad.id = a.id_app_doc where a.id "
                                   "= ? returning id",
                                   {line})
                                   .id("id");
        runs.push_back(
            {{},
             [request, line](db::Connection& c) { return shipments::addLine(c, request, line, 1); },
             [this](qint64 shipmentLine) { shipmentLines_.push_back(shipmentLine); }});
    }
    return runs;
}

// The lines just added, once the storekeeper has confirmed them.
std::vector<ActionRun> Road::ship()
{
    for (qint64 line : shipmentLines_)
        shipments::toggleConfirmed(c_, line);
    return onEach(shipmentLines_, [](db::Connection& c, qint64 line) {
        shipments::ship(c, line);
        return line;
    });
}

// The actions in the order of the road: the receipts bring material that lines are then taken
// with, and each action after takes what the one before left.
struct Action {
    const char* name;
    std::vector<ActionRun> (Road::*runs)();
};
const Action kActions[] = {
    {"accept_receipt_line", &Road::acceptReceiptLines},
    {"take_into_work", &Road::takeIntoWork},
    {"choose_warehouse", &Road::chooseWarehouses},
    {"issue", &Road::issueLines},
    {"record_work", &Road::recordWork},
    {"delete_record", &Road::deleteRecords},
    {"receive_finished_goods", &Road::receiveFinishedGoods},
    {"transfer", &Road::transfer},
    {"add_shipment_line", &Road::addShipmentLines},
    {"ship", &Road::ship},
};

}  // namespace

int runActionsBench(const BenchDatabase& server, const std::vector<BenchPlant>& plants)
{
    std::vector<std::unique_ptr<db::Connection>> connections;
    std::vector<std::unique_ptr<Road>> roads;
    for (const BenchPlant& plant : plants) {
        BenchDatabase database = server;
        database.database = plant.database;
        connections.push_back(std::make_unique<db::Connection>());
        connections.back()->setConnectionString(database.odbcConnectionString());
        connections.back()->Open();
        roads.push_back(std::make_unique<Road>(*connections.back()));
    }

    bool everyOne = true;
    for (const Action& action : kActions) {
        std::vector<std::vector<ActionRun>> runs;
        std::vector<ActionTimer> timers;
        size_t most = 0;
        for (size_t p = 0; p < plants.size(); ++p) {
            runs.push_back(((*roads[p]).*action.runs)());
            most = std::max(most, runs.back().size());
            const QString label = plants[p].label;
            timers.emplace_back((label.isEmpty() ? QString() : label + '_')
                                + QLatin1String(action.name));
        }
        for (size_t i = 0; i < most; ++i)
            for (size_t p = 0; p < plants.size(); ++p) {
                if (i >= runs[p].size())
                    continue;
                const ActionRun& run = runs[p][i];
                if (run.prepare)
                    run.prepare();
                qint64 made = 0;
                if (timers[p].run([&] { made = run.act(*connections[p]); }) && run.done)
                    run.done(made);
            }
        for (const ActionTimer& timer : timers)
            everyOne = timer.report() && everyOne;
    }
    return everyOne ? 0 : 1;
}
