// Transfers between warehouses on their own, and the movement log the database keeps of them:
// the rules, two workstations at once, a failure in the middle, who made a change.
#include <DbFixture.h>
#include <TestDatabase.h>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Error.h>
#include <db/Query.h>
#include <functional>
#include <plant/warehouses/Transfers.h>

namespace {

// Three finished-goods warehouses and a black post: 12 in warehouse A with 4 reserved.
class TransfersTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        a = department("A");
        b = department("B");
        c = department("C");
        post = item("Стойка");
        black = item("Ч");
        red = item("К");
        source = stockRow(a, black, "12", "4", "60");
    }

    long long department(const char* caption)
    {
        return number(QStringLiteral("insert into cmn_department.department(s_caption, type) "
                                     "values ('%1', 0) returning id")
                          .arg(QLatin1String(caption)));
    }

    long long item(const char* marka)
    {
        return number(QStringLiteral("insert into cmn_inventory_items.inventory_items(marka, "
                                     "id_type, id_msm) values ('%1', 0, 1) returning id")
                          .arg(QString::fromUtf8(marka)));
    }

    long long stockRow(long long warehouse, long long colour, const char* count,
                       const char* reserve, const char* price)
    {
        const long long id = number(QStringLiteral("insert into stk_stocks.stock(id_stock, "
                                                   "id_ii, id_ral, count, price, job_price, "
                                                   "gds_price, ral_price) values (%1, %2, %3, "
                                                   "%4, %5, 1, 2, 3) returning id")
                                        .arg(warehouse)
                                        .arg(post)
                                        .arg(colour)
                                        .arg(QLatin1String(count), QLatin1String(price)));
        reserveElsewhere("id = " + QString::number(id), QLatin1String(reserve));
        return id;
    }

    // Every stock row: "warehouse colour count/reserve @price job material paint".
    QString stock()
    {
        return scalar("select string_agg(d.s_caption || ' ' || c.marka || ' ' || "
                      "trim_scale(s.count) || '/' || trim_scale(s.reserve) || ' @' || "
                      "trim_scale(s.price) || ' ' || trim_scale(s.job_price) || ' ' || "
                      "trim_scale(s.gds_price) || ' ' || trim_scale(s.ral_price), '; ' order by "
                      "s.id) from stk_stocks.stock s join cmn_department.department d on "
                      "d.id=s.id_stock join cmn_inventory_items.inventory_items c on "
                      "c.id=s.id_ral");
    }

    long long a = 0, b = 0, c = 0, post = 0, black = 0, red = 0, source = 0;
};

TEST_F(TransfersTest, MovesTheFreeQuantityIntoTheRowOfTheSameColour)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<long long()> target;
        double amount;
        QString refusal;
        const char* after;  // the stock afterwards; the stock unchanged when null
    } const cases[] = {
        {"5 of free 8 into a warehouse without the post", [] {}, [&] { return b; }, 5, "",
         "A Ч 7/4 @60 1 2 3; B Ч 5/0 @60 1 2 3"},
        {"the whole free quantity", [] {}, [&] { return b; }, 8, "",
         "A Ч 4/4 @60 1 2 3; B Ч 8/0 @60 1 2 3"},
        {"9 of free 8", [] {}, [&] { return b; }, 9, transfers::kNotEnough, nullptr},
        {"into a warehouse holding it: its count grows, its costs stay",
         [&] { stockRow(b, black, "3", "1", "70"); }, [&] { return b; }, 5, "",
         "A Ч 7/4 @60 1 2 3; B Ч 8/1 @70 1 2 3"},
        {"into a warehouse holding another colour: a row of its own colour",
         [&] { stockRow(b, red, "3", "0", "70"); }, [&] { return b; }, 2, "",
         "A Ч 10/4 @60 1 2 3; B К 3/0 @70 1 2 3; B Ч 2/0 @60 1 2 3"},
        {"the free quantity as it stands now, not as a list showed it",
         [&] { reserveElsewhere("true", "10"); }, [&] { return b; }, 3, transfers::kNotEnough,
         nullptr},
        {"nothing typed", [] {}, [&] { return b; }, 0, "", nullptr},
        {"a negative amount", [] {}, [&] { return b; }, -2, "", nullptr},
        {"into its own warehouse", [] {}, [&] { return a; }, 1, transfers::kSameWarehouse, nullptr},
        {"no warehouse chosen", [] {}, [] { return -1LL; }, 1, transfers::kNoWarehouse, nullptr},
        {"into a production department",
         [&] {
             exec(
                 QStringLiteral("update cmn_department.department set type=-1 where id=%1").arg(c));
         },
         [&] { return c; }, 1, transfers::kNoWarehouse, nullptr},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        exec("with held as (delete from stk_stocks.spec_out_stock) delete from "
             "stk_stocks.stock");
        exec("update cmn_department.department set type=0");
        source = stockRow(a, black, "12", "4", "60");
        t.prepare();
        const QString before = stock();
        bool moved = false;
        EXPECT_EQ(refusalOf([&] {
                      moved = transfers::transfer(connection(), source, t.target(), t.amount);
                  }),
                  t.refusal);
        EXPECT_EQ(moved, t.after != nullptr);
        EXPECT_EQ(stock(), t.after ? QString::fromUtf8(t.after) : before);
    }
}

// Both want 6 of the 8 free: the second waits, then finds 2 free and is refused.
TEST_F(TransfersTest, TwoWorkstationsCannotMoveTheSameFreeQuantityTwice)
{
    EXPECT_EQ(race([&](db::Connection& w) { EXPECT_TRUE(transfers::transfer(w, source, b, 6)); },
                   [&](db::Connection& w) { transfers::transfer(w, source, c, 6); }),
              QString::fromUtf8(transfers::kNotEnough));
    EXPECT_EQ(stock(), "A Ч 6/4 @60 1 2 3; B Ч 6/0 @60 1 2 3");
}

// From two warehouses into a third that has no row of the post yet, at once: the second
// waits for the first's hold of the item and adds to the row it made, rather than meeting
// the database's one row per warehouse, item and colour.
TEST_F(TransfersTest, TwoTransfersIntoAWarehouseWithoutTheRowMakeOneRow)
{
    const long long fromB = stockRow(b, black, "7", "0", "60");
    EXPECT_EQ(race([&](db::Connection& w) { EXPECT_TRUE(transfers::transfer(w, source, c, 3)); },
                   [&](db::Connection& w) { EXPECT_TRUE(transfers::transfer(w, fromB, c, 2)); }),
              "");
    EXPECT_EQ(stock(), "A Ч 9/4 @60 1 2 3; B Ч 5/0 @60 1 2 3; C Ч 5/0 @60 1 2 3");
}

TEST_F(TransfersTest, AFailureHalfWayLeavesNothingWritten)
{
    exec("create function public.fail_here() returns trigger language plpgsql as "
         "$$ begin raise exception 'сбой посреди действия'; end $$");
    stockRow(c, black, "1", "0", "60");
    const QString before = stock();
    const long long logged = number("select count(*) from stk_stocks.stk_move");
    struct Case {
        const char* failingAt;
        long long target;
    } const cases[] = {{"insert on stk_stocks.stock", b}, {"insert on stk_stocks.stk_move", c}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.failingAt);
        QString what = QLatin1String(t.failingAt);
        // After the source's row is lowered: the receiving row, or the log of the second row.
        exec(QStringLiteral("create trigger fail_here after %1 for each row when (%2) execute "
                            "function public.fail_here()")
                 .arg(what, what.contains("stk_move") ? "new.cnt > 0" : "true"));
        EXPECT_THROW(transfers::transfer(connection(), source, t.target, 5), db::Error);
        exec("drop trigger fail_here on " + what.section(' ', 2));
        EXPECT_EQ(stock(), before);
        EXPECT_EQ(number("select count(*) from stk_stocks.stk_move"), logged);
    }
}

// The log of a storekeeper's transfer: both rows, signed, with their balances and his login;
// he cannot write the log himself.
TEST_F(TransfersTest, TheLogShowsEachChangeWithTheLoginThatMadeIt)
{
    db::Connection storekeeper;
    storekeeper.setConnectionString(
        testdb::connectionString(databaseName())
            .replace("UID=" + testdb::user() + ";PWD=" + testdb::password() + ";",
                     "UID=sklad;PWD=sklad1;"));
    storekeeper.Open();
    exec("delete from stk_stocks.stk_move");
    EXPECT_TRUE(transfers::transfer(storekeeper, source, b, 5));
    EXPECT_EQ(scalar("select string_agg(d.s_caption || ' ' || trim_scale(m.cnt) || ' ' || "
                     "trim_scale(m.all_cnt) || ' ' || m.s_user, '; ' order by m.d_date, m.id) "
                     "from stk_stocks.stk_move m join cmn_department.department d on "
                     "d.id=m.id_stock"),
              "A -5 7 sklad; B 5 5 sklad");
    EXPECT_THROW(db::Command(&storekeeper)
                     .Execute("insert into stk_stocks.stk_move(id_stock, id_ii, cnt, all_cnt) "
                              "values (1, 1, 1, 1)"),
                 db::Error);
}

// A change made later in a transaction begun earlier comes later in the log, with the
// balance after both: read by time, the balances follow the changes.
TEST_F(TransfersTest, TheLogKeepsTheOrderOfChangesMadeAtOnce)
{
    exec("delete from stk_stocks.stk_move");
    auto early = workstation();
    {
        db::Transaction tx(*early);
        db::Command(early.get()).Execute("select 1");  // its transaction has begun
        // Each statement is a round trip later than the one before: the clock has moved on.
        exec(QStringLiteral("update stk_stocks.stock set count=count+1 where id=%1").arg(source));
        db::Command(early.get())
            .Execute(QStringLiteral("update stk_stocks.stock set count=count-2 where id=%1")
                         .arg(source));
        tx.commit();
    }
    EXPECT_EQ(scalar("select string_agg(trim_scale(cnt) || '→' || trim_scale(all_cnt), ' ' order "
                     "by d_date, id) from stk_stocks.stk_move"),
              "1→13 -2→11");
}

}  // namespace
