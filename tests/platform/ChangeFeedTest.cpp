// Lists that follow what another session changes: the server's notices, the listening
// session beside the ODBC one, and the grid re-reading its list in place.
#include "DbFixture.h"
#include "TestDatabase.h"
#include "Waiting.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <db/ChangeFeed.h>
#include <db/Connection.h>
#include <db/FirstRow.h>
#include <db/Query.h>
#include <ui/DataGrid.h>
#include <ui/Form.h>
#include <ui/GridRefresher.h>
#include <ui/Layout.h>

namespace {

constexpr int kRows = 300;

class ChangeFeedTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A table of the test's own, with the notices every table of the plant has.
        exec(QStringLiteral("create table live_rows as select g as id, 'строка ' || "
                            "to_char(g, 'FM000') as name, g %% 10 as qty "
                            "from generate_series(1, %1) g")
                 .arg(kRows)
                 .replace("%%", "%"));
        exec("alter table live_rows add primary key (id)");
        exec("create trigger notify_change_insert after insert on live_rows referencing new "
             "table as new_rows for each statement execute function notify_change()");
        exec("create trigger notify_change_update after update on live_rows referencing new "
             "table as new_rows old table as old_rows for each statement execute function "
             "notify_change()");
        exec("create trigger notify_change_delete after delete on live_rows referencing old "
             "table as old_rows for each statement execute function notify_change()");
    }

    // The program's connection with its lists following the server.
    std::unique_ptr<db::Connection> following()
    {
        auto c = std::make_unique<db::Connection>();
        c->setConnectionString(testdb::connectionString(databaseName()));
        c->followChanges();
        c->Open();
        EXPECT_TRUE(processEventsUntil([&] { return c->changes()->listening(); }));
        return c;
    }

    static std::unique_ptr<db::Query> list(db::Connection& c, const QString& sql)
    {
        auto q = std::make_unique<db::Query>(&c);
        q->setSQL(sql);
        q->setReadInSlices(true);
        return q;
    }

    static bool readWhole(db::Query& q)
    {
        return processEventsUntil([&] { return !q.readingRows(); });
    }
};

// A list's tables come from its text: names of tables and views, a view standing for the
// tables it reads; an alias's column, a literal or a comment naming a table does not count.
TEST_F(ChangeFeedTest, AListReadsTheTablesItsTextNames)
{
    auto c = following();
    const std::pair<const char*, QStringList> cases[] = {
        {"select r.id from live_rows r where r.name = 'stk_stocks.stock'", {"public.live_rows"}},
        {"select * from cmn_department.v_department", {"cmn_department.department"}},
        {"select smena.id from accounts_dep.smena, cmn_contractor.person person "
         "where smena.w_id = person.id -- stk_stocks.stock",
         {"accounts_dep.smena", "cmn_contractor.person"}},
        {"select * from \"cmn_msm\".\"msm\" /* mnf_app.app_doc */", {"cmn_msm.msm"}},
        {"SELECT * FROM Stk_Stocks.Stock_In si", {"stk_stocks.stock_in"}},
        {"select :data::date", {}},
    };
    for (const auto& [sql, expected] : cases) {
        QStringList tables = c->changes()->tablesOf(QString::fromUtf8(sql)).values();
        tables.sort();
        QStringList wanted = expected;
        wanted.sort();
        EXPECT_EQ(tables, wanted) << sql;
    }
    // The production list reads a view of a view; a change of stock or of a line reaches it.
    QSet<QString> lines = c->changes()->tablesOf("select * from mnf_app.v_app_spec55");
    for (const char* table : {"mnf_app.app_spec", "mnf_app.app_doc", "stk_stocks.stock",
                              "cmn_inventory_items.inventory_items"})
        EXPECT_TRUE(lines.contains(QLatin1String(table))) << table;
}

// The other workstation's insert, update and delete reach the open list, whose window keeps
// its sort, current row, marked rows and scroll position.
TEST_F(ChangeFeedTest, AShownGridReadsAnotherSessionsChangeInPlace)
{
    auto c = following();
    auto q = list(*c, "select id, name, qty from live_rows");
    q->setSort("name DESC");
    ui::Form window(QStringLiteral("LiveWindow"));
    auto* grid = new ui::DataGrid(&window);
    grid->addColumns({{"name", "Имя", 120}, {"qty", "Кол-во", 60}});
    grid->setQuery(q.get());
    grid->setMultiSelect(true);
    window.setLayout(ui::column({grid}));
    window.resize(300, 400);
    window.show();
    q->Open();
    ASSERT_TRUE(readWhole(*q));
    ASSERT_TRUE(q->Locate("id", 200));
    grid->selectionModel()->select(grid->model()->index(q->RecNo(), 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->verticalScrollBar()->setValue(90);
    const int recNo = q->RecNo();

    auto other = workstation();
    {
        db::Transaction tx(*other);
        db::execute(*other, "insert into live_rows values (1000, 'строка 999а', 7)");
        db::execute(*other, "update live_rows set qty = 42 where id = 250");
        db::execute(*other, "delete from live_rows where id = 5");
        tx.commit();
    }

    ASSERT_TRUE(processEventsUntil(
        [&] { return grid->cellText(0, "name") == "строка 999а" && !q->changedOnServer(); }, 1000))
        << "the list did not follow within a second";
    EXPECT_EQ(grid->verticalScrollBar()->value(), 90);
    EXPECT_EQ(grid->selectedRecNos(), QVector<int>({recNo + 1, recNo + 2}));
    ASSERT_TRUE(readWhole(*q));
    EXPECT_EQ(q->RecordCount(), kRows);
    EXPECT_EQ(q->Sort(), "name DESC");
    EXPECT_EQ(q->FieldByName("id").asInteger(), 200);
    // The new row stands above the current one, as the sort puts it.
    EXPECT_EQ(q->RecNo(), recNo + 1);
    ASSERT_TRUE(q->Locate("id", 250));
    EXPECT_EQ(q->FieldByName("qty").asInteger(), 42);
}

// Hidden, a list waits for its window; shown, it reads at most once a second however often
// the other workstation writes.
TEST_F(ChangeFeedTest, AHiddenListWaitsAndABusyOneReadsOnceASecond)
{
    auto c = following();
    auto q = list(*c, "select id, name, qty from live_rows order by id");
    ui::Form window(QStringLiteral("LiveWindow"));
    auto* grid = new ui::DataGrid(&window);
    grid->addColumns({{"qty", "Кол-во", 60}});
    grid->setQuery(q.get());
    window.setLayout(ui::column({grid}));
    q->Open();
    ASSERT_TRUE(readWhole(*q));
    std::vector<qint64> opened;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(q.get(), &db::Query::opened, [&] { opened.push_back(clock.elapsed()); });
    int noticed = 0;
    QObject::connect(c->changes(), &db::ChangeFeed::noticed, [&] { ++noticed; });

    auto other = workstation();
    db::execute(*other, "update live_rows set qty = 1 where id = 1");
    ASSERT_TRUE(processEventsUntil([&] { return noticed == 1; }));
    EXPECT_TRUE(q->changedOnServer());
    // Its window closed, the list is not read, however long the change waits.
    processEventsUntil([&] { return clock.elapsed() > ui::GridRefresher::kGapMs + 200; },
                       ui::GridRefresher::kGapMs + 500);
    EXPECT_TRUE(opened.empty());

    window.show();
    ASSERT_TRUE(processEventsUntil([&] { return opened.size() == 1; }, 1000));
    for (int i = 2; i <= 5; ++i)
        db::execute(*other, QStringLiteral("update live_rows set qty = %1 where id = 1").arg(i));
    ASSERT_TRUE(processEventsUntil([&] { return noticed == 5 && !q->changedOnServer(); }, 3000));
    ASSERT_TRUE(readWhole(*q));
    EXPECT_EQ(grid->cellText(0, "qty"), "5");
    ASSERT_GE(opened.size(), 2u);
    // Measured when each read ends: a read may take some tens of milliseconds less than the
    // one before it.
    for (size_t i = 1; i < opened.size(); ++i)
        EXPECT_GE(opened[i] - opened[i - 1], ui::GridRefresher::kGapMs - 100);
}

// A listening session the server ended comes back by itself; what changed meanwhile is not
// known, so every open list reads again, and the next change arrives as before.
TEST_F(ChangeFeedTest, TheListeningSessionComesBackAndEveryListReadsAgain)
{
    auto c = following();
    auto q = list(*c, "select id, qty from live_rows order by id");
    q->Open();
    ASSERT_TRUE(readWhole(*q));
    scalar("select count(pg_terminate_backend(pid)) from pg_stat_activity "
           "where application_name = 'kirno-erp changes' and datname = current_database()");
    ASSERT_TRUE(processEventsUntil([&] { return !c->changes()->listening(); }));
    ASSERT_TRUE(processEventsUntil([&] { return c->changes()->listening(); }));
    EXPECT_TRUE(q->changedOnServer());

    q->Refresh();
    ASSERT_FALSE(q->changedOnServer());
    db::execute(*workstation(), "delete from live_rows where id = 7");
    EXPECT_TRUE(processEventsUntil([&] { return q->changedOnServer(); }, 1000));
}

// A database made before the notices: nothing to listen to, and the lists work as they did.
TEST_F(ChangeFeedTest, WithoutTheNoticesTheListsStayAsRead)
{
    exec("drop function notify_change() cascade");
    auto c = std::make_unique<db::Connection>();
    c->setConnectionString(testdb::connectionString(databaseName()));
    c->followChanges();
    c->Open();
    ASSERT_TRUE(processEventsUntil([&] { return c->changes()->refused(); }));
    EXPECT_FALSE(c->changes()->listening());
    auto q = list(*c, "select id, qty from live_rows order by id");
    q->Open();
    db::execute(*workstation(), "delete from live_rows where id = 1");
    q->Refresh();
    EXPECT_EQ(q->RecordCount(), kRows - 1);
    EXPECT_FALSE(q->changedOnServer());
}

}  // namespace
