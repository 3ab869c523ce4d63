// The movement log, a list of years of changes: it shows its first screen at once, and what
// the storekeeper does meanwhile gives what it gives once every row has come.
#include "AppFixture.h"
#include "Waiting.h"

#include <warehouses/TForm74.h>

#include <QCheckBox>
#include <db/Query.h>
#include <ui/DataGrid.h>
#include <ui/LookupBox.h>

namespace {

// This many movements keep the log still reading rows after it shows its first screen.
constexpr int kMoves = 3000;

class MovementLogTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        // first and second are the two lowest department ids with type above 0.
        DemoAppTest::SetUp();
        // Every third change is in the second warehouse.
        first = number("select min(id) from cmn_department.department where type > 0");
        second = number(QStringLiteral("select min(id) from cmn_department.department where "
                                       "type > 0 and id > %1")
                            .arg(first));
        // kMoves movements of one item are inserted, a minute apart. A movement goes to second
        // when g is divisible by 3, which is 1000 of 3000. cnt cycles from -2 to 2, and all_cnt
        // equals g.
        exec(QStringLiteral("insert into stk_stocks.stk_move(id_stock, id_ii, d_date, cnt, "
                            "all_cnt) select case when g % 3 = 0 then %2 else %1 end, "
                            "(select min(id) from cmn_inventory_items.inventory_items), "
                            "timestamp '2026-01-01' + g * interval '1 minute', g % 5 - 2, g "
                            "from generate_series(1, %3) g")
                 .arg(first)
                 .arg(second)
                 .arg(kMoves));
    }

    static void waitForTheRest(db::Query& list)
    {
        // Events are pumped until the query has finished reading its rows.
        processEventsUntil([&] { return !list.readingRows(); });
    }

    // The second warehouse's changes as the storekeeper picks it: dates and balances.
    QStringList secondWarehouseShown(TForm74& log)
    {
        // The box is unticked, the second warehouse is picked and the full list is awaited before
        // the date and balance of every visible row are read.
        log.CheckBox1->click();
        log.cb_stock->setKeyValue(second);
        waitForTheRest(*log.stock);
        QStringList shown;
        for (int row = 0; row < log.DBGridEh1->visibleRowCount(); ++row)
            shown << log.DBGridEh1->cellText(row, "d_date") + " "
                    + log.DBGridEh1->cellText(row, "all_cnt");
        return shown;
    }

    long long first = 0, second = 0;
};

TEST_F(MovementLogTest, AWarehouseChosenBeforeTheRestHasComeShowsWhatItShowsAfter)
{
    long long all = number("select count(*) from stk_stocks.stk_move");
    QStringList early, late;
    modals.expect<TForm74>("Form74", [&](TForm74& log) {
        // At open the query is still reading, and the grid holds exactly one first screen of rows.
        ASSERT_TRUE(log.stock->readingRows());
        EXPECT_EQ(log.DBGridEh1->visibleRowCount(), int(db::Query::kFirstScreenRows));
        early = secondWarehouseShown(log);
        log.Button4->click();
    });
    // browse shows the log and runs the queued script.
    Form74->browse();
    modals.expect<TForm74>("Form74", [&](TForm74& log) {
        waitForTheRest(*log.stock);
        EXPECT_EQ(log.DBGridEh1->visibleRowCount(), all);
        late = secondWarehouseShown(log);
        log.Button4->click();
    });
    Form74->browse();
    // The list taken while rows were still arriving already holds every movement of the second
    // warehouse, and it matches the list taken after everything was read.
    EXPECT_EQ(early.size(),
              number(QStringLiteral("select count(*) from stk_stocks.stk_move "
                                    "where id_stock = %1")
                         .arg(second)));
    EXPECT_EQ(early, late);
}

}  // namespace
