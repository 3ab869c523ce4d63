#include "PlantActions.h"

#include <plant/warehouses/FinishedGoods.h>
#include <plant/supply/Issue.h>
#include <plant/warehouses/Receipts.h>
#include <plant/requests/Reservation.h>
#include <plant/shipping/Shipments.h>
#include <plant/warehouses/Transfers.h>
#include <plant/shopfloor/WorkRecords.h>
#include <db/Query.h>
#include <optional>

namespace {

// A random row of what the query selects (its first column is "id"), or nothing.
std::optional<qint64> anyOf(db::Connection& connection, const QString& sql)
{
    db::Query query(&connection);
    query.setSQL(sql + QStringLiteral(" order by random() limit 1"));
    query.Open();
    if (query.IsEmpty())
        return std::nullopt;
    return query["id"].asInteger();
}

qint64 valueOf(db::Connection& connection, const QString& sql)
{
    db::Query query(&connection);
    query.setSQL(sql);
    query.Open();
    return query.IsEmpty() ? 0 : query["id"].asInteger();
}

bool takeWholeLine(db::Connection& connection, std::mt19937&)
{
    auto line = anyOf(connection, "select id from mnf_app.app_spec where state = 0 and not "
                                  "accept");
    if (!line)
        return false;
    reservation::takeIntoWork(connection, *line);
    return true;
}

// The raw warehouse with the most of the item free, as the reserve window offers it.
qint64 fullestWarehouse(db::Connection& connection, qint64 item)
{
    return valueOf(connection, QStringLiteral("select id_stock as id from stk_stocks.stock "
                                              "where id_ii = %1 order by count - reserve desc, "
                                              "id limit 1")
                                   .arg(item));
}

bool takePartOfLine(db::Connection& connection, std::mt19937& random)
{
    db::Query line(&connection);
    line.setSQL("select id, cnt, id_gds, id_ral from mnf_app.app_spec where state = 0 and not "
                "accept and cnt >= 2 order by random() limit 1");
    line.Open();
    if (line.IsEmpty())
        return false;
    reservation::Release part;
    part.lineId = line["id"].asInteger();
    const qint64 count = line["cnt"].asInteger();
    part.quantity = double(std::uniform_int_distribution<qint64>(1, count - 1)(random));
    part.materialWarehouse = fullestWarehouse(connection, line["id_gds"].asInteger());
    if (const qint64 paint = line["id_ral"].asInteger())
        part.paintWarehouse = fullestWarehouse(connection, paint);
    reservation::release(connection, part);
    return true;
}

// The storekeeper chooses, for each issue line of a reserved line, the warehouse that holds
// its reserve, then issues the line.
bool issueToProduction(db::Connection& connection, std::mt19937&)
{
    auto line = anyOf(connection, "select a.id from mnf_app.app_spec a where a.state = 1 and "
                                  "exists (select 1 from stk_stocks.spec_out so where "
                                  "so.id_app_spec = a.id and so.id_gds = a.id_gds and "
                                  "so.id_stock_out = 0 and not so.accept)");
    if (!line)
        return false;
    db::Query issueLines(&connection);
    issueLines.setSQL(QStringLiteral("select so.id, so.id_stock, (select s.id_stock from "
                                     "stk_stocks.spec_out_stock r join stk_stocks.stock s on "
                                     "s.id = r.id_stock_row where r.id_spec_out = so.id order "
                                     "by r.cnt desc limit 1) as holder, (so.id_gds = "
                                     "a.id_gds)::int as "
                                     "material from stk_stocks.spec_out so join mnf_app.app_spec "
                                     "a on a.id = so.id_app_spec where so.id_app_spec = %1 and "
                                     "so.id_stock_out = 0 and not so.accept order by so.id")
                          .arg(*line));
    issueLines.Open();
    qint64 materialLine = 0;
    for (issueLines.First(); !issueLines.Eof(); issueLines.Next()) {
        const qint64 id = issueLines["id"].asInteger();
        if (issueLines["material"].asInteger() != 0)
            materialLine = id;
        if (issueLines["id_stock"].asInteger() == 0 && issueLines["holder"].asInteger() != 0)
            issue::chooseWarehouse(connection, id, issueLines["holder"].asInteger());
    }
    if (materialLine == 0)
        return false;
    return issue::issueLine(connection, materialLine);
}

bool acceptReceiptLine(db::Connection& connection, std::mt19937&)
{
    auto line = anyOf(connection, "select id from stk_stocks.spec_in where not accept and "
                                  "id_app_spec = 0");
    if (!line)
        return false;
    receipts::acceptLine(connection, *line);
    return true;
}

// The office puts part of a received line on a random shipment request.
bool addShipmentLine(db::Connection& connection, std::mt19937& random)
{
    db::Query line(&connection);
    line.setSQL("select id, (done - shipped)::int as left_over from mnf_app.app_spec where "
                "state in (3, 4) and accept_stock = 2 and done - shipped >= 1 order by "
                "random() limit 1");
    line.Open();
    auto request = anyOf(connection, "select id from stk_stocks.stock_out");
    if (line.IsEmpty() || !request)
        return false;
    const int pieces = std::uniform_int_distribution<int>(1, line["left_over"].asInt())(random);
    shipments::addLine(connection, *request, line["id"].asInteger(), pieces);
    return true;
}

// The storekeeper confirms a waiting line and ships it.
bool shipLine(db::Connection& connection, std::mt19937&)
{
    auto line = anyOf(connection, "select id from stk_stocks.spec_out where id_stock_out <> 0 "
                                  "and so_state = 0 and not accept");
    if (!line)
        return false;
    shipments::toggleConfirmed(connection, *line);
    shipments::ship(connection, *line);
    return true;
}

bool deleteShipmentLine(db::Connection& connection, std::mt19937&)
{
    auto line = anyOf(connection, "select id from stk_stocks.spec_out where id_stock_out <> 0 "
                                  "and so_state = 0");
    return line && shipments::deleteLine(connection, *line);
}

// A master records work on a line's pending operation, now and then with a brigade that
// shares it.
bool recordWork(db::Connection& connection, std::mt19937& random)
{
    db::Query line(&connection);
    line.setSQL("select a.id, (a.cnt - a.done)::int as open, (select t.id from "
                "mnf_proc_tech.tp_operation t where t.app_spec_id = a.id and t.cnt > t.done "
                "order by t.orderby limit 1) as pending from mnf_app.app_spec a where a.state "
                "= 2 and a.cnt - a.done >= 1 order by random() limit 1");
    line.Open();
    if (line.IsEmpty() || line["pending"].asInteger() == 0)
        return false;
    db::Query people(&connection);
    people.setSQL("select id from cmn_contractor.person where b_employee order by random() "
                  "limit 3");
    people.Open();
    if (people.IsEmpty())
        return false;
    work::NewRecord entry;
    entry.lineId = line["id"].asInteger();
    entry.pendingOperation = line["pending"].asInteger();
    entry.workerId = people["id"].asInteger();
    entry.pieces = std::uniform_int_distribution<int>(1, line["open"].asInt())(random);
    entry.defects = std::uniform_int_distribution<int>(0, 1)(random) * int(entry.pieces) / 4;
    entry.hours = std::uniform_int_distribution<int>(1, 8)(random);
    entry.date = QDate::currentDate().addDays(-std::uniform_int_distribution<int>(0, 6)(random));
    entry.shift = std::uniform_int_distribution<int>(1, 4)(random);
    const qint64 record = work::record(connection, entry);
    if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
        for (people.Next(); !people.Eof(); people.Next())
            work::addMember(connection, record, people["id"].asInteger());
        work::divide(connection, record);
    }
    return true;
}

bool deleteWorkRecord(db::Connection& connection, std::mt19937&)
{
    auto record = anyOf(connection, "select id from accounts_dep.smena where ok <> 'ok'");
    if (!record)
        return false;
    work::remove(connection, *record);
    return true;
}

// The storekeeper takes a done line into a new finished-goods receipt order, as the receipt
// windows do: the order's header, the line marked, the order received.
bool receiveFinishedLine(db::Connection& connection, std::mt19937&)
{
    auto line = anyOf(connection, "select id from mnf_app.app_spec where state = 3 and "
                                  "accept_stock = 0");
    if (!line)
        return false;
    db::Query order(&connection);
    order.setSQL("insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, "
                 "id_department) select current_date, '0', (select min(id) from "
                 "cmn_department.department where type = -1 and id > 0), (select min(id) from "
                 "cmn_department.department where type = 0) returning id");
    order.Open();
    finished::mark(connection, {*line});
    return finished::receive(connection, order["id"].asInteger(), {*line}) == 1;
}

// Part of a row's free stock to another warehouse of the same kind.
bool transferStock(db::Connection& connection, std::mt19937& random)
{
    db::Query row(&connection);
    // Finished goods and blanks stay where shipments and issues look for them, raw material
    // among the raw warehouses: a move elsewhere would strand a line that waits for them.
    row.setSQL("select s.id, floor(s.count - s.reserve)::int as whole, (select d2.id from "
               "cmn_department.department d2 where d2.id <> d.id and (d2.type in (0, 1)) = "
               "(d.type in (0, 1)) and d2.type in (0, 1, 2) order by random() limit 1) as "
               "target from stk_stocks.stock s join cmn_department.department d on d.id = "
               "s.id_stock where s.count - s.reserve >= 1 and d.type in (0, 1, 2) order by "
               "random() limit 1");
    row.Open();
    if (row.IsEmpty() || row["target"].asInteger() == 0)
        return false;
    const int amount = std::uniform_int_distribution<int>(1, row["whole"].asInt())(random);
    return transfers::transfer(connection, row["id"].asInteger(), row["target"].asInteger(),
                               amount);
}

} // namespace

const std::vector<PlantAction>& plantActions()
{
    static const std::vector<PlantAction> actions{
        {"take_whole_line", 3, takeWholeLine},
        {"take_part_of_line", 2, takePartOfLine},
        {"issue_to_production", 4, issueToProduction},
        {"accept_receipt_line", 2, acceptReceiptLine},
        {"record_work", 6, recordWork},
        {"delete_work_record", 1, deleteWorkRecord},
        {"receive_finished_line", 2, receiveFinishedLine},
        {"transfer_stock", 2, transferStock},
        {"add_shipment_line", 2, addShipmentLine},
        {"ship_line", 2, shipLine},
        {"delete_shipment_line", 1, deleteShipmentLine},
    };
    return actions;
}
