#include "Odbc.h"

#include "Connection.h"
#include "Error.h"
#include "StatementObserver.h"

#include <QStringList>
#include <utility>

namespace db {

namespace {
StatementObserver& observer()
{
    static StatementObserver current;
    return current;
}
} // namespace

StatementObserver setStatementObserver(StatementObserver replacement)
{
    return std::exchange(observer(), std::move(replacement));
}

} // namespace db

namespace db::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use UTF-16");

bool succeeded(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
}

QString fromWide(const SQLWCHAR* text, qsizetype length)
{
    return QString(reinterpret_cast<const QChar*>(text), length);
}

const SQLWCHAR* wide(const QString& text)
{
    return reinterpret_cast<const SQLWCHAR*>(text.utf16());
}

Error error(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what)
{
    QStringList messages;
    QString firstState;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLWCHAR text[2048] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLRETURN diag = SQLGetDiagRecW(handleType, handle, record, state, &native, text,
                                        SQLSMALLINT(std::size(text)), &length);
        if (!SQL_SUCCEEDED(diag))
            break;
        if (firstState.isEmpty())
            firstState = fromWide(state, 5);
        messages << fromWide(text, qMin<qsizetype>(length, std::size(text) - 1)).trimmed();
    }
    if (messages.isEmpty())
        messages << QStringLiteral("%1 failed (ODBC return code %2)").arg(what).arg(rc);
    return Error(messages.join('\n'), firstState);
}

void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what)
{
    if (!succeeded(rc))
        throw error(rc, handleType, handle, what);
}

Statement::Statement(Connection& connection, Use use) : connection_(connection)
{
    if (use == Alone)
        connection_.finishStreams();
    SQLHDBC dbc = connection.handle();
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle_);
    if (!succeeded(rc))
        throw connection_.statementFailed(error(rc, SQL_HANDLE_DBC, dbc, "SQLAllocHandle"));
    connection_.statements_.push_back(this);
}

Statement::~Statement()
{
    if (handle_ == SQL_NULL_HSTMT)
        return;
    std::erase(connection_.statements_, this);
    release();
}

void Statement::release()
{
    if (handle_ != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, handle_);
    handle_ = SQL_NULL_HSTMT;
}

void Statement::check(SQLRETURN rc, const char* what) const
{
    if (!succeeded(rc))
        throw connection_.statementFailed(error(rc, SQL_HANDLE_STMT, handle_, what));
}

void Statement::execDirect(const QString& sql)
{
    QString text = sql;
    if (observer())
        observer()(text);
    SQLRETURN rc = SQLExecDirectW(handle_, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS);
    check(rc, "SQLExecDirect");
}

void Statement::skipToRows()
{
    SQLSMALLINT columns = 0;
    SQLNumResultCols(handle_, &columns);
    while (columns == 0) {
        SQLRETURN rc = SQLMoreResults(handle_);
        if (rc == SQL_NO_DATA)
            return;
        check(rc, "SQLMoreResults");
        SQLNumResultCols(handle_, &columns);
    }
}

void Statement::skipRemainingResults()
{
    for (;;) {
        SQLRETURN rc = SQLMoreResults(handle_);
        if (rc == SQL_NO_DATA)
            return;
        check(rc, "SQLMoreResults");
    }
}

} // namespace db::odbc
