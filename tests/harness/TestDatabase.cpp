/*
 * Gives each test process its own PostgreSQL database, cloned from a template database that the
 * create-database script builds once and later runs share. Server address and credentials come
 * only from environment variables. All administrative SQL goes through one lazily opened
 * connection to the postgres maintenance database, because a database cannot be created from, or
 * dropped while connected to, itself. recreateProcessDatabase ensures the template exists, drops
 * this process's old copy, clones the template and reapplies its settings; writeOdbcFiles points
 * unixODBC at a generated DSN for that copy.
 */
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Error.h>
#include <db/Query.h>
#include <db/SqlText.h>
#include <memory>
#include <stdexcept>

namespace testdb {

namespace {

QString requiredEnv(const char* name)
{
    QString value = qEnvironmentVariable(name);
    // qFatal aborts, so callers never receive an empty value.
    if (value.isEmpty())
        qFatal("%s is not set: run the tests through scripts/test, which starts the test cluster",
               name);
    return value;
}

const char* kDriverOptions =
    "SSLmode=disable;ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;"
    "ShowSystemTables=0;Fetch=100;UnknownSizes=0;MaxVarcharSize=255;MaxLongVarcharSize=8190;"
    "Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;UnknownsAsLongVarchar=0;"
    "BoolsAsChar=1;Parse=0;LFConversion=0;UpdatableCursors=1;TrueIsMinus1=0;BI=0;"
    "ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;OptionalErrors=0";

db::Connection& admin()
{
    // The connection is kept for the life of the process and shared by every admin call.
    static std::unique_ptr<db::Connection> connection;
    if (!connection) {
        connection = std::make_unique<db::Connection>();
        connection->setConnectionString(connectionString(QStringLiteral("postgres")));
        connection->Open();
    }
    return *connection;
}

QString templateName(Template kind)
{
    return kind == Template::Demo ? QStringLiteral("kirno_demo_template")
                                  : QStringLiteral("kirno_template");
}

bool databaseExists(const QString& name)
{
    // adminScalar returns the count as displayed text, so any text other than "0" means the
    // database exists.
    return adminScalar("select count(*) from pg_database where datname = " + db::quoted(name))
        != "0";
}

// Settings made with ALTER DATABASE stay with the template; copies need them again.
void copyDatabaseSettings(const QString& from, const QString& to)
{
    db::Query settings(&admin());
    // Rows with role 0 hold settings for every role, and each array element is one "name=value"
    // entry.
    settings.setSQL("select unnest(s.setconfig) from pg_db_role_setting s join pg_database d "
                    "on d.oid = s.setdatabase where s.setrole = 0 and d.datname = "
                    + db::quoted(from));
    settings.Open();
    for (; !settings.Eof(); settings.Next()) {
        QString entry = settings.FieldByName("unnest").asString();
        // The entry is split at the first '=', so a value that contains '=' stays whole: "a=b=c"
        // sets a to the quoted "b=c".
        qsizetype eq = entry.indexOf('=');
        adminExec(QStringLiteral("alter database %1 set %2 = %3")
                      .arg(to, entry.left(eq), db::quoted(entry.mid(eq + 1))));
    }
}

void ensureTemplate(Template kind)
{
    QString name = templateName(kind);
    // This fast path skips the lock once the template exists.
    if (databaseExists(name))
        return;
    // Several test programs may start at once: one builds, the others wait for it.
    adminScalar("select pg_advisory_lock(7042001)");
    try {
        // The check is repeated under the lock because another process may have built the template
        // while this one waited.
        if (!databaseExists(name)) {
            // The script builds under a name unique to this process, and the database is renamed
            // only on success, so a half-built database never carries the template name.
            QString building =
                name + "_building_" + QString::number(QCoreApplication::applicationPid());
            QString output;
            if (runCreateDatabase(building, kind == Template::Demo, &output) != 0)
                throw std::runtime_error(("create-database failed:\n" + output).toStdString());
            adminExec(QStringLiteral("alter database %1 rename to %2").arg(building, name));
        }
    } catch (...) {
        // The lock is released on the failure path too, and then the error propagates.
        adminScalar("select pg_advisory_unlock(7042001)");
        throw;
    }
    adminScalar("select pg_advisory_unlock(7042001)");
}

// scripts/test names the driver's library as the package installed it; alone, the
// architecture's library folders are searched.
QString odbcDriverPath()
{
    QString path = qEnvironmentVariable("KIRNO_ODBC_DRIVER");
    if (!path.isEmpty())
        return path;
    QDir lib(QStringLiteral("/usr/lib"));
    QStringList candidates;
    // Each subdirectory of /usr/lib is tried first, then /usr/lib itself, and the first file that
    // exists wins.
    for (const QString& dir : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << lib.filePath(dir + "/odbc/psqlodbcw.so");
    candidates << lib.filePath("odbc/psqlodbcw.so");
    for (const QString& candidate : candidates)
        if (QFile::exists(candidate))
            return candidate;
    qFatal("psqlodbcw.so not found under /usr/lib: is the package odbc-postgresql installed?");
}

}  // namespace

QString host()
{
    return requiredEnv("PGHOST");
}
QString port()
{
    return requiredEnv("PGPORT");
}
QString user()
{
    return requiredEnv("PGUSER");
}
QString password()
{
    return requiredEnv("PGPASSWORD");
}

QString connectionString(const QString& database)
{
    return QStringLiteral(
               "DRIVER={PostgreSQL Unicode};DATABASE=%1;SERVER=%2;PORT=%3;UID=%4;PWD=%5;")
               .arg(database, host(), port(), user(), password())
        + QLatin1String(kDriverOptions);
}

QString processDatabase()
{
    return QStringLiteral("kirno_test_%1").arg(QCoreApplication::applicationPid());
}

void dropProcessDatabase()
{
    // with (force) drops the database even while sessions are still connected to it.
    adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(processDatabase()));
}

void recreateProcessDatabase(Template kind)
{
    ensureTemplate(kind);
    dropProcessDatabase();
    adminExec(QStringLiteral("create database %1 template %2")
                  .arg(processDatabase(), templateName(kind)));
    // Settings can only be copied once the target database exists.
    copyDatabaseSettings(templateName(kind), processDatabase());
}

void writeOdbcFiles()
{
    // The directory is static, so it and the files the environment variables name last until the
    // process exits.
    static QTemporaryDir dir;
    QFile inst(dir.filePath("odbcinst.ini"));
    inst.open(QIODevice::WriteOnly | QIODevice::Truncate);
    inst.write("[PostgreSQL Unicode]\n"
               "Description=PostgreSQL ODBC driver (Unicode version)\n"
               "Driver="
               + QFile::encodeName(odbcDriverPath()) + "\n");
    inst.close();
    QFile ini(dir.filePath("odbc.ini"));
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QString dsn = QStringLiteral("[kirno_erp_dev]\nDriver=PostgreSQL Unicode\nServername=%1\n"
                                 "Port=%2\nDatabase=%3\nSSLmode=disable\nBoolsAsChar=1\n"
                                 "TextAsLongVarchar=1\nMaxVarcharSize=255\n"
                                 "MaxLongVarcharSize=8190\nUseServerSidePrepare=1\n")
                      .arg(host(), port(), processDatabase());
    ini.write(dsn.toUtf8());
    ini.close();
    // unixODBC reads both variables, so they affect ODBC connections opened after this call.
    qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
    qputenv("ODBCINI", QFile::encodeName(dir.filePath("odbc.ini")));
}

int runCreateDatabase(const QString& database, bool demo, QString* output)
{
    QProcess process;
    // Merged channels put the script's error messages into the same output that is handed back.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{host(), port(), database, user()};
    if (demo)
        args << QStringLiteral("--demo");
    process.start(QStringLiteral(KIRNO_SOURCE_DIR "/scripts/create-database"), args);
    // The wait lasts up to 300000 ms, which is five minutes; on a timeout the function returns -1
    // with the process error as the output.
    if (!process.waitForFinished(300000)) {
        if (output)
            *output = QStringLiteral("create-database did not finish: ") + process.errorString();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    // A crash also yields -1, so only a normal exit passes its exit code through.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void adminExec(const QString& sql)
{
    db::Command(&admin()).Execute(sql);
}

QString adminScalar(const QString& sql)
{
    db::Query query(&admin());
    query.setSQL(sql);
    query.Open();
    // The result is the first column of the first row as displayed text; a query with no rows
    // gives an empty string.
    return query.IsEmpty() ? QString() : query.rows().column(0).display(query.rowAt(0));
}

}  // namespace testdb
