#include "Connection.h"

#include "ChangeFeed.h"
#include "Error.h"
#include "FirstRow.h"
#include "Odbc.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <exception>
#include <odbcinst.h>
#include <optional>
#include <sqlext.h>
#include <type_traits>
#include <utility>

namespace db {

static_assert(std::is_same_v<SQLHDBC, Connection::Handle>, "the opaque handle is SQLHDBC");

namespace {

// The driver's TCP keepalives: a server that is gone is noticed within a minute, not when the
// system gives up on the socket.
const char kKeepalives[] = "KeepaliveTime=30;KeepaliveInterval=10";

const char16_t kLostText[] = u"Соединение с базой данных потеряно";
// SQLSTATE of a commit whose outcome could not be learnt: "transaction resolution unknown".
const char kOutcomeUnknown[] = "08007";

SQLHENV environment()
{
    static SQLHENV env = [] {
        SQLHENV handle = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle)))
            throw Error(QStringLiteral("The ODBC driver manager could not be initialised"));
        SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return handle;
    }();
    return env;
}

}  // namespace

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection()
{
    releaseHandle();
}

QString Connection::odbcValue(const QString& value)
{
    if (!value.contains(';') && !value.contains('{') && !value.contains('}')
        && value.trimmed() == value)
        return value;
    QString escaped = value;
    escaped.replace('}', QStringLiteral("}}"));
    return '{' + escaped + '}';
}

QString Connection::adoValue(const QString& value)
{
    if (!value.contains(';') && !value.contains('"') && !value.contains('\'')
        && value.trimmed() == value)
        return value;
    QString escaped = value;
    escaped.replace('"', QStringLiteral("\"\""));
    return '"' + escaped + '"';
}

namespace {

// "key=value;..." where a value may stand between quotes, so that it may hold a semicolon:
// `quotes` are the opening characters, each closed by itself or, "{", by "}"; the closing one
// doubled stands for itself.
QMap<QString, QString> connectionParts(const QString& text, const QString& quotes)
{
    QMap<QString, QString> parts;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype eq = text.indexOf('=', at);
        if (eq < 0)
            break;
        QString key = text.mid(at, eq - at).trimmed().toLower();
        QString value;
        at = eq + 1;
        const QChar open = at < text.size() ? text.at(at) : QChar();
        if (!open.isNull() && quotes.contains(open)) {
            const QChar close = open == '{' ? QChar('}') : open;
            for (++at; at < text.size(); ++at) {
                if (text.at(at) == close) {
                    if (at + 1 < text.size() && text.at(at + 1) == close) {
                        value += close;
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                value += text.at(at);
            }
            qsizetype end = text.indexOf(';', at);
            at = end < 0 ? text.size() : end + 1;
        } else {
            qsizetype end = text.indexOf(';', at);
            if (end < 0)
                end = text.size();
            value = text.mid(at, end - at);
            at = end + 1;
        }
        if (!key.isEmpty())
            parts.insert(key, value);
    }
    return parts;
}

// The "Provider=...;Password=..." form: values in double or single quotes.
QMap<QString, QString> adoParts(const QString& text)
{
    return connectionParts(text, QStringLiteral("\"'"));
}

// An ODBC connection string: values in braces.
QMap<QString, QString> odbcParts(const QString& text)
{
    return connectionParts(text, QStringLiteral("{"));
}

// The login libpq reads from "pqopt={user='...'}", as loginAttributes writes it.
QString pqoptUser(const QString& pqopt)
{
    qsizetype at = pqopt.indexOf(QLatin1String("user='"));
    if (at < 0)
        return {};
    QString user;
    for (at += 6; at < pqopt.size() && pqopt.at(at) != '\''; ++at) {
        if (pqopt.at(at) == '\\' && at + 1 < pqopt.size())
            ++at;
        user += pqopt.at(at);
    }
    return user;
}

}  // namespace

namespace {

const char kReadWrite[] = "target_session_attrs=read-write";
const char kPreferStandby[] = "target_session_attrs=prefer-standby";

// A value as libpq's conninfo reads it, quoted.
QString libpqValue(const QString& value)
{
    QString quoted = value;
    quoted.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
    return '\'' + quoted + '\'';
}

// The libpq options a data source names (its "Pqopt" entry in odbc.ini).
QString dataSourceLibpqOptions(const QString& dataSource)
{
    if (dataSource.isEmpty())
        return {};
    char buffer[1024] = {};
    const QByteArray section = dataSource.toUtf8();
    SQLGetPrivateProfileString(section.constData(), "Pqopt", "", buffer, sizeof buffer, "odbc.ini");
    return QString::fromUtf8(buffer).trimmed();
}

QString retargeted(QString options, Connection::Target target)
{
    if (target == Connection::Target::StandbyFirst)
        options.replace(QLatin1String(kReadWrite), QLatin1String(kPreferStandby));
    return options;
}

}  // namespace

// psqlODBC takes a password in braces but a user name only as it stands; a name it cannot take
// so goes to libpq itself, quoted as libpq reads it.
QString Connection::loginAttributes(const QString& login, const QString& password,
                                    const QStringList& libpqOptions)
{
    QStringList options = libpqOptions;
    QString user = QStringLiteral("UID=") + login;
    if (login.contains(';') || login.startsWith('{') || login.trimmed() != login) {
        user = QStringLiteral("UID=");
        options.prepend(QStringLiteral("user=") + libpqValue(login));
    }
    QString attributes = user + QStringLiteral(";PWD=") + odbcValue(password);
    if (!options.isEmpty()) {
        QString pqopt = options.join(' ');
        pqopt.replace('}', QStringLiteral("}}"));
        attributes += QStringLiteral(";pqopt={") + pqopt + '}';
    }
    return attributes;
}

QStringList Connection::serverListOptions(const QString& servers)
{
    QStringList hosts;
    QStringList ports;
    for (const QString& server : servers.split(',', Qt::SkipEmptyParts)) {
        const QString address = server.trimmed();
        const qsizetype colon = address.lastIndexOf(':');
        const bool withPort =
            colon > 0 && !address.mid(colon + 1).isEmpty() && address.mid(colon + 1).toUInt() > 0;
        hosts << (withPort ? address.left(colon) : address);
        ports << (withPort ? address.mid(colon + 1) : QStringLiteral("5432"));
    }
    return {QStringLiteral("host=") + libpqValue(hosts.join(',')),
            QStringLiteral("port=") + libpqValue(ports.join(',')), QLatin1String(kReadWrite)};
}

QString Connection::keepalives()
{
    return QString::fromLatin1(kKeepalives);
}

QString Connection::toOdbcString(const QString& connectionString, Target target)
{
    if (connectionString.trimmed().startsWith(QLatin1String("DRIVER="), Qt::CaseInsensitive))
        return retargeted(connectionString, target);
    QMap<QString, QString> parts = adoParts(connectionString);
    // The string's own pqopt would hide the data source's: its options go along in it.
    const QString dataSourceOptions =
        retargeted(dataSourceLibpqOptions(parts.value("data source")), target);
    return QStringLiteral("DSN=%1;%2;%3")
        .arg(odbcValue(parts.value("data source")),
             loginAttributes(parts.value("user id"), parts.value("password"),
                             dataSourceOptions.isEmpty() ? QStringList()
                                                         : QStringList{dataSourceOptions}),
             QLatin1String(kKeepalives));
}

bool Connection::namesServerList() const
{
    static const QRegularExpression hostList(QStringLiteral("host='?[^ ',}]+,"));
    return toOdbcString(connectionString_).contains(hostList);
}

Connection::Endpoint Connection::endpoint() const
{
    Endpoint e;
    if (completedString_.isEmpty())
        return e;
    QMap<QString, QString> resolved = odbcParts(completedString_);
    e.host = resolved.value("server");
    e.port = resolved.value("port");
    e.database = resolved.value("database");
    e.sslMode = resolved.value("sslmode").toLower();
    e.libpqOptions = resolved.value("pqopt");
    if (connectionString_.trimmed().startsWith(QLatin1String("DRIVER="), Qt::CaseInsensitive)) {
        QMap<QString, QString> own = odbcParts(connectionString_);
        e.login = own.value("uid");
        if (e.login.isEmpty())
            e.login = pqoptUser(own.value("pqopt"));
        e.password = own.value("pwd");
    } else {
        QMap<QString, QString> own = adoParts(connectionString_);
        e.login = own.value("user id");
        e.password = own.value("password");
    }
    return e;
}

void Connection::followChanges()
{
    if (!changes_)
        changes_ = new ChangeFeed(*this);
}

Connection::Handle Connection::handle()
{
    if (!Connected() && lost_ && transactionDepth_ == 0)
        reopen();
    if (!Connected()) {
        if (lost_)
            throw Error(QString::fromUtf16(kLostText), QStringLiteral("08003"), true);
        throw Error(QStringLiteral("Нет подключения к базе данных"), QStringLiteral("08003"));
    }
    return dbc_;
}

void Connection::connect()
{
    SQLHDBC dbc = SQL_NULL_HDBC;
    odbc::check(SQLAllocHandle(SQL_HANDLE_DBC, environment(), &dbc), SQL_HANDLE_ENV, environment(),
                "SQLAllocHandle");
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), 0);
    QString text = toOdbcString(connectionString_, target_);
    // The completed string names the server and port a data source's entry gave.
    std::vector<SQLWCHAR> completed(4096);
    SQLSMALLINT completedLength = 0;
    SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(odbc::wide(text)), SQL_NTS,
                                     completed.data(), SQLSMALLINT(completed.size()),
                                     &completedLength, SQL_DRIVER_NOPROMPT);
    try {
        odbc::check(rc, SQL_HANDLE_DBC, dbc, "SQLDriverConnect");
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        throw;
    }
    dbc_ = dbc;
    completedString_ = odbc::fromWide(
        completed.data(), std::min<qsizetype>(completedLength, qsizetype(completed.size()) - 1));
    settingUp_ = true;
    try {
        applyLimits();
    } catch (...) {
        settingUp_ = false;
        releaseHandle();
        throw;
    }
    settingUp_ = false;
    emit sessionOpened();
}

// Set by the client on each session rather than on the database, whose settings a copy of
// it does not keep. Keepalives on the server's side let it notice a workstation that is gone
// and free its locks.
void Connection::applyLimits()
{
    if (!limits_)
        return;
    FirstRow(*this,
             QStringLiteral("select set_config('lock_timeout', ?, false), "
                            "set_config('idle_in_transaction_session_timeout', ?, false), "
                            "set_config('tcp_keepalives_idle', '30', false), "
                            "set_config('tcp_keepalives_interval', '10', false), "
                            "set_config('tcp_keepalives_count', '3', false)"),
             {QStringLiteral("%1ms").arg(limits_->lockWaitMs),
              QStringLiteral("%1ms").arg(limits_->idleInActionMs)});
}

void Connection::Open()
{
    if (Connected())
        return;
    connect();
    lost_ = false;
    // Reopened inside a transaction scope: the rest of the action stays in a transaction,
    // which the scope will roll back.
    if (transactionDepth_ > 0)
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
}

void Connection::Close()
{
    if (!Connected() && !lost_)
        return;
    emit closing();
    // Closed in the middle of an action: what it wrote is gone, and its scope must say so.
    if (transactionDepth_ > 0)
        rollbackOnly_ = true;
    lost_ = false;
    releaseHandle();
}

// Frees the statements first: nothing may keep a handle of a session that is gone.
void Connection::releaseHandle()
{
    for (RowStream* stream : std::exchange(streams_, {}))
        stream->abandon();
    for (odbc::Statement* statement : statements_)
        statement->release();
    statements_.clear();
    if (!Connected())
        return;
    if (transactionDepth_ > 0)
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    dbc_ = nullptr;
}

// The driver reports a session the server ended with the server's SQLSTATE (57P01 after
// pg_terminate_backend or a shutdown) on the first statement and with 08S01 ("connection
// lost") on the later ones; its dead-connection flag covers whatever else ends a session.
bool Connection::sessionEnded(const QString& sqlState) const
{
    if (sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01")
        || sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03")
        || sqlState == QLatin1String("25P03"))
        return true;
    if (!Connected())
        return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    return SQL_SUCCEEDED(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr))
        && dead == SQL_CD_TRUE;
}

Error Connection::statementFailed(const Error& error)
{
    if (transactionDepth_ > 0)
        rollbackOnly_ = true;
    if (!error.connectionLost() && !sessionEnded(error.sqlState()))
        return error;
    sessionLost();
    return Error(error.message(), error.sqlState(), true);
}

// The server has undone whatever the session had not committed. A new session now would
// let the rest of an open scope run without its beginning, so that waits for the scope's end.
void Connection::sessionLost()
{
    lost_ = true;
    if (transactionDepth_ > 0)
        lostInTransaction_ = true;
    releaseHandle();
    // A session that ends while it is being set up is opened again by whoever was opening
    // it, on its next use: opened from in here, the new one would be freed by the failing
    // set-up, and the connection left closed without saying the session was lost.
    if (transactionDepth_ == 0 && !settingUp_) {
        try {
            reopen();
        } catch (const Error&) {
            // the server is not back yet: the next use tries again
        }
    }
}

void Connection::reopen()
{
    try {
        connect();
    } catch (const Error& e) {
        throw Error(e.message(), e.sqlState(), true);
    }
    lost_ = false;
}

void Connection::streamStarted(RowStream* stream)
{
    SQLHDBC dbc = handle();
    if (streams_.empty()) {
        odbc::check(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
                    SQL_HANDLE_DBC, dbc, "SQLSetConnectAttr");
        // A list may wait for its reader's scrolling as long as the window stays open; it
        // holds no row lock, so the limit on idle actions is not for it.
        if (limits_)
            FirstRow(*this,
                     QStringLiteral(
                         "select set_config('idle_in_transaction_session_timeout', '0', true)"));
    }
    streams_.push_back(stream);
}

void Connection::streamEnded(RowStream* stream)
{
    if (std::erase(streams_, stream) == 0 || !streams_.empty() || !Connected())
        return;
    // The transaction only read: a failed commit loses nothing, and a session that ended
    // is found out by the next statement.
    SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT);
    SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                      0);
}

void Connection::finishStreams()
{
    while (!streams_.empty())
        streams_.front()->readRest();
}

void Connection::beginTransaction()
{
    finishStreams();
    SQLHDBC dbc = handle();
    if (transactionDepth_++ > 0)
        return;
    SQLRETURN rc = SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                                     reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    if (!SQL_SUCCEEDED(rc)) {
        transactionDepth_ = 0;
        odbc::check(rc, SQL_HANDLE_DBC, dbc_, "SQLSetConnectAttr");
    }
}

void Connection::endTransaction(bool commit)
{
    if (transactionDepth_ == 0)
        return;
    // An inner scope that failed dooms the whole transaction, even if a caller caught it.
    rollbackOnly_ = rollbackOnly_ || !commit;
    std::optional<QUuid> action;
    if (transactionDepth_ == 1 && !rollbackOnly_ && Connected() && !actionTable_.isEmpty()) {
        try {
            action = recordAction();
        } catch (const Error&) {
            // the scope is doomed now and ends below with its error
        }
    }
    if (--transactionDepth_ > 0)
        return;
    bool doCommit = !rollbackOnly_;
    bool lost = lostInTransaction_;
    rollbackOnly_ = false;
    lostInTransaction_ = false;
    if (Connected()) {
        SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, doCommit ? SQL_COMMIT : SQL_ROLLBACK);
        std::optional<Error> failure;
        if (!odbc::succeeded(rc))
            failure = odbc::error(rc, SQL_HANDLE_DBC, dbc_, "SQLEndTran");
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        // A session that ended while the scope waited (a modal window) is found out here.
        if (failure) {
            Error error = statementFailed(*failure);
            if (error.connectionLost() && doCommit && action) {
                switch (outcomeOf(*action)) {
                case CommitOutcome::Saved:
                    lastSavedAction_ = *action;
                    return;
                case CommitOutcome::Unknown:
                    throw Error(QString::fromUtf16(kLostText), QString::fromLatin1(kOutcomeUnknown),
                                true);
                case CommitOutcome::NotSaved:
                    break;
                }
            }
            throw error;
        }
        if (doCommit && action)
            lastSavedAction_ = *action;
    } else if (lost_) {
        try {
            reopen();
        } catch (const Error&) {
            // the next use tries again
        }
    }
    if (commit && !doCommit) {
        if (lost)
            throw Error(QString::fromUtf16(kLostText), QStringLiteral("08003"), true);
        // The caller went on after a failed step; ending quietly would report half an
        // action as done.
        throw Error(QStringLiteral("Изменения отменены: часть действия не выполнена"),
                    QStringLiteral("40000"));
    }
}

QUuid Connection::recordAction()
{
    QUuid action = QUuid::createUuid();
    execute(*this, QStringLiteral("insert into %1(id) values (?::uuid)").arg(actionTable_),
            {action.toString(QUuid::WithoutBraces)});
    return action;
}

// The commit may have reached the server before its session died; a new session tells.
Connection::CommitOutcome Connection::outcomeOf(const QUuid& action)
{
    try {
        if (!Connected())
            reopen();
        bool found =
            FirstRow(*this, QStringLiteral("select 1 from %1 where id = ?::uuid").arg(actionTable_),
                     {action.toString(QUuid::WithoutBraces)})
                .found();
        return found ? CommitOutcome::Saved : CommitOutcome::NotSaved;
    } catch (const Error&) {
        return CommitOutcome::Unknown;  // the server is not back yet
    }
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    connection_.beginTransaction();
}

Transaction::~Transaction()
{
    if (ended_)
        return;
    try {
        connection_.endTransaction(false);
    } catch (...) {
        // rolling back is all that is left to do; an error of it changes nothing kept
    }
}

void Transaction::commit()
{
    ended_ = true;
    connection_.endTransaction(true);
}

}  // namespace db
