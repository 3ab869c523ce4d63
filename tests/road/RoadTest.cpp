// One request line along its whole road through the actions: taken into work, its warehouse
// chosen, issued, every operation recorded, received into finished goods, put on a shipment
// request and shipped. At each step the stock rows, what they hold for lines and the movement
// log must agree; the quantities that once left a line stuck go the same road.
#include "../requests/Plant.h"
#include "StockAccounts.h"

#include <plant/Pieces.h>
#include <plant/requests/Reservation.h>
#include <plant/shipping/Shipments.h>
#include <plant/shopfloor/WorkRecords.h>
#include <plant/supply/Issue.h>
#include <plant/warehouses/FinishedGoods.h>
#include <plant/warehouses/Transfers.h>

namespace {

class RoadTest : public PlantTest<DbTest> {
protected:
    void SetUp() override
    {
        PlantTest<DbTest>::SetUp();
        goodsWarehouse = plant.department("Склад ГП", Department::FinishedGoods);
        worker = plant.person("Иванов И.И.");
    }

    void expectAccountsAgree(const char* step) { expectStockAccountsAgree(connection(), step); }

    long long issueLineOf(long long requestLine, long long item)
    {
        return number(QStringLiteral("select id from stk_stocks.spec_out where id_app_spec=%1 "
                                     "and id_gds=%2 and id_stock_out=0")
                          .arg(requestLine)
                          .arg(item));
    }

    // What an issue line holds, as "warehouse:quantity" per row.
    QString heldFor(long long issueLine)
    {
        return scalar(QStringLiteral("select coalesce(string_agg(d.s_caption || ':' || "
                                     "trim_scale(r.cnt), ',' order by s.id), '') from "
                                     "stk_stocks.spec_out_stock r join stk_stocks.stock s on "
                                     "s.id = r.id_stock_row join cmn_department.department d on "
                                     "d.id = s.id_stock where r.id_spec_out=%1")
                          .arg(issueLine));
    }

    long long pendingStep(long long requestLine)
    {
        return number(QStringLiteral("select id from mnf_proc_tech.tp_operation where "
                                     "app_spec_id=%1 and cnt > done order by orderby, id limit 1")
                          .arg(requestLine));
    }

    long long record(long long requestLine, double pieces)
    {
        work::NewRecord w;
        w.lineId = requestLine;
        w.pendingOperation = pendingStep(requestLine);
        w.workerId = worker;
        w.pieces = pieces;
        w.hours = 4;
        w.date = QDate(2026, 3, 12);
        return work::record(connection(), w);
    }

    QString lineState(long long requestLine)
    {
        return scalar(QStringLiteral("select state || ' ' || trim_scale(done) || ' ' || "
                                     "accept_stock from mnf_app.app_spec where id=%1")
                          .arg(requestLine));
    }

    // From "Склад" to "Отгружено": the warehouses chosen, issued, worked in two records of
    // each step, received and shipped whole.
    void driveFromReserved(long long requestLine, long long materialWarehouse)
    {
        issue::chooseWarehouse(connection(), issueLineOf(requestLine, sheet), materialWarehouse);
        issue::chooseWarehouse(connection(), issueLineOf(requestLine, black), warehouseA);
        expectAccountsAgree("warehouses chosen");
        ASSERT_TRUE(issue::issueLine(connection(), issueLineOf(requestLine, sheet)));
        EXPECT_EQ(lineState(requestLine).section(' ', 0, 0), "2");
        const double pieces =
            number(QStringLiteral("select cnt from mnf_app.app_spec where id=%1").arg(requestLine));
        for (int step = 0; step < 2; ++step) {
            record(requestLine, 3);
            expectAccountsAgree("part of a step recorded");
            record(requestLine, pieces - 3);
            expectAccountsAgree("a step recorded");
        }
        EXPECT_EQ(lineState(requestLine).section(' ', 0, 0), "3");
        EXPECT_EQ(heldFor(issueLineOf(requestLine, sheet)), "") << "the line used all it held";
        EXPECT_EQ(heldFor(issueLineOf(requestLine, black)), "");

        finished::mark(connection(), {requestLine});
        const long long order = plant.receiptOrder(goodsWarehouse);
        EXPECT_EQ(finished::receive(connection(), order, {requestLine}), 1);
        expectAccountsAgree("received");
        const long long shipment = plant.shipment(customer, person);
        const long long shipped = shipments::addLine(connection(), shipment, requestLine, pieces);
        expectAccountsAgree("on a shipment request");
        ASSERT_TRUE(shipments::toggleConfirmed(connection(), shipped));
        shipments::ship(connection(), shipped);
        expectAccountsAgree("shipped");
        EXPECT_EQ(lineState(requestLine).section(' ', 0, 0), "5");
        EXPECT_EQ(stockOf(goodsWarehouse, bracket), "0/0");
    }

    long long goodsWarehouse = 0, worker = 0;
};

// Sheet is 30 kg in "Сырьё А" and 12 kg in "Сырьё Б", paint 5 kg in "Сырьё А"; a bracket takes
// 2 kg of sheet and 0.1 kg of paint.
TEST_F(RoadTest, ALineTakenIntoWorkTravelsToTheCustomer)
{
    const long long l = line(bracket, 10, black);
    reservation::takeIntoWork(connection(), l);
    EXPECT_EQ(heldFor(issueLineOf(l, sheet)), "Сырьё А:20");
    EXPECT_EQ(heldFor(issueLineOf(l, black)), "Сырьё А:1");
    expectAccountsAgree("taken into work");

    // The storekeeper would rather issue from "Сырьё Б", which cannot hold 20 kg: refused,
    // saying what it holds; then from "Сырьё А", where the reserve stays.
    EXPECT_EQ(
        refusalOf([&] { issue::chooseWarehouse(connection(), issueLineOf(l, sheet), warehouseB); }),
        QString::fromUtf8(issue::kReserveShort) + "\n"
            + QString::fromUtf8(issue::kCannotHold).arg("Сырьё Б", "20", "12"));
    EXPECT_EQ(heldFor(issueLineOf(l, sheet)), "Сырьё А:20");

    driveFromReserved(l, warehouseA);
    EXPECT_EQ(stockOf(warehouseA, sheet), "10/0");
    EXPECT_EQ(stockOf(warehouseB, sheet), "12/0");
    EXPECT_EQ(stockOf(warehouseA, black), "4/0");
}

TEST_F(RoadTest, ChoosingAnotherWarehouseMovesTheReserveThere)
{
    auto sheetInA = [&](int count) {
        exec(QStringLiteral("update stk_stocks.stock set count=%1 where id_stock=%2 and id_ii=%3")
                 .arg(count)
                 .arg(warehouseA)
                 .arg(sheet));
    };
    sheetInA(8);
    const long long l = line(bracket, 5, black);  // 10 kg: only "Сырьё Б" holds it
    reservation::takeIntoWork(connection(), l);
    EXPECT_EQ(heldFor(issueLineOf(l, sheet)), "Сырьё Б:10");
    sheetInA(12);
    issue::chooseWarehouse(connection(), issueLineOf(l, sheet), warehouseA);
    EXPECT_EQ(heldFor(issueLineOf(l, sheet)), "Сырьё А:10");
    EXPECT_EQ(stockOf(warehouseA, sheet), "12/10");
    EXPECT_EQ(stockOf(warehouseB, sheet), "12/0");
    expectAccountsAgree("reserve moved");
}

// The quantities that once left a line stuck for good.
TEST_F(RoadTest, TheQuantitiesThatBrokeTheRoad)
{
    // A need only two warehouses hold together is refused with the move to make first; once
    // moved, the line goes all the way.
    {
        SCOPED_TRACE("need spread over two warehouses");
        const long long l = line(bracket, 20, black);  // 40 kg of 30 + 12
        EXPECT_EQ(
            refusalOf([&] { reservation::takeIntoWork(connection(), l); }),
            QString::fromUtf8(reservation::kNotInOneWarehouse).arg("Лист", "40", "Сырьё А", "30"));
        EXPECT_EQ(lineState(l), "0 0 0");
        ASSERT_TRUE(transfers::transfer(
            connection(),
            number(QStringLiteral("select id from stk_stocks.stock where id_stock=%1 and "
                                  "id_ii=%2")
                       .arg(warehouseB)
                       .arg(sheet)),
            warehouseA, 12));
        reservation::takeIntoWork(connection(), l);
        EXPECT_EQ(heldFor(issueLineOf(l, sheet)), "Сырьё А:40");
        driveFromReserved(l, warehouseA);
        EXPECT_EQ(stockOf(warehouseA, sheet), "2/0");
    }
    {
        SCOPED_TRACE("a fraction of a piece");
        const long long l = line(bracket, 3, black);
        reservation::Release part;
        part.lineId = l;
        part.quantity = 1.5;
        part.materialWarehouse = warehouseA;
        part.paintWarehouse = warehouseA;
        EXPECT_EQ(refusalOf([&] { reservation::release(connection(), part); }),
                  QString::fromUtf8(pieces::kWholePieces));
    }
    {
        SCOPED_TRACE("short by what rounds away");
        // 0.996 kg free for a need of 1 kg: the line holds and uses what the row has.
        const long long small = plant.product("Шайба", {.mass = 0.1});
        plant.process(small, sheet, {"РЕЗКА"});
        exec(QStringLiteral("update stk_stocks.stock set count = 0.996 + reserve where "
                            "id_stock=%1 and id_ii=%2")
                 .arg(warehouseA)
                 .arg(sheet));
        const long long l = line(small, 10);
        reservation::Release whole;
        whole.lineId = l;
        whole.quantity = 10;
        whole.materialWarehouse = warehouseA;
        reservation::release(connection(), whole);
        EXPECT_EQ(heldFor(issueLineOf(l, sheet)), "Сырьё А:0.996");
        EXPECT_EQ(scalar(QStringLiteral("select trim_scale(cnt_gds)::text from stk_stocks.spec_out "
                                        "where id=%1")
                             .arg(issueLineOf(l, sheet))),
                  "0.996");
        issue::chooseWarehouse(connection(), issueLineOf(l, sheet), warehouseA);
        ASSERT_TRUE(issue::issueLine(connection(), issueLineOf(l, sheet)));
        record(l, 3);
        record(l, 7);
        expectAccountsAgree("the washers cut");
        EXPECT_EQ(stockOf(warehouseA, sheet).section('/', 1), "0");
        EXPECT_EQ(
            scalar(QStringLiteral("select trim_scale(sum(cnt))::text from accounts_dep.smena_use "
                                  "where id_spec_out=%1")
                       .arg(issueLineOf(l, sheet))),
            "0.996");
    }
}

// What a record used goes back exactly, whatever the catalogue says of the mass by then.
TEST_F(RoadTest, DeletingAndClearingGiveBackWhatWasUsed)
{
    const long long l = line(bracket, 10, black);
    reservation::takeIntoWork(connection(), l);
    issue::chooseWarehouse(connection(), issueLineOf(l, sheet), warehouseA);
    issue::chooseWarehouse(connection(), issueLineOf(l, black), warehouseA);
    ASSERT_TRUE(issue::issueLine(connection(), issueLineOf(l, sheet)));
    const long long first = record(l, 4);
    EXPECT_EQ(stockOf(warehouseA, sheet), "22/12");
    exec(QStringLiteral("update cmn_inventory_items.inventory_items set massa = 3 where id=%1")
             .arg(bracket));
    work::remove(connection(), first);
    EXPECT_EQ(stockOf(warehouseA, sheet), "30/20");
    EXPECT_EQ(heldFor(issueLineOf(l, sheet)), "Сырьё А:20");
    expectAccountsAgree("record deleted");

    record(l, 10);
    record(l, 6);
    EXPECT_EQ(stockOf(warehouseA, black), "4.4/0.4");
    ASSERT_TRUE(reservation::clearWork(connection(), l));
    EXPECT_EQ(stockOf(warehouseA, sheet), "30/20");
    EXPECT_EQ(stockOf(warehouseA, black), "5/1");
    EXPECT_EQ(number("select count(*) from accounts_dep.smena_use"), 0);
    expectAccountsAgree("work cleared");
}

}  // namespace
