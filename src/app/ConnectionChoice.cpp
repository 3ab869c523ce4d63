/*
 * Turns the client's command-line parameters into a ConnectionChoice and derives from it the
 * connection string, the main window's caption and the failure text. chooseConnection fills either
 * server and database or a data source, and each later method branches on serverMode. A data
 * source yields an ADO string over MSDASQL. A server yields a PostgreSQL driver string with a
 * fixed tail of driver options. Login, password and names pass through db::Connection's adoValue
 * or odbcValue before they join a string.
 */
#include "ConnectionChoice.h"

#include <db/Connection.h>

namespace app {

// Parameters past the second are ignored. For example, {"db1", "erp"} gives server db1 and
// database erp, while {"erp_dsn"} gives only that data source. {"", "erp"} sets an empty server,
// so serverMode is false and the empty data source is used, not the default.
ConnectionChoice chooseConnection(const QStringList& commandLine)
{
    ConnectionChoice choice;
    if (commandLine.size() >= 2) {
        choice.server = commandLine.at(0);
        choice.database = commandLine.at(1);
    } else if (commandLine.size() == 1) {
        choice.dataSource = commandLine.at(0);
    } else {
        choice.dataSource = kDefaultDataSource;
    }
    return choice;
}

QString ConnectionChoice::connectionString(const QString& login, const QString& password) const
{
    // Data-source mode: only login, password and source go into the string, and none of the driver
    // options below are added.
    if (!serverMode())
        return QStringLiteral("Provider=MSDASQL.1;Password=") + db::Connection::adoValue(password)
            + QStringLiteral(";Persist Security Info=True;User ID=")
            + db::Connection::adoValue(login) + QStringLiteral(";Data Source=")
            + db::Connection::adoValue(dataSource);
    // Several servers (a primary and its standbys) go to libpq as its host list, which finds
    // the one that accepts writes, again after a failover.
    const bool several = server.contains(',');
    // A list is told by a comma alone. With a list, SERVER and PORT stay empty and
    // serverListOptions(server) carries the hosts in the login attributes. A single server always
    // gets PORT=5432, so "host:6432" without a comma is still one server with that fixed port.
    const QString servers = several ? QStringLiteral("SERVER=;PORT=;")
                                    : QStringLiteral("SERVER=") + db::Connection::odbcValue(server)
            + QStringLiteral(";PORT=5432;");
    // Everything after the login attributes is the same for every server-mode choice; only
    // DATABASE, the servers and the login attributes vary.
    return QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=")
        + db::Connection::odbcValue(database) + QLatin1Char(';') + servers
        + db::Connection::loginAttributes(
               login, password, several ? db::Connection::serverListOptions(server) : QStringList())
        + QStringLiteral(";SSLmode=allow;") + db::Connection::keepalives() + QLatin1Char(';')
        + QStringLiteral("ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;"
                         "RowVersioning=0;ShowSystemTables=0;Fetch=100;UnknownSizes=0;"
                         "MaxVarcharSize=255;MaxLongVarcharSize=8190;")
        + QStringLiteral("Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;"
                         "UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;"
                         "ExtraSysTablePrefixes=;LFConversion=1;UpdatableCursors=1;")
        + QStringLiteral("TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;"
                         "UseServerSidePrepare=1;LowerCaseIdentifier=0;D6=-101;"
                         "OptionalErrors=0;XaOpt=1");
}

QString ConnectionChoice::menuCaption() const
{
    return serverMode() ? QStringLiteral("KIRNO.ERP (сервер: %1, БД: %2)").arg(server, database)
                        : QStringLiteral("KIRNO.ERP (Data Source: %1)").arg(dataSource);
}

// Names the same target as menuCaption, so the box shows which server and database, or which data
// source, was tried.
QString ConnectionChoice::failureMessage() const
{
    return serverMode() ? QStringLiteral("Подключение к БД отсутсвует (сервер: ") + server
            + QStringLiteral(", БД: ") + database + QStringLiteral(")")
                        : QStringLiteral("Подключение к БД отсутсвует (Data Source: ") + dataSource
            + QStringLiteral(")");
}

// The two-argument arg fills every %1 with kDefaultDataSource, and %2 with the driver's own text
// after a blank line.
QString missingDataSourceMessage(const QString& driverMessage)
{
    return QStringLiteral("На этом компьютере не зарегистрирован источник данных ODBC «%1».\n\n"
                          "Укажите сервер базы данных и базу при запуске:\n"
                          "    kirno-erp СЕРВЕР БАЗА\n"
                          "(например: kirno-erp 192.168.0.10 kirno_erp)\n"
                          "или попросите администратора зарегистрировать источник данных "
                          "«%1» для всех пользователей.\n\n%2")
        .arg(kDefaultDataSource, driverMessage);
}

}  // namespace app
