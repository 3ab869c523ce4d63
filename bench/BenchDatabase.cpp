#include "BenchDatabase.h"

namespace {

QString environmentOr(const char* name, const QString& fallback)
{
    QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// ODBC needs braces around a value holding separators.
QString odbcValue(const QString& value)
{
    if (!value.contains(';') && !value.contains('{') && !value.contains('}')
        && value.trimmed() == value)
        return value;
    QString escaped = value;
    escaped.replace('}', QStringLiteral("}}"));
    return '{' + escaped + '}';
}

} // namespace

BenchDatabase BenchDatabase::fromEnvironment()
{
    BenchDatabase db;
    db.host = environmentOr("PGHOST", QStringLiteral("127.0.0.1"));
    db.port = environmentOr("PGPORT", QStringLiteral("5432"));
    db.user = environmentOr("PGUSER", qEnvironmentVariable("USER"));
    db.password = qEnvironmentVariable("PGPASSWORD");
    db.database = environmentOr("PGDATABASE", db.user);
    return db;
}

QString BenchDatabase::odbcConnectionString() const
{
    return QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;"
                          "PWD=%5;")
               .arg(odbcValue(host), odbcValue(port), odbcValue(database), odbcValue(user),
                    odbcValue(password))
        + QStringLiteral("BoolsAsChar=1;TextAsLongVarchar=1;MaxVarcharSize=255;"
                         "MaxLongVarcharSize=8190;UseDeclareFetch=0;");
}
