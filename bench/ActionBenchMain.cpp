// kirno-action-bench [LABEL=DATABASE...]: the plant's actions timed on generated plants
// (ActionsBench.h), the server and login from the PG* variables. Each argument names a plant's
// database and the label of its figures ("scale1=kirno_bench_scale1"); without one, the plant
// is PGDATABASE and the figures carry no label. Prints "action_ms_..." lines; the runs of each
// go to stderr.
#include "ActionsBench.h"
#include "BenchDatabase.h"

#include <cstdio>
#include <db/Error.h>
#include <exception>

int main(int argc, char** argv)
{
    const BenchDatabase server = BenchDatabase::fromEnvironment();
    std::vector<BenchPlant> plants;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const qsizetype equals = argument.indexOf('=');
        if (equals <= 0 || equals == argument.size() - 1) {
            std::fprintf(stderr, "usage: kirno-action-bench [LABEL=DATABASE...]\n");
            return 2;
        }
        plants.push_back({argument.left(equals), argument.mid(equals + 1)});
    }
    if (plants.empty())
        plants.push_back({QString(), server.database});
    try {
        return runActionsBench(server, plants);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "kirno-action-bench: %s (SQLSTATE %s)\n", e.what(),
                     e.sqlState().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kirno-action-bench: %s\n", e.what());
    }
    return 1;
}
