// Opens 200,000 rows through db::Query, raw libpq and raw ODBC block fetch, then filters and
// sorts them on the client. Prints ratios, one "NAME VALUE" a line; absolute times go to
// stderr. With --windows, times the lists of the program's windows instead (WindowsBench.h);
// with --live, how soon open lists follow another workstation (LiveBench.h).
#include "Baselines.h"
#include "BenchDatabase.h"
#include "LiveBench.h"
#include "WindowsBench.h"

#include <chrono>
#include <cstdio>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Error.h>
#include <db/Query.h>
#include <exception>
#include <functional>
#include <limits>
#include <string_view>

namespace {

// Query must read exactly this many rows, or run throws db::Error, and bytes_per_row divides by
// it.
constexpr int kRows = 200000;
constexpr int kRepetitions = 7;
// One statement for all three readers, so each reads the same five columns.
const char* kSelect = "select id, name, qty, active, d from kirno_bench_rows";

// Rebuilds the table on every run: drop, create, fill and analyze, so each run reads the same
// generated rows.
void createRows(db::Connection& connection)
{
    db::Command command(&connection);
    command.Execute("drop table if exists kirno_bench_rows");
    command.Execute("create table kirno_bench_rows (id integer primary key, "
                    "name varchar(254) not null, qty numeric(28,6), active boolean, d date)");
    // Each row's values follow from i. For example, i = 1 gives name 'Швеллер 11х3 №1', qty 79.19,
    // active false (1 % 3 is not 0) and d 2020-01-01 plus 37 days. The %% become % only after arg
    // has put the row count into %1.
    command.Execute(
        QStringLiteral(
            "insert into kirno_bench_rows select i, "
            "(array['Уголок стальной', 'Швеллер', 'Лист горячекатаный', 'Труба профильная', "
            "'Балка двутавровая', 'Круг калиброванный', 'Полоса', 'Арматура'])[1 + i %% 8] "
            "|| ' ' || (10 + i %% 90) || 'х' || (2 + i %% 10) || ' №' || i, "
            "round(((i * 7919) %% 100000) / 100.0, 2), i %% 3 = 0, "
            "date '2020-01-01' + (i * 37) %% 2000 "
            "from generate_series(1, %1) i")
            .arg(kRows)
            .replace("%%", "%"));
    // Fresh statistics on the new table before any timed read.
    command.Execute("analyze kirno_bench_rows");
}

// 4 bytes integer + the name's UTF-8 bytes + 8 numeric + 1 boolean + 4 date.
double rawBytesPerRow(db::Connection& connection)
{
    db::Query query(&connection);
    query.setSQL("select avg(octet_length(name))::float8 as name_bytes from kirno_bench_rows");
    query.Open();
    // The name's part is the server's mean UTF-8 length; the fixed parts are the other four
    // columns of kSelect.
    return 4 + query["name_bytes"].asFloat() + 8 + 1 + 4;
}

double seconds(const std::function<void()>& action)
{
    auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each run prepares untimed and returns the seconds of its timed part.
double best(const std::function<double()>& run)
{
    // Starting at the largest double makes the first run always the fastest so far; each call
    // makes kRepetitions timed runs.
    double fastest = std::numeric_limits<double>::max();
    for (int i = 0; i < kRepetitions; ++i)
        fastest = std::min(fastest, run());
    return fastest;
}

void print(const char* name, double value)
{
    std::printf("%s %.4f\n", name, value);
}

void report(const char* name, double secondsTaken)
{
    // Milliseconds go to stderr behind "#", leaving stdout for the NAME VALUE lines.
    std::fprintf(stderr, "# %s: %.1f ms\n", name, secondsTaken * 1000);
}

int run()
{
    BenchDatabase target = BenchDatabase::fromEnvironment();
    db::Connection connection;
    connection.setConnectionString(target.odbcConnectionString());
    connection.Open();
    createRows(connection);

    // The three reads take turns, so that a busy moment of the machine slows them alike.
    LibpqReader libpq(target);
    // The rows of the last Open in the loop below stay in this query for the filter and sort
    // timings.
    db::Query query(&connection);
    query.setSQL(kSelect);
    double libpqTime = std::numeric_limits<double>::max();
    double odbcTime = libpqTime, openTime = libpqTime;
    // Each pass runs each reader once, and each reader keeps its minimum.
    for (int i = 0; i < kRepetitions; ++i) {
        libpqTime = std::min(libpqTime, seconds([&] { libpq.read(kSelect); }));
        odbcTime =
            std::min(odbcTime, seconds([&] { readWithOdbcBlocks(connection.handle(), kSelect); }));
        // The Close is outside the timing, so only the Open is counted.
        query.Close();
        openTime = std::min(openTime, seconds([&] { query.Open(); }));
    }
    if (query.RecordCount() != kRows)
        throw db::Error(
            QStringLiteral("expected %1 rows, read %2").arg(kRows).arg(query.RecordCount()));

    // Each run turns the filter off and sets the expression untimed, then times only switching it
    // on.
    auto filterTime = [&](const QString& expression) {
        return best([&] {
            query.setFiltered(false);
            query.setFilter(expression);
            return seconds([&] { query.setFiltered(true); });
        });
    };
    double prefixTime = filterTime(QStringLiteral("name like 'уголок%'"));
    // Read right after each filter, while it is still on.
    int prefixRows = query.RecordCount();
    double anywhereTime = filterTime(QStringLiteral("name like '%50х2%'"));
    int anywhereRows = query.RecordCount();
    // The sort works on all rows, not on the last filter's matches.
    query.setFiltered(false);
    double sortTime = best([&] {
        // Cleared untimed, so each timed setSort starts from no sort.
        query.setSort({});
        return seconds([&] { query.setSort(QStringLiteral("d DESC, name ASC")); });
    });

    report("libpq", libpqTime);
    report("odbc block fetch", odbcTime);
    report("Query open", openTime);
    report("prefix filter", prefixTime);
    report("anywhere filter", anywhereTime);
    report("two-key sort", sortTime);
    std::fprintf(stderr, "# rows %d, prefix matches %d, anywhere matches %d\n", kRows, prefixRows,
                 anywhereRows);

    // Query's open against each raw reader. Filter and sort are measured against Query's own open.
    print("open_vs_libpq", openTime / libpqTime);
    print("open_vs_odbc", openTime / odbcTime);
    print("prefix_filter_vs_open", prefixTime / openTime);
    print("anywhere_filter_vs_open", anywhereTime / openTime);
    print("sort_vs_open", sortTime / openTime);
    // Memory the query's rows take per row, beside the plain size on the next line.
    print("bytes_per_row", double(query.rows().memoryBytes()) / kRows);
    print("raw_bytes_per_row", rawBytesPerRow(connection));

    // Reached only when nothing above threw; otherwise createRows drops the leftover table on the
    // next run.
    db::Command(&connection).Execute("drop table kirno_bench_rows");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        // Only the first argument picks the mode; any other, or none, runs the row bench.
        if (argc > 1 && std::string_view(argv[1]) == "--windows")
            return runWindowsBench(BenchDatabase::fromEnvironment());
        if (argc > 1 && std::string_view(argv[1]) == "--live")
            return runLiveBench(BenchDatabase::fromEnvironment());
        return run();
    } catch (const db::Error& e) {
        std::fprintf(stderr, "kirno-bench: %s (SQLSTATE %s)\n", e.what(),
                     e.sqlState().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kirno-bench: %s\n", e.what());
    }
    // Any caught exception ends with exit code 1.
    return 1;
}
