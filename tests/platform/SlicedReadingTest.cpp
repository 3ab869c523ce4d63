#include "DbFixture.h"
#include "TestDatabase.h"
#include "Waiting.h"

#include <db/Command.h>
#include <db/Connection.h>
#include <db/Error.h>
#include <db/Query.h>
#include <functional>
#include <ui/DataGrid.h>

namespace {

constexpr int kRows = 5000;

// A list long enough to come in slices: its first screen on Open, the rest from the event loop.
class SlicedReadingTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("create table t as select g as id, 'строка ' || g as name, "
                            "(g % 7)::numeric(10,2) as qty from generate_series(1, %1) g")
                 .arg(kRows));
    }

    std::unique_ptr<db::Query> list(bool inSlices, db::Connection* on = nullptr)
    {
        auto query = std::make_unique<db::Query>(on ? on : &connection());
        query->setSQL("select id, name, qty from t order by id");
        query->setReadInSlices(inSlices);
        return query;
    }

    static void readFromTheEventLoop(db::Query& query)
    {
        ASSERT_TRUE(processEventsUntil([&] { return !query.readingRows(); }));
    }

    std::unique_ptr<db::Connection> otherSession()
    {
        auto other = std::make_unique<db::Connection>();
        other->setConnectionString(testdb::connectionString(databaseName()));
        other->Open();
        return other;
    }
};

// What a window asks of its list gives the same answer whether the rest of the rows has
// arrived or not: each case runs on a list just opened, still reading, and on one read whole.
TEST_F(SlicedReadingTest, AListStillReadingAnswersAsOneReadWhole)
{
    const std::pair<const char*, std::function<QString(db::Query&)>> cases[] = {
        {"RecordCount", [](db::Query& q) { return QString::number(q.RecordCount()); }},
        {"IsEmpty", [](db::Query& q) { return QString::number(q.IsEmpty()); }},
        {"Last",
         [](db::Query& q) {
             q.Last();
             return q["id"].asString() + "/" + QString::number(q.RecNo());
         }},
        {"Locate past the first screen",
         [](db::Query& q) {
             bool found = q.Locate("name", "строка 4321");
             return QString::number(found) + "/" + QString::number(q.RecNo());
         }},
        {"Locate of nothing",
         [](db::Query& q) {
             return QString::number(q.Locate("id", 99999)) + "/" + QString::number(q.RecNo());
         }},
        {"setRecNo past the first screen",
         [](db::Query& q) {
             q.setRecNo(3000);
             return q["name"].asString();
         }},
        {"Next to the end",
         [](db::Query& q) {
             long long sum = 0;
             int seen = 0;
             for (q.First(); !q.Eof(); q.Next(), ++seen)
                 sum += q["id"].asInteger();
             return QString::number(seen) + "/" + QString::number(sum);
         }},
        {"filter",
         [](db::Query& q) {
             q.setFilter("qty=3 and id>4900");
             q.setFiltered(true);
             return QString::number(q.RecordCount()) + "/" + q["id"].asString();
         }},
        {"sort",
         [](db::Query& q) {
             q.setSort("id DESC");
             return QString::number(q.RecordCount()) + "/" + q["id"].asString();
         }},
        {"Refresh on a row past the first screen",
         [](db::Query& q) {
             q.setRecNo(2500);
             q.Refresh();
             return q["id"].asString() + "/" + QString::number(q.RecordCount());
         }},
    };
    for (const auto& [name, ask] : cases) {
        SCOPED_TRACE(name);
        auto whole = list(false);
        whole->Open();
        auto sliced = list(true);
        sliced->Open();
        ASSERT_TRUE(sliced->readingRows());
        EXPECT_EQ(ask(*sliced), ask(*whole));
        sliced->Close();
    }
}

// A list opened with a sort of the client's: the server sorts the first screen, and once all
// rows are in the order is the one a list read whole shows, equal keys and nulls included.
TEST_F(SlicedReadingTest, ASortedListShowsTheWholeListsFirstScreenAndEndsInItsOrder)
{
    exec("update t set name = case when id % 97 = 0 then null when id % 2 = 0 then "
         "'Строка ' || (id % 50) else 'строка ' || (id % 50) end");
    const char* sorts[] = {"name", "name DESC", "qty DESC, name", "qty, id DESC"};
    for (const char* sort : sorts) {
        SCOPED_TRACE(sort);
        auto ids = [](db::Query& q, int count) {
            QStringList shown;
            for (int p = 0; p < count; ++p)
                shown << q.rows().column(q.fieldIndex("id")).display(q.rowAt(p));
            return shown;
        };
        auto whole = list(false);
        whole->setSort(sort);
        whole->Open();
        auto sliced = list(true);
        sliced->setSort(sort);
        sliced->Open();
        // The same sort set again as the window shows: the list goes on coming as it was.
        sliced->setSort(sort);
        ASSERT_TRUE(sliced->readingRows());
        EXPECT_EQ(ids(*sliced, int(db::Query::kFirstScreenRows)),
                  ids(*whole, int(db::Query::kFirstScreenRows)));
        readFromTheEventLoop(*sliced);
        EXPECT_EQ(ids(*sliced, kRows), ids(*whole, kRows));
        EXPECT_EQ(sliced->Sort(), sort);
        // Sorted again by other keys, equal ones still in the list's own order.
        whole->setSort("qty");
        sliced->setSort("qty");
        EXPECT_EQ(ids(*sliced, kRows), ids(*whole, kRows));
    }
}

// A list whose SQL already orders its rows as its sort takes them as they come: its first
// screen and its whole order are those the client's sort gives, and a later sort keeps equal
// keys in the list's own order as a list read whole does.
TEST_F(SlicedReadingTest, AListInTheOrderOfItsSortTakesItsRowsAsTheyCome)
{
    exec("update t set name = case when id % 97 = 0 then null when id % 2 = 0 then "
         "'Строка ' || (id % 50) else 'строка ' || (id % 50) end");
    const QString inNameOrder =
        "select id, name, qty from t order by lower(name) COLLATE \"C\" NULLS FIRST, id";
    auto ids = [](db::Query& q, int count) {
        QStringList shown;
        for (int p = 0; p < count; ++p)
            shown << q.rows().column(q.fieldIndex("id")).display(q.rowAt(p));
        return shown.join(' ').toStdString();
    };
    auto sortedByClient = list(false);
    sortedByClient->setSort("name");
    sortedByClient->Open();
    auto whole = list(false);
    whole->setSQL(inNameOrder);
    whole->setSort("name");
    whole->Open();
    auto sliced = list(true);
    sliced->setSQL(inNameOrder);
    sliced->setSortGivenBySql("name");
    sliced->setSort("name");
    sliced->Open();
    ASSERT_TRUE(sliced->readingRows());
    EXPECT_FALSE(sliced->hasField("kirno_row")) << "read through the row-numbered sort";
    EXPECT_EQ(ids(*sliced, int(db::Query::kFirstScreenRows)),
              ids(*sortedByClient, int(db::Query::kFirstScreenRows)));
    readFromTheEventLoop(*sliced);
    EXPECT_EQ(ids(*sliced, kRows), ids(*sortedByClient, kRows));
    whole->setSort("qty DESC");
    sliced->setSort("qty DESC");
    EXPECT_EQ(ids(*sliced, kRows), ids(*whole, kRows));
}

TEST_F(SlicedReadingTest, AFilterSetBeforeOpeningStandsOnTheFirstMatchingRow)
{
    auto sliced = list(true);
    sliced->setFilter("id>4990");
    sliced->setFiltered(true);
    sliced->Open();
    EXPECT_EQ(sliced->RecNo(), 1);
    EXPECT_EQ(sliced->FieldByName("id").asInteger(), 4991);
    EXPECT_EQ(sliced->RecordCount(), 10);
}

// The grid shows the first screen at once and grows as the rest comes, keeping its row.
TEST_F(SlicedReadingTest, GridShowsTheFirstScreenAndGrowsWithTheRest)
{
    auto query = list(false);
    ui::DataGrid grid;
    grid.addColumns({{"id", "Код", 40}, {"name", "Название", 120}});
    grid.setQuery(query.get());
    query->Open();
    EXPECT_EQ(grid.visibleRowCount(), int(db::Query::kFirstScreenRows));
    EXPECT_EQ(grid.cellText(0, "name"), "строка 1");
    query->setRecNo(5);
    readFromTheEventLoop(*query);
    EXPECT_EQ(grid.visibleRowCount(), kRows);
    EXPECT_EQ(grid.cellText(kRows - 1, "name"), "строка 5000");
    EXPECT_EQ(query->RecNo(), 5);
    EXPECT_EQ(grid.currentIndex().row(), 4);
}

// A list reads in a read-only transaction of its own; a write on the same connection waits
// until the list has all its rows and is committed at once, seen by another workstation.
TEST_F(SlicedReadingTest, AWriteBesideAReadingListIsCommittedAtOnce)
{
    auto sliced = list(true);
    sliced->Open();
    ASSERT_TRUE(sliced->readingRows());
    db::Command(&connection()).Execute("insert into t values (0, 'новая', 1)");
    EXPECT_FALSE(sliced->readingRows());
    EXPECT_EQ(sliced->RecordCount(), kRows);  // the list's moment was its opening

    auto other = otherSession();
    db::Query seen(other.get());
    seen.setSQL("select count(*) as n from t where id = 0");
    seen.Open();
    EXPECT_EQ(seen["n"].asInteger(), 1);

    // An action's transaction, too, starts only once the lists have read all.
    sliced->Close();
    sliced->Open();
    ASSERT_TRUE(sliced->readingRows());
    {
        db::Transaction action(connection());
        EXPECT_FALSE(sliced->readingRows());
        db::Command(&connection()).Execute("delete from t where id = 0");
        // Inside an action a list reads whole.
        auto inside = list(true);
        inside->Open();
        EXPECT_FALSE(inside->readingRows());
        EXPECT_EQ(inside->RecordCount(), kRows);
        action.commit();
    }
    EXPECT_EQ(number("select count(*) from t"), kRows);
}

// A list is planned for all its rows unless it asks to be planned for its first screen; either
// way it reads every row, also when its text ends in a comment.
TEST_F(SlicedReadingTest, AListIsPlannedAsItAsks)
{
    for (bool firstScreen : {false, true}) {
        SCOPED_TRACE(firstScreen ? "planned for the first screen" : "planned for all rows");
        auto query = list(true);
        query->setSQL("select id, current_setting('cursor_tuple_fraction') as fraction from t "
                      "-- every row");
        query->setPlannedForFirstScreen(firstScreen);
        query->Open();
        ASSERT_TRUE(query->readingRows());
        EXPECT_EQ(query->FieldByName("fraction").asString(), firstScreen ? "0.001" : "1");
        readFromTheEventLoop(*query);
        EXPECT_EQ(query->RecordCount(), kRows);
    }
}

// Two lists read side by side; a statement that fails between their slices spoils neither.
TEST_F(SlicedReadingTest, ListsReadSideBySideAndAFailedStatementSpoilsNeither)
{
    auto first = list(true);
    auto second = list(true);
    first->Open();
    second->Open();
    ASSERT_TRUE(first->readingRows());
    ASSERT_TRUE(second->readingRows());
    auto broken = list(true);
    broken->setSQL("select no_such_column from t");
    EXPECT_THROW(broken->Open(), db::Error);
    EXPECT_TRUE(first->readingRows());
    readFromTheEventLoop(*first);
    readFromTheEventLoop(*second);
    EXPECT_EQ(first->RecordCount(), kRows);
    EXPECT_EQ(second->RecordCount(), kRows);
    EXPECT_EQ(number("select count(*) from pg_stat_activity where state like 'idle in%' "
                     "and datname = current_database()"),
              0);
}

// The session ends while a list reads from the event loop: the list says so and closes
// rather than showing part of its rows as all; the next statement runs on a new session.
TEST_F(SlicedReadingTest, ASessionEndedWhileReadingClosesTheListWithAMessage)
{
    auto client = otherSession();
    auto sliced = list(true, client.get());
    QStringList failures;
    QObject::connect(sliced.get(), &db::Query::readFailed,
                     [&](const QString& message) { failures << message; });
    sliced->Open();
    ASSERT_TRUE(sliced->readingRows());
    long long backend = number(QStringLiteral("select pid from pg_stat_activity where "
                                              "datname = current_database() and pid <> "
                                              "pg_backend_pid() and state like 'idle in%'"));
    exec(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(backend));
    processEventsUntil([&] { return !failures.isEmpty(); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_FALSE(sliced->Active());
    EXPECT_FALSE(sliced->readingRows());

    sliced->Open();
    EXPECT_EQ(sliced->RecordCount(), kRows);
}

}  // namespace
