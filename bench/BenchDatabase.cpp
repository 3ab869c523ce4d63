/*
 * Builds the run's connection settings from the PG* variables, letting a default stand in for each
 * unset or empty one, and turns them into the ODBC connection string the benchmarks open.
 */
#include "BenchDatabase.h"

#include <db/Connection.h>

namespace {

QString environmentOr(const char* name, const QString& fallback)
{
    QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

}  // namespace

BenchDatabase BenchDatabase::fromEnvironment()
{
    BenchDatabase db;
    db.host = environmentOr("PGHOST", QStringLiteral("127.0.0.1"));
    db.port = environmentOr("PGPORT", QStringLiteral("5432"));
    db.user = environmentOr("PGUSER", qEnvironmentVariable("USER"));
    db.password = qEnvironmentVariable("PGPASSWORD");
    // The database falls back to the user name, which itself may come from USER.
    db.database = environmentOr("PGDATABASE", db.user);
    return db;
}

QString BenchDatabase::odbcConnectionString() const
{
    // Every value goes through Connection::odbcValue before it is put into the string.
    auto value = &db::Connection::odbcValue;
    return QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;"
                          "PWD=%5;")
               .arg(value(host), value(port), value(database), value(user), value(password))
        + QStringLiteral("BoolsAsChar=1;TextAsLongVarchar=1;MaxVarcharSize=255;"
                         "MaxLongVarcharSize=8190;UseDeclareFetch=0;");
}
