// kirno-stress: many workstations at once on one plant, each repeating random plant actions
// through the action functions the windows call, while sessions are killed under them; then
// the invariants. Prints one "NAME VALUE" a line; findings and first errors go to stderr.
//
//   kirno-stress [--workers N] [--seconds S] [--kill-every MS] [--requests N] [--deliveries N]
//   kirno-stress --check-only      (only the invariants of the plant as it is, nothing added)
//
// The database comes from PGHOST, PGPORT, PGUSER, PGPASSWORD (a superuser: it kills sessions)
// and PGDATABASE; it must hold the demo plant. Workers sign in with the plant's own logins.
#include "Drain.h"
#include "Invariants.h"
#include "PlantActions.h"
#include "StressPlant.h"

#include <data/Refusal.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Error.h>
#include <db/Query.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Options {
    int workers = 16;
    int seconds = 120;
    int killEveryMs = 0;
    int requests = 400;
    int deliveries = 40;
    bool checkOnly = false;
};

struct Figures {
    Figures() : donePerAction(plantActions().size()) {}
    std::vector<std::atomic<long long>> donePerAction;
    std::atomic<long long> done{0};
    std::atomic<long long> refused{0};
    std::atomic<long long> reconnects{0};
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
    return QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;"
                          "PWD=%5;BoolsAsChar=1;TextAsLongVarchar=1;MaxVarcharSize=255;"
                          "MaxLongVarcharSize=8190;UseDeclareFetch=0;")
        .arg(value(environmentOr("PGHOST", "127.0.0.1")),
             value(environmentOr("PGPORT", "5432")), value(qEnvironmentVariable("PGDATABASE")),
             value(login), value(password));
}

QString superuserConnectionString()
{
    return connectionString(qEnvironmentVariable("PGUSER"), qEnvironmentVariable("PGPASSWORD"));
}

// The plant's logins of people who take, issue, receive and record work.
const char* const kWorkerLogins[][2] = {{"master", "master1"},   {"sklad", "sklad1"},
                                        {"zulmira", "zulmira1"}, {"kestova", "kestova1"},
                                        {"brandik", "brandik1"}};

std::mutex errorOutput;
int errorsShown = 0;

void showError(const QString& action, const QString& message)
{
    std::lock_guard lock(errorOutput);
    if (errorsShown++ < 20)
        std::fprintf(stderr, "# %s failed: %s\n", qPrintable(action), qPrintable(message));
}

void work(int number, Figures& figures, const std::atomic<bool>& stop)
{
    const auto& login = kWorkerLogins[number % std::size(kWorkerLogins)];
    db::Connection connection;
    connection.setConnectionString(connectionString(login[0], login[1]));
    connection.Open();
    std::mt19937 random(std::random_device{}() + number);
    const auto& actions = plantActions();
    std::vector<int> weights;
    for (const PlantAction& action : actions)
        weights.push_back(action.weight);
    std::discrete_distribution<size_t> choose(weights.begin(), weights.end());

    while (!stop) {
        const size_t chosen = choose(random);
        const PlantAction& action = actions[chosen];
        try {
            if (action.run(connection, random)) {
                ++figures.done;
                ++figures.donePerAction[chosen];
            }
        } catch (const Refusal&) {
            ++figures.refused;
        } catch (const db::Error& e) {
            if (e.connectionLost()) {
                ++figures.reconnects;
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

// Ends a random worker's server session now and then, as a restart or a cut cable would.
void killSessions(const Options& options, Figures& figures, const std::atomic<bool>& stop)
{
    db::Connection connection;
    connection.setConnectionString(superuserConnectionString());
    connection.Open();
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pause(options.killEveryMs / 2, options.killEveryMs * 3 / 2);
    while (!stop) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(pause(random));
        while (!stop && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stop)
            break;
        db::Query victim(&connection);
        victim.setSQL("select pg_terminate_backend(pid)::int as killed from (select pid from "
                      "pg_stat_activity where datname = current_database() and usename <> "
                      "current_user order by random() limit 1) v");
        victim.Open();
        if (!victim.IsEmpty() && victim["killed"].asInteger() != 0)
            ++figures.killed;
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
        else if (!std::strcmp(argv[i], "--requests"))
            options.requests = value;
        else if (!std::strcmp(argv[i], "--deliveries"))
            options.deliveries = value;
        else
            return false;
    }
    return argc % 2 == 1 && options.workers > 0 && options.seconds > 0
        && options.killEveryMs >= 0;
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
    db::Connection admin;
    admin.setConnectionString(superuserConnectionString());
    admin.Open();
    addStressWork(admin, options.requests, options.deliveries);
    const long long violationsBefore = report(admin, invariantChecks());
    const long long halfBefore = report(admin, halfWrittenChecks());
    if (violationsBefore + halfBefore != 0)
        std::fprintf(stderr, "# the plant broke the invariants before the run\n");

    Figures figures;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int n = 0; n < options.workers; ++n)
        threads.emplace_back(work, n, std::ref(figures), std::cref(stop));
    if (options.killEveryMs > 0)
        threads.emplace_back(killSessions, std::cref(options), std::ref(figures),
                             std::cref(stop));
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (size_t i = 0; i < plantActions().size(); ++i)
        std::fprintf(stderr, "# %s: %lld done\n", qPrintable(plantActions()[i].name),
                     figures.donePerAction[i].load());
    const long long stuck = drainTakenLines(admin);
    const long long violations = report(admin, invariantChecks());
    const long long halfWritten = report(admin, halfWrittenChecks());
    std::printf("workers %d\n", options.workers);
    std::printf("seconds %.1f\n", seconds);
    std::printf("actions_done %lld\n", figures.done.load());
    std::printf("actions_refused %lld\n", figures.refused.load());
    std::printf("actions_failed %lld\n", figures.failed.load());
    std::printf("sessions_killed %lld\n", figures.killed.load());
    std::printf("reconnects %lld\n", figures.reconnects.load());
    std::printf("invariant_violations %lld\n", violations);
    std::printf("half_written %lld\n", halfWritten);
    std::printf("actions_per_second %.1f\n", figures.done.load() / seconds);
    std::printf("stuck_lines %lld\n", stuck);
    return violations + halfWritten + stuck == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--workers N] [--seconds S] [--kill-every MS] "
                             "[--requests N] [--deliveries N] | --check-only\n",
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
