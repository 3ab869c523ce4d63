// Shipment lines on their own: reserving the finished goods once, giving them back, shipping
// them from the rows that hold the reserve, two workstations at once and a failure half-way.
#include "ShippingPlant.h"

#include <db/Connection.h>
#include <functional>
#include <plant/shipping/Shipments.h>

namespace {

class ShipmentsTest : public ShippingPlant<DbTest> {
protected:
    qint64 add(long long request, long long productionLine, double quantity)
    {
        return shipments::addLine(connection(), request, productionLine, quantity);
    }
};

// Goods in two warehouses are reserved once in total: the rows by id, each at most up to what
// it holds; white and raw-material rows of the product are not finished black brackets.
TEST_F(ShipmentsTest, AddingALineReservesTheFinishedStockOnceOverItsRows)
{
    qint64 id = add(shipment, line, 6);
    EXPECT_EQ(scalar(QStringLiteral("select id_stock_out || ' ' || id_gds || ' ' || "
                                    "trim_scale(cnt_gds) || ' ' || trim_scale(price) || ' ' || "
                                    "id_app_spec || ' ' || id_app_doc || ' ' || id_stock || ' ' "
                                    "|| accept || ' ' || so_state from stk_stocks.spec_out "
                                    "where id=%1")
                         .arg(id)),
              QStringLiteral("%1 %2 6 150 %3 %4 %5 false 0")
                  .arg(shipment)
                  .arg(bracket)
                  .arg(line)
                  .arg(document)
                  .arg(customer));
    EXPECT_EQ(requestLine(line), "4 6");
    EXPECT_EQ(stock(), "4/4 8/2 5/0 7/0");

    // The rest goes on another request: what is free, not what the first took.
    qint64 second = add(newShipment(), line, 4);
    EXPECT_EQ(requestLine(line), "4 10");
    EXPECT_EQ(stock(), "4/4 8/6 5/0 7/0");
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(id_stock_row || ':' || trim_scale(cnt), "
                                    "' ' order by id) from stk_stocks.spec_out_stock where "
                                    "id_spec_out in (%1, %2)")
                         .arg(id)
                         .arg(second)),
              QStringLiteral("%1:4 %2:2 %2:4").arg(row1).arg(row2));
}

TEST_F(ShipmentsTest, AddingRefusesAndWritesNothing)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        double quantity;
        const char* refusal;
    } const cases[] = {
        {"the product twice on one request, from another line",
         [&] { add(shipment, otherLine, 1); }, 1, shipments::kItemTwice},
        {"more than made and not yet on a request",
         [&] {
             exec(QStringLiteral("update mnf_app.app_spec set shipped=4 where id=%1").arg(line));
         },
         7, shipments::kAboveDone},
        {"more than the free finished stock",
         [&] { reserveElsewhere(QStringLiteral("id=%1").arg(row2), "5"); }, 8,
         shipments::kStockShort},
        {"a line not received into stock",
         [&] {
             exec(QStringLiteral("update mnf_app.app_spec set accept_stock=1 where id=%1")
                      .arg(line));
         },
         1, shipments::kNotReady},
        {"a line still in production",
         [&] { exec(QStringLiteral("update mnf_app.app_spec set state=2 where id=%1").arg(line)); },
         1, shipments::kNotReady},
        {"nothing", [] {}, 0, shipments::kNotPositive},
        {"a request deleted meanwhile",
         [&] {
             exec(QStringLiteral("delete from stk_stocks.stock_out where id=%1").arg(shipment));
         },
         1, shipments::kRequestGone},
    };
    const QString clean = workingData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("truncate stk_stocks.spec_out, stk_stocks.spec_out_stock");
        exec("update stk_stocks.stock set reserve=0");
        exec("update mnf_app.app_spec set shipped=0, state=3, accept_stock=2");
        if (number(QStringLiteral("select count(*) from stk_stocks.stock_out where id=%1")
                       .arg(shipment))
            == 0)
            shipment = newShipment();
        ASSERT_EQ(workingData(), clean);
        c.prepare();
        const QString before = workingData();
        EXPECT_EQ(refusalOf([&] { add(shipment, line, c.quantity); }),
                  QString::fromUtf8(c.refusal));
        EXPECT_EQ(workingData(), before);
    }
}

TEST_F(ShipmentsTest, DeletingALineGivesBackShippedAndItsReserve)
{
    qint64 first = add(shipment, line, 6);
    qint64 second = add(newShipment(), line, 3);
    EXPECT_EQ(stock(), "4/4 8/5 5/0 7/0");

    // Part of the line is still on a request: it stays "Отгрузка".
    EXPECT_TRUE(shipments::deleteLine(connection(), first));
    EXPECT_EQ(requestLine(line), "4 3");
    EXPECT_EQ(stock(), "4/0 8/3 5/0 7/0");

    EXPECT_TRUE(shipments::deleteLine(connection(), second));
    EXPECT_EQ(requestLine(line), "3 0");
    EXPECT_EQ(stock(), "4/0 8/0 5/0 7/0");
    EXPECT_EQ(number("select count(*) from stk_stocks.spec_out_stock"), 0);

    // Gone already: nothing to do.
    EXPECT_FALSE(shipments::deleteLine(connection(), second));
}

// Shipping takes count and reserve from exactly the rows the line reserved, even when another
// line's reserve sits on a row before them.
TEST_F(ShipmentsTest, ShippingTakesTheGoodsFromTheRowsHoldingTheReserve)
{
    qint64 first = add(shipment, line, 6);
    qint64 second = add(newShipment(), line, 4);
    confirm(second);
    shipments::ship(connection(), second);
    EXPECT_EQ(stock(), "4/4 4/2 5/0 7/0");
    EXPECT_EQ(
        scalar(QStringLiteral("select so_state from stk_stocks.spec_out where id=%1").arg(second)),
        "1");
    // The first line still waits to go out.
    EXPECT_EQ(requestLine(line), "4 10");

    confirm(first);
    shipments::ship(connection(), first);
    EXPECT_EQ(stock(), "0/0 2/0 5/0 7/0");
    EXPECT_EQ(requestLine(line), "5 10");
}

TEST_F(ShipmentsTest, ShippingAndDeletingRefuseAndWriteNothing)
{
    qint64 waiting = add(shipment, line, 6);
    qint64 shipped = add(newShipment(), otherLine, 2);
    confirm(shipped);
    shipments::ship(connection(), shipped);
    struct Case {
        const char* name;
        std::function<void()> action;
        const char* refusal;
    } const cases[] = {
        {"shipping a line not confirmed", [&] { shipments::ship(connection(), waiting); },
         shipments::kNotConfirmed},
        {"shipping a line twice", [&] { shipments::ship(connection(), shipped); },
         shipments::kAlreadyShipped},
        {"deleting a shipped line", [&] { shipments::deleteLine(connection(), shipped); },
         shipments::kNotDeletable},
        {"confirming a shipped line",
         [&] { EXPECT_FALSE(shipments::toggleConfirmed(connection(), shipped)); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = workingData();
        EXPECT_EQ(refusalOf(c.action), QString::fromUtf8(c.refusal));
        EXPECT_EQ(workingData(), before);
    }
}

// The second storekeeper waits on the line the first ships, then finds it shipped: the stock
// goes down once.
TEST_F(ShipmentsTest, TwoStorekeepersShippingOneLineShipItOnce)
{
    qint64 id = add(shipment, line, 10);
    confirm(id);
    EXPECT_EQ(race([&](db::Connection& a) { shipments::ship(a, id); },
                   [&](db::Connection& b) { shipments::ship(b, id); }),
              QString::fromUtf8(shipments::kAlreadyShipped));
    EXPECT_EQ(stock(), "0/0 2/0 5/0 7/0");
    EXPECT_EQ(requestLine(line), "5 10");
}

// Two offices putting the same production line on two requests: the second sees what the
// first put on and cannot take more than was made.
TEST_F(ShipmentsTest, TwoOfficesAddingOneLineNeverAssignMoreThanMade)
{
    long long secondRequest = newShipment();
    EXPECT_EQ(race([&](db::Connection& a) { shipments::addLine(a, shipment, line, 6); },
                   [&](db::Connection& b) { shipments::addLine(b, secondRequest, line, 6); }),
              QString::fromUtf8(shipments::kAboveDone));
    EXPECT_EQ(requestLine(line), "4 6");
    EXPECT_EQ(stock(), "4/4 8/2 5/0 7/0");
}

TEST_F(ShipmentsTest, AFailureHalfWayLeavesNothingWritten)
{
    qint64 shipped = add(newShipment(), otherLine, 2);
    confirm(shipped);
    struct Case {
        const char* name;
        const char* failingAt;
        std::function<void()> action;
    } const cases[] = {
        {"adding, at the reserve", "update on stk_stocks.stock", [&] { add(shipment, line, 6); }},
        {"adding, at the reserve's rows", "insert on stk_stocks.spec_out_stock",
         [&] { add(shipment, line, 6); }},
        {"shipping, at the line's state", "update on stk_stocks.spec_out",
         [&] { shipments::ship(connection(), shipped); }},
        {"shipping, at the request line", "update on mnf_app.app_spec",
         [&] { shipments::ship(connection(), shipped); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = workingData();
        expectFailureAt(QLatin1String(c.failingAt), c.action);
        EXPECT_EQ(workingData(), before);
    }
}

}  // namespace
