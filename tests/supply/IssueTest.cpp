// Issuing material lines to production and choosing their warehouse, on their own: the rules,
// two storekeepers at once, and a failure in the middle.
#include "NeedsPlant.h"

#include <db/Connection.h>
#include <functional>
#include <plant/supply/Issue.h>

namespace {

class IssueTest : public NeedsPlant<DbTest> {
protected:
    // Gives the request line's state, its gds_price without trailing zeros, and the accept flags
    // of the issue lines pointing at it in id order, e.g. "2 2550 true,true" once issued.
    QString issued(long long requestLine)
    {
        return scalar(QStringLiteral("select a.state || ' ' || trim_scale(a.gds_price) || ' ' || "
                                     "(select string_agg(so.accept::text, ',' order by so.id) "
                                     "from stk_stocks.spec_out so where so.id_app_spec = a.id) "
                                     "from mnf_app.app_spec a where a.id=%1")
                          .arg(requestLine));
    }
};

TEST_F(IssueTest, IssuesTheLineWithItsPaintAndCopiesItsProcess)
{
    from(materialLine, warehouseA);
    from(paintLine, warehouseA);
    // Snapshot of every stock row, compared after issuing to show that issuing leaves the stock
    // alone.
    const QString stock = scalar("select string_agg(t::text, ';' order by id) from "
                                 "stk_stocks.stock t");

    // A paint line goes out only with its material.
    const QString before = workingData();
    // Issuing the paint line on its own returns false and leaves the working data unchanged.
    EXPECT_FALSE(issue::issueLine(connection(), paintLine));
    EXPECT_EQ(workingData(), before);

    EXPECT_TRUE(issue::issueLine(connection(), materialLine));
    // 20·95 + 1·650
    EXPECT_EQ(issued(line), "2 2550 true,true");
    // The product's three steps are copied onto the line in order, each for the line's 10 pieces.
    EXPECT_EQ(processCopy(line), "РЕЗКА/0/10/1 ГИБКА/0/10/2 ПОКРАСКА/0/10/3");
    // The reserve stays: the shop floor takes the material as it records its work.
    EXPECT_EQ(scalar("select string_agg(t::text, ';' order by id) from stk_stocks.stock t"), stock);
}

TEST_F(IssueTest, AnUnpaintedLineCostsItsMaterialOnly)
{
    // A line of 4 brackets with no paint, whose material is 8 sheets at 95.5: 8·95.5 = 764 is its
    // whole price, and the other waiting line stays unissued.
    long long plain = waitingLine(bracket, 4, 0);
    long long material = materialOf(plain, sheet, 8, 95.5);
    from(material, warehouseB);
    EXPECT_TRUE(issue::issueLine(connection(), material));
    EXPECT_EQ(issued(plain), "2 764 true");
    EXPECT_EQ(processCopy(plain), "РЕЗКА/0/4/1 ГИБКА/0/4/2 ПОКРАСКА/0/4/3");
    EXPECT_EQ(issued(line), "1 0 false,false");
}

TEST_F(IssueTest, RefusalsWriteNothing)
{
    // Each case prepares data, gives the issue line to try and names the refusal expected.
    struct Case {
        const char* name;
        std::function<long long()> prepare;  // returns the material line to issue
        const char* refusal;
    } const cases[] = {
        {"no warehouse for the material",
         [&] {
             from(paintLine, warehouseA);
             return materialLine;
         },
         issue::kNoMaterialWarehouse},
        {"no warehouse for the paint",
         [&] {
             from(materialLine, warehouseA);
             return materialLine;
         },
         issue::kNoPaintWarehouse},
        {"a painted line without its paint line",
         [&] {
             // A painted line whose material has a warehouse but which has no paint line at all is
             // refused like a paint line without a warehouse.
             long long l = waitingLine(bracket, 2, black);
             long long m = materialOf(l, sheet, 4, 95);
             from(m, warehouseA);
             return m;
         },
         issue::kNoPaintWarehouse},
        {"a product without operations",
         [&] {
             long long l = waitingLine(bushing, 2, 0);
             long long m = materialOf(l, sheet, 1, 95);
             from(m, warehouseA);
             return m;
         },
         issue::kNoOperations},
        {"a line not waiting in the warehouse",
         [&] {
             // A line moved to state 0 gets the same refusal as a product without operations.
             long long l = waitingLine(bracket, 2, 0);
             exec(QStringLiteral("update mnf_app.app_spec set state=0 where id=%1").arg(l));
             long long m = materialOf(l, sheet, 1, 95);
             from(m, warehouseA);
             return m;
         },
         issue::kNoOperations},
        {"a line issued already",
         [&] {
             long long l = waitingLine(bracket, 2, 0);
             long long m = materialOf(l, sheet, 1, 95);
             // Marking the issue line accepted with a warehouse makes it look issued already.
             exec(QStringLiteral("update stk_stocks.spec_out set accept=true, id_stock=%1 where "
                                 "id=%2")
                      .arg(warehouseA)
                      .arg(m));
             return m;
         },
         issue::kAlreadyIssued},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every issue line's warehouse is cleared first, so the warehouses one case set do not
        // reach the next; the other data the cases add stays.
        exec("update stk_stocks.spec_out set id_stock=0");
        long long m = c.prepare();
        const QString before = workingData();
        EXPECT_EQ(refusalOf([&] { issue::issueLine(connection(), m); }),
                  QString::fromUtf8(c.refusal));
        EXPECT_EQ(workingData(), before);
    }
}

// The second storekeeper waits on the line the first holds, then finds it issued: one process
// copy, not two.
TEST_F(IssueTest, TwoStorekeepersIssuingOneLineMakeOneProcessCopy)
{
    from(materialLine, warehouseA);
    from(paintLine, warehouseA);
    // The value of race is the refusal one side met; the other side's issue must succeed, and the
    // single process copy below shows the loser wrote nothing.
    EXPECT_EQ(race([&](db::Connection& a) { EXPECT_TRUE(issue::issueLine(a, materialLine)); },
                   [&](db::Connection& b) { issue::issueLine(b, materialLine); }),
              QString::fromUtf8(issue::kAlreadyIssued));
    EXPECT_EQ(processCopy(line), "РЕЗКА/0/10/1 ГИБКА/0/10/2 ПОКРАСКА/0/10/3");
    EXPECT_EQ(issued(line), "2 2550 true,true");
}

TEST_F(IssueTest, AFailureHalfWayLeavesNothingWritten)
{
    from(materialLine, warehouseA);
    from(paintLine, warehouseA);
    // Taken once for all three points, so each injected failure must roll the whole issue back, or
    // the next comparison would fail.
    const QString before = workingData();
    for (const char* failingAt : {"insert on mnf_proc_tech.tp_operation",
                                  "update on mnf_app.app_spec", "update on stk_stocks.spec_out"}) {
        SCOPED_TRACE(failingAt);
        expectFailureAt(QLatin1String(failingAt),
                        [&] { issue::issueLine(connection(), materialLine); });
        EXPECT_EQ(workingData(), before);
    }
}

// The line's reserve goes to the warehouse chosen when that warehouse can hold it as the
// stock stands now; otherwise the choice is refused saying what the warehouse has.
TEST_F(IssueTest, ChoosingAWarehouseMovesTheLinesReserveThere)
{
    // Lists warehouse:count for each reserve row the issue line holds.
    auto held = [&](long long issueLine) {
        return scalar(QStringLiteral("select string_agg(s.id_stock || ':' || trim_scale(r.cnt), "
                                     "',') from stk_stocks.spec_out_stock r join stk_stocks.stock "
                                     "s on s.id = r.id_stock_row where r.id_spec_out=%1")
                          .arg(issueLine));
    };
    const QString inA = QStringLiteral("%1:20").arg(warehouseA);
    // The line needs 20 and warehouse B has 8, so the choice is refused with both messages joined
    // by a newline; the reserve stays in A and the line's warehouse stays 0.
    EXPECT_EQ(refusalOf([&] { issue::chooseWarehouse(connection(), materialLine, warehouseB); }),
              QString::fromUtf8(issue::kReserveShort) + "\n"
                  + QString::fromUtf8(issue::kCannotHold).arg("Сырьё Б", "20", "8"));
    EXPECT_EQ(held(materialLine), inA);
    EXPECT_EQ(number(QStringLiteral("select id_stock from stk_stocks.spec_out where id=%1")
                         .arg(materialLine)),
              0);

    // Choosing the warehouse that already holds the reserve leaves it where it is.
    issue::chooseWarehouse(connection(), materialLine, warehouseA);
    EXPECT_EQ(held(materialLine), inA);

    // With 30 sheets, warehouse B can now hold the 20.
    exec(QStringLiteral("update stk_stocks.stock set count=30 where id_stock=%1 and id_ii=%2")
             .arg(warehouseB)
             .arg(sheet));
    issue::chooseWarehouse(connection(), materialLine, warehouseB);
    EXPECT_EQ(held(materialLine), QStringLiteral("%1:20").arg(warehouseB));
    // Warehouse A's reserve for the sheet drops to 0 once the 20 have moved to B.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(trim_scale(count) || '/' || "
                                    "trim_scale(reserve), ' ' order by id_stock) from "
                                    "stk_stocks.stock where id_ii=%1")
                         .arg(sheet)),
              "30/0 30/24");
    EXPECT_EQ(number(QStringLiteral("select id_stock from stk_stocks.spec_out where id=%1")
                         .arg(materialLine)),
              warehouseB);

    // An accepted paint line can no longer have its warehouse changed.
    exec(QStringLiteral("update stk_stocks.spec_out set accept=true where id=%1").arg(paintLine));
    EXPECT_EQ(refusalOf([&] { issue::chooseWarehouse(connection(), paintLine, warehouseA); }),
              QString::fromUtf8(issue::kAlreadyIssued));
    // An issue line with id_stock_out 7 and warehouse 99, used to check the refusal for a line
    // that is not a material line.
    const long long shipmentLine = number(QStringLiteral("insert into stk_stocks.spec_out("
                                                         "id_gds, id_stock_out, cnt_gds, "
                                                         "id_app_spec, id_stock) values (%1, "
                                                         "7, 1, %2, 99) returning id")
                                              .arg(bracket)
                                              .arg(line));
    EXPECT_EQ(refusalOf([&] { issue::chooseWarehouse(connection(), shipmentLine, warehouseA); }),
              QString::fromUtf8(issue::kNotMaterialLine));
    // The refused choice leaves the line's warehouse at 99.
    EXPECT_EQ(number(QStringLiteral("select id_stock from stk_stocks.spec_out where id=%1")
                         .arg(shipmentLine)),
              99);
}

}  // namespace
