#pragma once

#include <QString>

// The database of the run, from the standard PG* variables (PGHOST, PGPORT, PGUSER,
// PGPASSWORD, PGDATABASE) with libpq's defaults where one is unset.
struct BenchDatabase {
    QString host;
    QString port;
    QString user;
    QString password;
    QString database;

    static BenchDatabase fromEnvironment();

    // With the driver options the program uses.
    QString odbcConnectionString() const;
};
