#include "PlantActions.h"

#include <Issue.h>
#include <Receipts.h>
#include <Reservation.h>
#include <Shipments.h>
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

// The storekeeper chooses, for each issue line of a reserved line, the warehouse holding its
// reserve, then issues the line.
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
                                     "stk_stocks.stock s where s.id_ii = so.id_gds and "
                                     "s.reserve >= so.cnt_gds order by s.reserve desc, s.id "
                                     "limit 1) as holder, (so.id_gds = a.id_gds)::int as "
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
    shipments::addLine(connection, *request, line["id"].asInteger(), QString::number(pieces));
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

} // namespace

const std::vector<PlantAction>& plantActions()
{
    static const std::vector<PlantAction> actions{
        {"take_whole_line", 3, takeWholeLine},
        {"take_part_of_line", 2, takePartOfLine},
        {"issue_to_production", 4, issueToProduction},
        {"accept_receipt_line", 2, acceptReceiptLine},
        {"add_shipment_line", 2, addShipmentLine},
        {"ship_line", 2, shipLine},
        {"delete_shipment_line", 1, deleteShipmentLine},
    };
    return actions;
}
