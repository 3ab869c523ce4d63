#include "PlantActions.h"

#include "Workstation.h"

#include <plant/catalogues/Items.h>
#include <plant/requests/RequestDocuments.h>
#include <plant/requests/Reservation.h>
#include <plant/shipping/Shipments.h>
#include <plant/shopfloor/WorkRecords.h>
#include <plant/supply/Issue.h>
#include <plant/supply/Purchases.h>
#include <plant/supply/ReceiptFromPurchases.h>
#include <plant/warehouses/FinishedGoods.h>
#include <plant/warehouses/Receipts.h>
#include <plant/warehouses/Transfers.h>

#include <QDate>
#include <cmath>
#include <db/FirstRow.h>
#include <db/Query.h>

namespace {

using Random = std::mt19937;
using Row = db::FirstRow;

int between(Random& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool chance(Random& random, int percent)
{
    return between(random, 1, 100) <= percent;
}

double round2(double value)
{
    return std::round(value * 100) / 100;
}

double round4(double value)
{
    return std::round(value * 10000) / 10000;
}

// A random row of those the list shows (`sql` without its order), as the user's choice.
Row anyRow(db::Connection& connection, const QString& sql, const std::vector<QVariant>& values = {})
{
    return Row(connection, sql + QStringLiteral(" order by random() limit 1"), values);
}

// The usual turn of a list window: one row of its list, picked as the user picks, and the
// action on its id; false when the list is empty.
template <typename Call>
bool actOnAnyRow(Workstation& desk, Act act, const char* sql, Call call)
{
    db::Connection& c = desk.connection();
    Row row = anyRow(c, QString::fromUtf8(sql));
    if (!row.found())
        return false;
    desk.act(act, [&] { return call(c, row.id("id")); });
    return true;
}

// The "id" of up to `most` random rows of the list.
QList<qint64> someIds(db::Connection& connection, const QString& sql, int most,
                      const std::vector<QVariant>& values = {})
{
    db::Query query(&connection);
    query.setSQL(sql + QStringLiteral(" order by random() limit %1").arg(most));
    query.setBoundValues(values);
    query.Open();
    QList<qint64> ids;
    for (query.First(); !query.Eof(); query.Next())
        ids << query["id"].asInteger();
    return ids;
}

// ------------------------------------------------------------------ requests in production

// The requests-in-production window: a double-click on a line whose free stock covers it.
bool takeIntoWork(Workstation& desk, Random&)
{
    return actOnAnyRow(desk, Act::TakeIntoWork,
                       "select id from mnf_app.v_app_spec55 where not accept and gds_need <> 0 "
                       "and stk_gds >= gds_need and (id_ral = 0 or (ral_need <> 0 and stk_ral "
                       ">= ral_need))",
                       [](db::Connection& c, qint64 id) { reservation::takeIntoWork(c, id); });
}

// The same double-click on a line the stock does not cover: blanks from the plant's shop or a
// purchase for what the material lacks, then a purchase of the paint.
bool orderMissing(Workstation& desk, Random&)
{
    db::Connection& c = desk.connection();
    Row line = anyRow(c,
                      "select v.id, v.id_type_gds, v.gds_need, v.stk_gds, v.ral_need, v.stk_ral "
                      "from mnf_app.v_app_spec55 v where not v.accept and (v.stk_gds < "
                      "v.gds_need or v.stk_ral < v.ral_need) and not exists (select 1 from "
                      "mnf_app.app_doc d where d.id_app_spec = v.id) and not exists (select 1 "
                      "from stk_purchase.purchase_doc p where p.id_app_spec = v.id)");
    if (!line.found())
        return false;
    const qint64 id = line.id("id");
    const double materialShort = round4(line.number("gds_need") - line.number("stk_gds"));
    const double paintShort = round4(line.number("ral_need") - line.number("stk_ral"));
    if (materialShort > 0) {
        if (line.id("id_type_gds") != 0)
            desk.act(Act::OrderBlanks,
                     [&] { return reservation::orderBlanks(c, id, materialShort, 0); });
        else
            desk.act(Act::OrderPurchase, [&] {
                return reservation::orderPurchase(c, id, reservation::Purchase::Material,
                                                  materialShort);
            });
    }
    if (paintShort > 0)
        desk.act(Act::OrderPurchase, [&] {
            return reservation::orderPurchase(c, id, reservation::Purchase::Paint, paintShort);
        });
    return true;
}

// The free stock of an item per warehouse, as the release window lists it.
struct WarehouseStock {
    qint64 warehouse = -1;
    double free = 0;
};

std::vector<WarehouseStock> stockOf(db::Connection& connection, qint64 item)
{
    db::Query query(&connection);
    query.setSQL("select id_stock, sum(count - reserve)::text as free from stk_stocks.stock "
                 "where id_ii = ? group by id_stock order by id_stock");
    query.setBoundValues({item});
    query.Open();
    std::vector<WarehouseStock> stock;
    for (query.First(); !query.Eof(); query.Next())
        stock.push_back({query["id_stock"].asInteger(), query["free"].asFloat()});
    return stock;
}

WarehouseStock anyWarehouseWithStock(const std::vector<WarehouseStock>& stock, Random& random)
{
    std::vector<WarehouseStock> some;
    for (const WarehouseStock& s : stock)
        if (s.free > 0)
            some.push_back(s);
    if (some.empty())
        return {};
    return some[between(random, 0, int(some.size()) - 1)];
}

// The reserve window's "Резерв" and the release window: part of a line, or all of it, from
// the warehouses the user picks, in as many pieces as the window lets through.
bool release(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    Row line = anyRow(c,
                      "select id, cnt_done, massa_1gds, ral_cons, id_gds, id_ral, stk_gds, "
                      "stk_ral from mnf_app.v_app_spec where not accept and cnt_done > 0 and "
                      "stk_gds > 0 and gds_need <> 0 and (id_ral = 0 or (ral_need <> 0 and "
                      "stk_ral > 0))");
    if (!line.found())
        return false;
    const bool painted = line.id("id_ral") > 0;
    const double perPiece = line.number("massa_1gds");
    const double paintPerPiece = painted ? line.number("ral_cons") : 0;
    const WarehouseStock material = anyWarehouseWithStock(stockOf(c, line.id("id_gds")), random);
    const WarehouseStock paint =
        painted ? anyWarehouseWithStock(stockOf(c, line.id("id_ral")), random) : WarehouseStock();
    if (material.warehouse < 0 || (painted && paint.warehouse < 0))
        return false;
    // The window's checks, from the most the user might type down to one piece.
    auto passes = [&](double q) {
        return round2(perPiece * q - line.number("stk_gds")) <= 0
            && line.number("stk_ral") >= paintPerPiece * q
            && round2(perPiece * q - material.free) <= 0 && paint.free >= paintPerPiece * q;
    };
    int most = int(std::floor(line.number("cnt_done")));
    if (perPiece > 0)
        most = std::min(most, int(std::floor((material.free + 0.005) / perPiece)));
    if (paintPerPiece > 0)
        most = std::min(most, int(std::floor(paint.free / paintPerPiece)));
    if (most < 1)
        return false;
    const double quantity = between(random, 1, most);
    if (!passes(quantity))
        return false;
    reservation::Release request;
    request.lineId = line.id("id");
    request.quantity = quantity;
    request.materialWarehouse = material.warehouse;
    request.paintWarehouse = painted ? paint.warehouse : -1;
    desk.act(Act::Release, [&] { return reservation::release(c, request); });
    return true;
}

// "Очистить работы": the recorded work of a line in production undone.
bool clearWork(Workstation& desk, Random&)
{
    return actOnAnyRow(desk, Act::ClearWork,
                       "select id from mnf_app.app_spec where state >= 2 and accept_stock <> 2",
                       [](db::Connection& c, qint64 id) { return reservation::clearWork(c, id); });
}

// The request list deletes a request none of whose lines is started.
bool deleteRequest(Workstation& desk, Random&)
{
    return actOnAnyRow(desk, Act::DeleteRequest,
                       "select d.id from mnf_app.app_doc d where d.id_app_doc = 0 and not "
                       "exists (select 1 from mnf_app.app_spec s where s.id_app_doc = d.id "
                       "and (s.state <> 0 or exists (select 1 from mnf_app.app_doc b where "
                       "b.id_app_spec = s.id)))",
                       [](db::Connection& c, qint64 id) { return requests::deleteRequest(c, id); });
}

bool deleteRequestLine(Workstation& desk, Random&)
{
    return actOnAnyRow(
        desk, Act::DeleteRequestLine,
        "select s.id from mnf_app.app_spec s where s.state = 0 and not exists "
        "(select 1 from mnf_app.app_doc d where d.id_app_spec = s.id)",
        [](db::Connection& c, qint64 id) { return requests::deleteRequestLine(c, id); });
}

// ------------------------------------------------------------------ purchases

bool addPurchaseLine(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    Row request = anyRow(c, "select id from stk_purchase.purchase_doc");
    if (!request.found())
        return false;
    // The item picker offers every raw material and paint; the window refuses one already there.
    Row item = anyRow(c,
                      "select ii.id from cmn_inventory_items.inventory_items ii where "
                      "ii.id > 0 and ii.id_type in (0, 3) and not exists (select 1 from "
                      "stk_purchase.purchase_spec ps where ps.id_purchase_doc = ? and "
                      "ps.id_gds = ii.id)",
                      {request.id("id")});
    if (!item.found())
        return false;
    const double quantity = between(random, 1, 4000) / 100.0;
    const double price = between(random, 100, 90000) / 100.0;
    desk.act(Act::AddPurchaseLine, [&] {
        return purchases::addLine(c, request.id("id"), item.id("id"), quantity, price);
    });
    return true;
}

// The price cell of a purchase line: lines a planner ordered come without one.
bool pricePurchaseLine(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    Row line = anyRow(c,
                      chance(random, 70) ? "select id from stk_purchase.purchase_spec where "
                                           "state in (0, 1) and coalesce(gds_price, 0) = 0"
                                         : "select id from stk_purchase.purchase_spec where "
                                           "state in (0, 1)");
    if (!line.found())
        return false;
    const double price = between(random, 100, 90000) / 100.0;
    desk.act(Act::PricePurchaseLine, [&] { purchases::setPrice(c, line.id("id"), price); });
    return true;
}

// A double-click on a priced line releases it to the buyer, or holds a released one back.
bool releasePurchaseLine(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    Row line = anyRow(c,
                      "select id, state from stk_purchase.purchase_spec where state = ? and "
                      "coalesce(gds_price, 0) <> 0",
                      {chance(random, 85) ? 0 : 1});
    if (!line.found())
        return false;
    const int shown = int(line.id("state"));
    desk.act(Act::ReleasePurchaseLine,
             [&] { return purchases::toggleLine(c, line.id("id"), shown); });
    return true;
}

bool deletePurchaseLine(Workstation& desk, Random&)
{
    return actOnAnyRow(desk, Act::DeletePurchaseLine,
                       "select id from stk_purchase.purchase_spec where state = 0",
                       [](db::Connection& c, qint64 id) { return purchases::deleteLine(c, id); });
}

bool deletePurchaseRequest(Workstation& desk, Random&)
{
    db::Connection& c = desk.connection();
    Row request = anyRow(c,
                         "select d.id from stk_purchase.purchase_doc d where not exists "
                         "(select 1 from stk_purchase.purchase_spec s where "
                         "s.id_purchase_doc = d.id and s.state <> 0)");
    if (!request.found())
        return false;
    desk.act(Act::DeletePurchaseRequest,
             [&] { return purchases::deleteRequest(c, request.id("id")); });
    return true;
}

// A receipt order of a raw warehouse takes a few released purchase lines chosen in the list.
bool receiveFromPurchases(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    Row order = anyRow(c,
                       "select si.id from stk_stocks.stock_in si join "
                       "cmn_department.department d on d.id = si.id_department where "
                       "d.type = 2");
    const QList<qint64> lines = someIds(
        c, "select id from stk_purchase.purchase_spec where state = 1", between(random, 1, 4));
    if (!order.found() || lines.isEmpty())
        return false;
    desk.act(Act::ReceiveFromPurchases,
             [&] { return receipt_from_purchases::take(c, order.id("id"), lines).taken; });
    return true;
}

// ------------------------------------------------------------------ receipt orders

bool acceptReceiptLine(Workstation& desk, Random&)
{
    return actOnAnyRow(desk, Act::AcceptReceiptLine,
                       "select id from stk_stocks.spec_in where not accept and id_app_spec = 0",
                       [](db::Connection& c, qint64 id) { return receipts::acceptLine(c, id); });
}

bool deleteReceiptLine(Workstation& desk, Random&)
{
    return actOnAnyRow(desk, Act::DeleteReceiptLine,
                       "select id from stk_stocks.spec_in where not accept and id_app_spec = 0",
                       [](db::Connection& c, qint64 id) { receipts::deleteLine(c, id); });
}

// An order of lines taken from purchases by mistake, none of them accepted yet.
bool deleteReceiptOrder(Workstation& desk, Random&)
{
    return actOnAnyRow(desk, Act::DeleteReceiptOrder,
                       "select si.id from stk_stocks.stock_in si where exists (select 1 from "
                       "stk_stocks.spec_in l where l.id_stock_in = si.id) and not exists "
                       "(select 1 from stk_stocks.spec_in l where l.id_stock_in = si.id and "
                       "(l.accept or l.id_purchase_spec = 0))",
                       [](db::Connection& c, qint64 id) { receipts::deleteOrder(c, id); });
}

// ------------------------------------------------------------------ finished goods

// The finished-goods receipt window's list: done lines not yet received.
const char* const kFinishedList =
    "select id from mnf_app.app_spec where state > 2 and done > 0 and accept_stock = ?";

// "Отметить" on a few rows chosen in the list: the unmarked among them get the mark.
bool markFinished(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    const QList<qint64> chosen = someIds(c, kFinishedList, between(random, 1, 3), {0});
    if (chosen.isEmpty())
        return false;
    desk.act(Act::MarkFinished, [&] { finished::flipMarks(c, chosen, {}); });
    return true;
}

// The same button on a marked row takes its mark off.
bool unmarkFinished(Workstation& desk, Random&)
{
    db::Connection& c = desk.connection();
    const QList<qint64> chosen = someIds(c, kFinishedList, 1, {1});
    if (chosen.isEmpty())
        return false;
    desk.act(Act::UnmarkFinished, [&] { finished::flipMarks(c, {}, chosen); });
    return true;
}

// "Принять" in a new order of a finished-goods or blanks warehouse: every line shown marked.
bool receiveFinished(Workstation& desk, Random&)
{
    db::Connection& c = desk.connection();
    Row order = anyRow(c,
                       "select si.id from stk_stocks.stock_in si join "
                       "cmn_department.department d on d.id = si.id_department where d.type "
                       "in (0, 1) and not exists (select 1 from stk_stocks.spec_in l where "
                       "l.id_stock_in = si.id)");
    const QList<qint64> marked = someIds(c, kFinishedList, 1000, {1});
    if (!order.found() || marked.isEmpty())
        return false;
    desk.act(Act::ReceiveFinished, [&] { return finished::receive(c, order.id("id"), marked); });
    return true;
}

// Part of a row's free stock to another warehouse of the same kind: finished goods and
// blanks stay where shipments and issues look for them, raw material among the raw
// warehouses.
bool transferStock(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    Row row = anyRow(c,
                     "select s.id, s.id_ii, s.id_stock, (s.count - s.reserve)::text as free, "
                     "(select d2.id from cmn_department.department d2 where d2.id <> d.id and "
                     "(d2.type in (0, 1)) = (d.type in (0, 1)) and d2.type in (0, 1, 2) order "
                     "by random() limit 1) as target from stk_stocks.stock s join "
                     "cmn_department.department d on d.id = s.id_stock where s.count - "
                     "s.reserve >= 0.01 and d.type in (0, 1, 2)");
    if (!row.found() || row.id("target") == 0)
        return false;
    const int cents = int(std::floor(row.number("free") * 100));
    const double amount = between(random, 1, cents) / 100.0;
    const StockMove move{row.id("id_ii"), row.id("id_stock"), row.id("target"), amount};
    desk.act(
        Act::Transfer, [&] { return transfers::transfer(c, row.id("id"), move.to, amount); }, move);
    return true;
}

// ------------------------------------------------------------------ shipments

// The office puts part of a received line on a shipment request that has not its product.
bool addShipmentLine(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    Row line = anyRow(c,
                      "select id, id_ii, floor(done - shipped)::int as left_over from "
                      "mnf_app.app_spec where state in (3, 4) and accept_stock = 2 and done - "
                      "shipped >= 1");
    if (!line.found())
        return false;
    Row request = anyRow(c,
                         "select so.id from stk_stocks.stock_out so where not exists (select 1 "
                         "from stk_stocks.spec_out l where l.id_stock_out = so.id and "
                         "l.id_gds = ?)",
                         {line.id("id_ii")});
    if (!request.found())
        return false;
    const double pieces = between(random, 1, int(line.id("left_over")));
    desk.act(Act::AddShipmentLine,
             [&] { return shipments::addLine(c, request.id("id"), line.id("id"), pieces); });
    return true;
}

// The storekeeper's double-click confirms a waiting line, now and then takes it back.
bool confirmShipmentLine(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    Row line = anyRow(c,
                      chance(random, 90) ? "select id from stk_stocks.spec_out where "
                                           "id_stock_out <> 0 and so_state = 0 and not accept"
                                         : "select id from stk_stocks.spec_out where "
                                           "id_stock_out <> 0 and so_state = 0 and accept");
    if (!line.found())
        return false;
    desk.act(Act::ConfirmShipmentLine,
             [&] { return shipments::toggleConfirmed(c, line.id("id")); });
    return true;
}

bool shipLine(Workstation& desk, Random&)
{
    return actOnAnyRow(desk, Act::Ship,
                       "select id from stk_stocks.spec_out where id_stock_out <> 0 and "
                       "so_state = 0 and accept",
                       [](db::Connection& c, qint64 id) { shipments::ship(c, id); });
}

bool deleteShipmentLine(Workstation& desk, Random&)
{
    return actOnAnyRow(desk, Act::DeleteShipmentLine,
                       "select id from stk_stocks.spec_out where id_stock_out <> 0 and "
                       "so_state = 0",
                       [](db::Connection& c, qint64 id) { return shipments::deleteLine(c, id); });
}

// ------------------------------------------------------------------ shop floor

// A master records work on a line's pending operation; now and then a brigade shares it,
// as the work entry window's "Разделить".
bool recordWork(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    Row line = anyRow(c,
                      "select a.id, (a.cnt - a.done)::int as open, (select t.id from "
                      "mnf_proc_tech.tp_operation t where t.app_spec_id = a.id and t.cnt > "
                      "t.done order by t.orderby, t.id limit 1) as pending from "
                      "mnf_app.app_spec a where a.state = 2 and a.cnt - a.done >= 1");
    if (!line.found() || line.id("pending") == 0)
        return false;
    db::Query people(&c);
    people.setSQL("select id from cmn_contractor.person where b_employee order by random() "
                  "limit 3");
    people.Open();
    if (people.IsEmpty())
        return false;
    work::NewRecord entry;
    entry.lineId = line.id("id");
    entry.pendingOperation = line.id("pending");
    entry.workerId = people["id"].asInteger();
    entry.pieces = between(random, 1, int(line.id("open")));
    entry.defects = between(random, 0, 1) * int(entry.pieces) / 4;
    entry.hours = between(random, 1, 8);
    entry.date = QDate::currentDate().addDays(-between(random, 0, 6));
    entry.shift = between(random, 1, 4);
    const qint64 record = desk.act(Act::RecordWork, [&] { return work::record(c, entry); });
    if (!chance(random, 33))
        return true;
    try {
        for (people.Next(); !people.Eof(); people.Next())
            work::addMember(c, record, people["id"].asInteger());
    } catch (...) {
        // Closing the window without dividing leaves the record its worker's alone.
        try {
            work::dropBrigade(c, record);
        } catch (...) {}
        throw;
    }
    desk.act(Act::DivideWork, [&] { return work::divide(c, record); });
    return true;
}

bool deleteWorkRecord(Workstation& desk, Random&)
{
    return actOnAnyRow(desk, Act::DeleteWorkRecord,
                       "select id from accounts_dep.smena where trim(ok) not in ('ok', 'да')",
                       [](db::Connection& c, qint64 id) { work::remove(c, id); });
}

// ------------------------------------------------------------------ issue to production

// The storekeeper names the warehouse of an issue line not yet issued: mostly the one that
// holds its reserve, now and then another that the list shows with the item.
bool chooseWarehouse(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    Row line =
        anyRow(c,
               chance(random, 80) ? "select so.id, so.id_gds from stk_stocks.spec_out so join "
                                    "mnf_app.app_spec a on a.id = so.id_app_spec where "
                                    "so.id_stock_out = 0 and not so.accept and so.id_stock = 0 and "
                                    "a.state = 1"
                                  : "select so.id, so.id_gds from stk_stocks.spec_out so join "
                                    "mnf_app.app_spec a on a.id = so.id_app_spec where "
                                    "so.id_stock_out = 0 and not so.accept and a.state = 1");
    if (!line.found())
        return false;
    Row warehouse = chance(random, 80)
        ? Row(c,
              "select s.id_stock from stk_stocks.spec_out_stock r join stk_stocks.stock s on "
              "s.id = r.id_stock_row where r.id_spec_out = ? order by r.cnt desc limit 1",
              {line.id("id")})
        : anyRow(c, "select id_stock from stk_stocks.stock where id_ii = ?", {line.id("id_gds")});
    if (!warehouse.found())
        return false;
    desk.act(Act::ChooseWarehouse,
             [&] { issue::chooseWarehouse(c, line.id("id"), warehouse.id("id_stock")); });
    return true;
}

// "Отпустить" on a material line whose warehouses, material and paint, are chosen.
bool issueLine(Workstation& desk, Random&)
{
    return actOnAnyRow(desk, Act::Issue,
                       "select so.id from stk_stocks.spec_out so join mnf_app.app_spec a on "
                       "a.id = so.id_app_spec join cmn_inventory_items.inventory_items ii on "
                       "ii.id = so.id_gds where so.id_stock_out = 0 and not so.accept and "
                       "so.id_stock <> 0 and ii.id_nom <> 7 and a.state = 1 and not exists "
                       "(select 1 from stk_stocks.spec_out p where p.id_app_spec = a.id and "
                       "p.id_stock_out = 0 and p.id_stock = 0)",
                       [](db::Connection& c, qint64 id) { return issue::issueLine(c, id); });
}

// ------------------------------------------------------------------ catalogue

// The item editor on an item some line takes material or paint by: its material or paint per
// piece a tenth up or down, while lines of it are in work. What they took stays what they give
// back.
bool editItem(Workstation& desk, Random& random)
{
    db::Connection& c = desk.connection();
    // Clerks see the catalogues disabled in the menu.
    if (!Row(c, "select pg_has_role('kirno_catalogues', 'member') as may").flag("may"))
        return false;
    Row row = anyRow(c,
                     "select id, marka, id_nom, id_type, id_msm, massa::text as massa, "
                     "width::text as width, thick::text as thick, massa_kg::text as massa_kg, "
                     "ral_cons::text as ral_cons from cmn_inventory_items.inventory_items where "
                     "massa > 0 or ral_cons > 0");
    if (!row.found())
        return false;
    items::Item item;
    item.marka = row.text("marka");
    item.kind = row.id("id_nom");
    item.type = row.id("id_type");
    item.unit = row.id("id_msm");
    item.massa = row.number("massa");
    item.width = row.number("width");
    item.thick = row.number("thick");
    item.massaKg = row.number("massa_kg");
    item.paintUse = row.number("ral_cons");
    const double factor = chance(random, 50) ? 0.9 : 1 / 0.9;
    if (item.paintUse > 0 && chance(random, 30))
        item.paintUse = round4(item.paintUse * factor);
    else
        item.massa = round4(item.massa * factor);
    desk.act(Act::EditItem, [&] { items::save(c, row.id("id"), item); });
    return true;
}

}  // namespace

const std::vector<PlantAction>& plantActions()
{
    static const std::vector<PlantAction> actions{
        {"take_into_work", 4, takeIntoWork},
        {"order_missing", 2, orderMissing},
        {"release", 3, release},
        {"clear_work", 1, clearWork},
        {"delete_request", 1, deleteRequest},
        {"delete_request_line", 1, deleteRequestLine},
        {"add_purchase_line", 2, addPurchaseLine},
        {"price_purchase_line", 2, pricePurchaseLine},
        {"release_purchase_line", 2, releasePurchaseLine},
        {"delete_purchase_line", 1, deletePurchaseLine},
        {"delete_purchase_request", 1, deletePurchaseRequest},
        {"receive_from_purchases", 2, receiveFromPurchases},
        {"accept_receipt_line", 3, acceptReceiptLine},
        {"delete_receipt_line", 1, deleteReceiptLine},
        {"delete_receipt_order", 1, deleteReceiptOrder},
        {"mark_finished", 3, markFinished},
        {"unmark_finished", 1, unmarkFinished},
        {"receive_finished", 2, receiveFinished},
        {"transfer", 2, transferStock},
        {"add_shipment_line", 3, addShipmentLine},
        {"confirm_shipment_line", 3, confirmShipmentLine},
        {"ship", 3, shipLine},
        {"delete_shipment_line", 1, deleteShipmentLine},
        {"record_work", 8, recordWork},
        {"delete_work_record", 1, deleteWorkRecord},
        {"choose_warehouse", 4, chooseWarehouse},
        {"issue", 4, issueLine},
        {"edit_item", 1, editItem},
    };
    return actions;
}
