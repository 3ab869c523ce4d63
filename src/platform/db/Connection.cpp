#include "Connection.h"

#include "Error.h"
#include "Odbc.h"

#include <QMap>
#include <exception>
#include <sqlext.h>

namespace db {

namespace {

SQLHENV environment()
{
    static SQLHENV env = [] {
        SQLHENV handle = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle)))
            throw Error(QStringLiteral("The ODBC driver manager could not be initialised"));
        SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION,
                      reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return handle;
    }();
    return env;
}

} // namespace

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection()
{
    if (Connected()) {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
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

QString Connection::toOdbcString(const QString& connectionString)
{
    if (connectionString.trimmed().startsWith(QLatin1String("DRIVER="), Qt::CaseInsensitive))
        return connectionString;
    QMap<QString, QString> parts;
    for (const QString& part : connectionString.split(';')) {
        qsizetype eq = part.indexOf('=');
        if (eq > 0)
            parts.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1));
    }
    return QStringLiteral("DSN=%1;UID=%2;PWD=%3")
        .arg(odbcValue(parts.value("data source")), odbcValue(parts.value("user id")),
             odbcValue(parts.value("password")));
}

SQLHDBC Connection::handle() const
{
    if (!Connected())
        throw Error(QStringLiteral("Нет подключения к базе данных"), QStringLiteral("08003"));
    return dbc_;
}

void Connection::Open()
{
    if (Connected())
        return;
    SQLHDBC dbc = SQL_NULL_HDBC;
    odbc::check(SQLAllocHandle(SQL_HANDLE_DBC, environment(), &dbc), SQL_HANDLE_ENV,
                environment(), "SQLAllocHandle");
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), 0);
    QString text = toOdbcString(connectionString_);
    SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(odbc::wide(text)),
                                     SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    try {
        odbc::check(rc, SQL_HANDLE_DBC, dbc, "SQLDriverConnect");
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        throw;
    }
    dbc_ = dbc;
    // Reopened inside a transaction scope: the rest of the action stays in a transaction,
    // which the scope will roll back.
    if (transactionDepth_ > 0)
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
}

void Connection::Close()
{
    if (!Connected())
        return;
    emit closing();
    // Closed in the middle of an action: what it wrote is gone, and its scope must say so.
    if (transactionDepth_ > 0) {
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        rollbackOnly_ = true;
    }
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    dbc_ = SQL_NULL_HDBC;
}

void Connection::beginTransaction()
{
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

void Connection::statementFailed()
{
    if (transactionDepth_ > 0)
        rollbackOnly_ = true;
}

void Connection::endTransaction(bool commit)
{
    if (transactionDepth_ == 0)
        return;
    // An inner scope that failed dooms the whole transaction, even if a caller caught it.
    rollbackOnly_ = rollbackOnly_ || !commit;
    if (--transactionDepth_ > 0)
        return;
    bool doCommit = !rollbackOnly_;
    rollbackOnly_ = false;
    if (Connected()) {
        SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, doCommit ? SQL_COMMIT : SQL_ROLLBACK);
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        odbc::check(rc, SQL_HANDLE_DBC, dbc_, "SQLEndTran");
    }
    // The caller went on after a failed step; ending quietly would report half an action
    // as done.
    if (commit && !doCommit)
        throw Error(QStringLiteral("Изменения отменены: часть действия не выполнена"),
                    QStringLiteral("40000"));
}

Transaction::Transaction(Connection& connection)
    : connection_(connection), exceptionsAtStart_(std::uncaught_exceptions())
{
    connection_.beginTransaction();
}

Transaction::~Transaction() noexcept(false)
{
    bool unwinding = std::uncaught_exceptions() > exceptionsAtStart_;
    if (unwinding) {
        try {
            connection_.endTransaction(false);
        } catch (...) {
            // the original exception is the one worth reporting
        }
    } else {
        connection_.endTransaction(true);
    }
}

} // namespace db
