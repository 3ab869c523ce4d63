// notify_to_screen_ms: the production list (Form55's SQL) open in a grid on one connection,
// another connection changes a line's price 100 times; each time, from the statement sent to
// the grid showing the new price. The changes come more than a second apart, as a list re-reads
// at most once a second (a change within a second of its last reading waits for the rest).
// idle_queries_per_second: 16 workstations, each with its connection, its listening session
// and an open list, and nothing changing: the statements their sessions started over ten
// seconds (pg_stat_activity); idle_database_transactions_per_second the transactions the server
// counted for the database meanwhile, the server's own autovacuum visits included.
#include "LiveBench.h"

#include "BenchDatabase.h"
#include "OffscreenApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <db/ChangeFeed.h>
#include <db/Connection.h>
#include <db/FirstRow.h>
#include <db/Query.h>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <ui/DataGrid.h>
#include <ui/Form.h>
#include <ui/GridRefresher.h>
#include <ui/Layout.h>
#include <vector>

namespace {

constexpr int kChanges = 100;
constexpr int kIdleClients = 16;
constexpr int kIdleSeconds = 10;
const char kList[] = "select * from mnf_app.v_app_spec55";

bool runEventsUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() >= milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::unique_ptr<db::Connection> workstation(const QString& connectionString, bool following)
{
    auto c = std::make_unique<db::Connection>();
    c->setConnectionString(connectionString);
    if (following)
        c->followChanges();
    c->Open();
    if (following && !runEventsUntil([&] { return c->changes()->listening(); }, 10000))
        throw std::runtime_error("the listening session did not start");
    return c;
}

void print(const char* name, double value)
{
    std::printf("%s %.1f\n", name, value);
    std::fflush(stdout);
}

void notifyToScreen(const BenchDatabase& target)
{
    auto screen = workstation(target.odbcConnectionString(), true);
    auto other = workstation(target.odbcConnectionString(), false);
    db::Query list(screen.get());
    list.setSQL(kList);
    ui::Form window(QStringLiteral("LiveBench"));
    auto* grid = new ui::DataGrid(&window);
    grid->addColumns({{"ii_s_caption", "Изделие", 200}, {"price", "Цена", 80}});
    grid->setQuery(&list);
    window.setLayout(ui::column({grid}));
    window.show();
    list.Open();
    const qint64 line =
        db::FirstRow(*other, "select max(id)::text as id from mnf_app.app_spec").id("id");
    if (!list.Locate("id", line))
        throw std::runtime_error("the list has no line to change");

    std::vector<double> ms;
    QElapsedTimer sinceShown;
    for (int i = 1; i <= kChanges; ++i) {
        // More than the gap since the list last read.
        if (sinceShown.isValid())
            runEventsUntil([&] { return sinceShown.elapsed() > ui::GridRefresher::kGapMs + 50; },
                           ui::GridRefresher::kGapMs * 2);
        const QString price = QString::number(1000 + i);
        QElapsedTimer took;
        took.start();
        db::execute(*other, "update mnf_app.app_spec set price = ?::numeric where id = ?",
                    {price, line});
        if (!runEventsUntil(
                [&] { return grid->cellText(grid->currentIndex().row(), "price") == price; },
                10000))
            throw std::runtime_error("a change did not reach the screen in 10 s");
        ms.push_back(took.nsecsElapsed() / 1e6);
        sinceShown.restart();
        if (list.FieldByName("id").asInteger() != line)
            throw std::runtime_error("the list left its current row");
    }
    std::sort(ms.begin(), ms.end());
    print("notify_to_screen_ms_median", (ms[kChanges / 2 - 1] + ms[kChanges / 2]) / 2);
    print("notify_to_screen_ms_worst", ms.back());
}

// Counted from another database, so that asking adds nothing to the count: the statements
// the workstations' sessions started (each session's last query_start), and every transaction
// of the database, which also counts the server's own autovacuum visiting it.
struct ServerCount {
    std::map<QString, QString> queryStarts;  // pid -> its last statement's start
    double transactions = 0;
};

ServerCount countOf(db::Connection& probe, const QString& database)
{
    ServerCount count;
    db::Query sessions(&probe);
    sessions.setSQL("select pid::text as pid, coalesce(query_start::text, '') as started "
                    "from pg_stat_activity where backend_type = 'client backend' and datname = ?");
    sessions.setBoundValues({database});
    sessions.Open();
    for (sessions.First(); !sessions.Eof(); sessions.Next())
        count.queryStarts[sessions["pid"].asString()] = sessions["started"].asString();
    count.transactions = db::FirstRow(probe,
                                      "select (xact_commit + xact_rollback)::text as n from "
                                      "pg_stat_database where datname = ?",
                                      {database})
                             .number("n");
    return count;
}

void idleListeners(const BenchDatabase& target)
{
    std::vector<std::unique_ptr<db::Connection>> clients;
    std::vector<std::unique_ptr<db::Query>> lists;
    for (int i = 0; i < kIdleClients; ++i) {
        clients.push_back(workstation(target.odbcConnectionString(), true));
        auto list = std::make_unique<db::Query>(clients.back().get());
        list->setSQL(kList);
        list->setReadInSlices(true);
        list->Open();
        runEventsUntil([&] { return !list->readingRows(); }, 10000);
        lists.push_back(std::move(list));
    }
    BenchDatabase maintenance = target;
    maintenance.database = QStringLiteral("postgres");
    auto probe = workstation(maintenance.odbcConnectionString(), false);
    // A session reports its counts when it has been idle a while (at most 10 s).
    runEventsUntil([] { return false; }, 11000);
    const ServerCount before = countOf(*probe, target.database);
    QElapsedTimer idle;
    idle.start();
    runEventsUntil([] { return false; }, kIdleSeconds * 1000);
    const ServerCount after = countOf(*probe, target.database);
    const double transactions = after.transactions - before.transactions;
    const double seconds = idle.elapsed() / 1000.0;
    int listening = 0;
    for (const auto& c : clients)
        listening += c->changes()->listening() ? 1 : 0;
    int statements = 0;
    for (const auto& [pid, started] : after.queryStarts) {
        auto was = before.queryStarts.find(pid);
        statements += was == before.queryStarts.end() || was->second != started ? 1 : 0;
    }
    print("idle_listening_clients", listening);
    print("idle_sessions", double(after.queryStarts.size()));
    std::printf("idle_queries_per_second %.2f\n", statements / seconds);
    std::printf("idle_database_transactions_per_second %.2f\n", transactions / seconds);
}

}  // namespace

int runLiveBench(const BenchDatabase& target)
{
    const auto application = offscreenApplication();
    notifyToScreen(target);
    idleListeners(target);
    return 0;
}
