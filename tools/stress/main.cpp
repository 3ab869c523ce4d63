// kirno-stress: many workstations at once on one plant, each repeating random plant actions
// through the action functions the windows call, while sessions are killed and the server is
// restarted under them; then the invariants, the stock's accounts and what the workstations
// were told. Prints one "NAME VALUE" a line; findings and first errors go to stderr. Exits
// non-zero when a check finds something or an action was never done.
//
//   kirno-stress [--workers N] [--seconds S] [--kill-every MS] [--restart-every S]
//                [--failover-at S] [--requests N] [--deliveries N]
//   kirno-stress --check-only      (only the invariants of the plant as it is, nothing added)
//
// The database comes from PGHOST, PGPORT, PGUSER, PGPASSWORD (a superuser: it kills sessions)
// and PGDATABASE; it must hold the demo plant. Workers sign in with the plant's own logins.
// --restart-every needs the server's pg_ctl and data directory in KIRNO_STRESS_PG_CTL and
// KIRNO_STRESS_PGDATA; the server must start again with `pg_ctl start` alone.
// KIRNO_STRESS_SERVERS ("HOST:PORT,HOST:PORT") makes every connection find the primary among
// several servers, as the client does; --failover-at kills the primary then and promotes the
// standby in KIRNO_STRESS_STANDBY_PGDATA.
#include "Acts.h"
#include "Conservation.h"
#include "Drain.h"
#include "Invariants.h"
#include "Ledger.h"
#include "PlantActions.h"
#include "ServerRestarts.h"
#include "StressPlant.h"
#include "Workstation.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <data/Refusal.h>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Error.h>
#include <db/FirstRow.h>
#include <db/Query.h>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int workers = 16;
    int seconds = 120;
    int killEveryMs = 0;
    int restartEverySeconds = 0;
    int failoverAtSeconds = 0;
    int requests = 400;
    int deliveries = 40;
    bool checkOnly = false;
};

// What the workstations met, besides what the ledger keeps.
struct Figures {
    std::atomic<long long> refused{0};
    std::atomic<long long> lockTimeouts{0};
    std::atomic<long long> cutOff{0};
    std::atomic<long long> failed{0};
    std::atomic<long long> killed{0};
};

QString environmentOr(const char* name, const QString& fallback)
{
    QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QString connectionString(const QString& login, const QString& password)
{
    auto value = &db::Connection::odbcValue;
    const QString servers = qEnvironmentVariable("KIRNO_STRESS_SERVERS");
    const QString server = servers.isEmpty() ? QStringLiteral("SERVER=%1;PORT=%2")
                                                   .arg(value(environmentOr("PGHOST", "127.0.0.1")),
                                                        value(environmentOr("PGPORT", "5432")))
                                             : QStringLiteral("SERVER=;PORT=");
    return QStringLiteral("DRIVER={PostgreSQL Unicode};%1;DATABASE=%2;%3;BoolsAsChar=1;"
                          "TextAsLongVarchar=1;MaxVarcharSize=255;MaxLongVarcharSize=8190;"
                          "UseDeclareFetch=0;%4")
        .arg(server, value(qEnvironmentVariable("PGDATABASE")),
             db::Connection::loginAttributes(
                 login, password,
                 servers.isEmpty() ? QStringList() : db::Connection::serverListOptions(servers)),
             db::Connection::keepalives());
}

QString superuserConnectionString()
{
    return connectionString(qEnvironmentVariable("PGUSER"), qEnvironmentVariable("PGPASSWORD"));
}

// The plant's logins of people who take, issue, receive and record work.
const char* const kWorkerLogins[][2] = {{"master", "master1"},
                                        {"sklad", "sklad1"},
                                        {"zulmira", "zulmira1"},
                                        {"kestova", "kestova1"},
                                        {"brandik", "brandik1"}};

std::mutex errorOutput;
int errorsShown = 0;

void showError(const QString& action, const QString& message)
{
    std::lock_guard lock(errorOutput);
    if (errorsShown++ < 20)
        std::fprintf(stderr, "# %s failed: %s\n", qPrintable(action), qPrintable(message));
}

void sleepFor(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Waits for the server after a restart: true once a statement goes through.
bool reachable(db::Connection& connection, int seconds = 120)
{
    const auto giveUp = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        try {
            if (!connection.Connected())
                connection.Open();
            db::FirstRow(connection, "select 1 as one");
            return true;
        } catch (const db::Error& e) {
            if (Clock::now() > giveUp)
                return false;
            sleepFor(200);
        }
    }
}

void work(int number, Ledger& ledger, Figures& figures, const std::atomic<bool>& stop)
{
    const auto& login = kWorkerLogins[number % std::size(kWorkerLogins)];
    std::unique_ptr<Workstation> desk;
    while (!desk && !stop) {
        try {
            desk = std::make_unique<Workstation>(connectionString(login[0], login[1]), ledger);
        } catch (const db::Error&) {
            sleepFor(200);  // the server is starting again
        }
    }
    std::mt19937 random(std::random_device{}() + number);
    const auto& actions = plantActions();
    std::vector<int> weights;
    for (const PlantAction& action : actions)
        weights.push_back(action.weight);
    std::discrete_distribution<size_t> choose(weights.begin(), weights.end());

    while (!stop) {
        const PlantAction& action = actions[choose(random)];
        try {
            action.run(*desk, random);
        } catch (const Refusal&) {
            ++figures.refused;
        } catch (const db::Error& e) {
            if (e.outcomeUnknown()) {
                // the ledger has it; the user looks before doing anything again
            } else if (e.connectionLost()) {
                // cut off while reading the list, or the server stayed away too long
                ++figures.cutOff;
                sleepFor(100);
            } else if (e.lockNotGranted()) {
                ++figures.lockTimeouts;
            } else {
                ++figures.failed;
                showError(action.name, e.message());
            }
        } catch (const std::exception& e) {
            ++figures.failed;
            showError(action.name, QString::fromUtf8(e.what()));
        }
    }
}

// Ends a worker's server session now and then, as a cut cable would: mostly one in the middle
// of a statement or an action, where losing it matters.
void killSessions(const Options& options, Figures& figures, const std::atomic<bool>& stop)
{
    db::Connection connection;
    connection.setConnectionString(superuserConnectionString());
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pause(options.killEveryMs / 2, options.killEveryMs * 3 / 2);
    while (!stop) {
        if (!waitUnlessStopped(std::chrono::milliseconds(pause(random)), stop))
            break;
        try {
            if (!connection.Connected())
                connection.Open();
            db::FirstRow victim(connection,
                                "select pg_terminate_backend(pid)::int as killed from (select "
                                "pid from pg_stat_activity where datname = current_database() "
                                "and usename <> current_user order by state = 'idle', "
                                "random() limit 1) v");
            if (victim.found() && victim.flag("killed"))
                ++figures.killed;
        } catch (const db::Error&) {
            // the server is restarting: its sessions are all ending anyway
        }
    }
}

// Runs what happens to the server in the storm (restarts, a failover) on a thread of its own;
// a step that fails is said and fails the run.
void runServerEvents(const char* what, const std::function<void()>& run, std::atomic<bool>& failed)
{
    try {
        run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "# %s failed: %s\n", what, e.what());
        failed = true;
    }
}

long long report(db::Connection& connection, const std::vector<Check>& checks)
{
    long long total = 0;
    for (const Finding& finding : findViolations(connection, checks)) {
        std::fprintf(stderr, "# %s: %lld rows\n", qPrintable(finding.name), finding.rows);
        total += finding.rows;
    }
    return total;
}

bool parse(int argc, char** argv, Options& options)
{
    if (argc == 2 && !std::strcmp(argv[1], "--check-only")) {
        options.checkOnly = true;
        return true;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--workers"))
            options.workers = value;
        else if (!std::strcmp(argv[i], "--seconds"))
            options.seconds = value;
        else if (!std::strcmp(argv[i], "--kill-every"))
            options.killEveryMs = value;
        else if (!std::strcmp(argv[i], "--restart-every"))
            options.restartEverySeconds = value;
        else if (!std::strcmp(argv[i], "--failover-at"))
            options.failoverAtSeconds = value;
        else if (!std::strcmp(argv[i], "--requests"))
            options.requests = value;
        else if (!std::strcmp(argv[i], "--deliveries"))
            options.deliveries = value;
        else
            return false;
    }
    return argc % 2 == 1 && options.workers > 0 && options.seconds > 0 && options.killEveryMs >= 0
        && options.restartEverySeconds >= 0
        && options.failoverAtSeconds >= 0
        // a restart after the failover would start the dead primary again
        && !(options.restartEverySeconds > 0 && options.failoverAtSeconds > 0);
}

int checkOnly()
{
    db::Connection admin;
    admin.setConnectionString(superuserConnectionString());
    admin.Open();
    const long long violations = report(admin, invariantChecks());
    const long long halfWritten = report(admin, halfWrittenChecks());
    std::printf("invariant_violations %lld\n", violations);
    std::printf("half_written %lld\n", halfWritten);
    return violations + halfWritten == 0 ? 0 : 1;
}

int run(const Options& options)
{
    std::unique_ptr<ServerRestarts> server;
    if (options.restartEverySeconds > 0) {
        const QString pgCtl = qEnvironmentVariable("KIRNO_STRESS_PG_CTL");
        const QString data = qEnvironmentVariable("KIRNO_STRESS_PGDATA");
        if (pgCtl.isEmpty() || data.isEmpty()) {
            std::fprintf(stderr,
                         "kirno-stress: --restart-every needs KIRNO_STRESS_PG_CTL and "
                         "KIRNO_STRESS_PGDATA\n");
            return 2;
        }
        server = std::make_unique<ServerRestarts>(pgCtl, data);
    }
    std::unique_ptr<Failover> failover;
    if (options.failoverAtSeconds > 0) {
        const QString pgCtl = qEnvironmentVariable("KIRNO_STRESS_PG_CTL");
        const QString primary = qEnvironmentVariable("KIRNO_STRESS_PGDATA");
        const QString standby = qEnvironmentVariable("KIRNO_STRESS_STANDBY_PGDATA");
        if (pgCtl.isEmpty() || primary.isEmpty() || standby.isEmpty()
            || qEnvironmentVariable("KIRNO_STRESS_SERVERS").isEmpty()) {
            std::fprintf(stderr,
                         "kirno-stress: --failover-at needs KIRNO_STRESS_PG_CTL, "
                         "KIRNO_STRESS_PGDATA, KIRNO_STRESS_STANDBY_PGDATA and "
                         "KIRNO_STRESS_SERVERS\n");
            return 2;
        }
        failover = std::make_unique<Failover>(pgCtl, primary, standby);
    }
    db::Connection admin;
    admin.setConnectionString(superuserConnectionString());
    admin.Open();
    prepareRunRecords(admin);
    addStressWork(admin, options.requests, options.deliveries);
    const long long violationsBefore = report(admin, invariantChecks());
    const long long halfBefore = report(admin, halfWrittenChecks());
    if (violationsBefore + halfBefore != 0)
        std::fprintf(stderr, "# the plant broke the invariants before the run\n");
    takeOpeningAccounts(admin);

    Ledger ledger;
    Figures figures;
    std::atomic<bool> stop{false};
    std::atomic<bool> serverFailed{false};
    std::vector<std::thread> threads;
    for (int n = 0; n < options.workers; ++n)
        threads.emplace_back(work, n, std::ref(ledger), std::ref(figures), std::cref(stop));
    if (options.killEveryMs > 0)
        threads.emplace_back(killSessions, std::cref(options), std::ref(figures), std::cref(stop));
    if (server)
        threads.emplace_back(
            runServerEvents, "restarting the server",
            [&] { server->run(options.restartEverySeconds, stop); }, std::ref(serverFailed));
    if (failover)
        threads.emplace_back(
            runServerEvents, "the failover",
            [&] { failover->run(options.failoverAtSeconds, stop); }, std::ref(serverFailed));
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    if (!reachable(admin)) {
        std::fprintf(stderr, "kirno-stress: the server did not come back\n");
        return 1;
    }
    ledger.save(admin);
    const long long stuck = drainTakenLines(admin);
    const long long conservation = conservationViolations(admin);
    const long long violations = report(admin, invariantChecks()) + conservation;
    const long long halfWritten = report(admin, halfWrittenChecks());
    const Acknowledgement told = checkAcknowledgement(admin);

    long long done = 0;
    QStringList neverDone;
    std::printf("workers %d\n", options.workers);
    std::printf("seconds %.1f\n", seconds);
    for (std::size_t i = 0; i < kActCount; ++i) {
        const Act act = Act(i);
        std::printf("actions_%s %lld\n", actName(act), ledger.done(act));
        done += ledger.done(act);
        if (ledger.done(act) == 0)
            neverDone << QString::fromLatin1(actName(act));
    }
    if (!neverDone.isEmpty())
        std::fprintf(stderr, "# never done: %s\n", qPrintable(neverDone.join(", ")));
    std::printf("actions_done %lld\n", done);
    std::printf("actions_refused %lld\n", figures.refused.load());
    std::printf("actions_failed %lld\n", figures.failed.load());
    std::printf("lock_timeouts %lld\n", figures.lockTimeouts.load());
    std::printf("sessions_killed %lld\n", figures.killed.load());
    std::printf("server_restarts %lld\n", server ? server->restarts() : 0);
    bool stoodStill = false;
    if (failover) {
        const auto died = failover->primaryDiedAt();
        const double failoverSeconds = died ? ledger.secondsToFirstDoneAfter(*died) : -1;
        stoodStill = failoverSeconds < 0;
        std::printf("failover_seconds %.1f\n", failoverSeconds);
    }
    std::printf("attempts_not_saved %lld\n", ledger.count(Outcome::NotSaved));
    std::printf("lists_cut_off %lld\n", figures.cutOff.load());
    std::printf("outcome_unknown %lld\n", told.outcomeUnknown);
    std::printf("outcome_unknown_saved %lld\n", told.unknownSaved);
    std::printf("lost_acknowledged %lld\n", told.lostAcknowledged);
    std::printf("repeated %lld\n", told.repeated);
    std::printf("saved_unacknowledged %lld\n", told.savedUnacknowledged);
    std::printf("invariant_violations %lld\n", violations);
    std::printf("conservation_violations %lld\n", conservation);
    std::printf("half_written %lld\n", halfWritten);
    std::printf("stuck_lines %lld\n", stuck);
    std::printf("actions_per_second %.1f\n", done / seconds);
    const bool clean = violations + halfWritten + stuck + told.lostAcknowledged + told.repeated
            + told.savedUnacknowledged
        == 0;
    return clean && neverDone.isEmpty() && !serverFailed && !stoodStill ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--workers N] [--seconds S] [--kill-every MS] "
                     "[--restart-every S | --failover-at S] [--requests N] [--deliveries N] | "
                     "--check-only\n",
                     argv[0]);
        return 2;
    }
    try {
        return options.checkOnly ? checkOnly() : run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kirno-stress: %s\n", e.what());
        return 1;
    }
}
