/*
 * A thin layer over the ODBC C API. Helpers convert UTF-16 text and turn failed return codes into
 * db::Error carrying the handle's diagnostics. Statement allocates a handle on a Connection,
 * enters itself in the connection's statements_ list and removes itself when destroyed; its
 * failures pass through Connection::statementFailed. A caller binds values, then calls execDirect,
 * then steps through results with skipToRows or skipRemainingResults. A process-wide observer,
 * replaceable with setStatementObserver, sees each executed text with the bound values written in
 * as literals.
 */
#include "Odbc.h"

#include "Connection.h"
#include "Error.h"
#include "SqlText.h"
#include "StatementObserver.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <utility>

namespace db {

namespace {
StatementObserver& observer()
{
    // Created on first use, so no other file's static initialisation order matters; while it tests
    // false, execDirect skips it.
    static StatementObserver current;
    return current;
}
}  // namespace

StatementObserver setStatementObserver(StatementObserver replacement)
{
    // Returns the previous observer so that a caller can put it back.
    return std::exchange(observer(), std::move(replacement));
}

}  // namespace db

namespace db::odbc {

// fromWide and wide reinterpret between SQLWCHAR and QChar or char16_t, so the build stops where
// those widths differ.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use UTF-16");

bool succeeded(SQLRETURN rc)
{
    // SQL_NO_DATA counts as success, so the end of a fetch or of the results is not thrown.
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
}

QString fromWide(const SQLWCHAR* text, qsizetype length)
{
    return QString(reinterpret_cast<const QChar*>(text), length);
}

const SQLWCHAR* wide(const QString& text)
{
    // The pointer stays valid only while the QString lives unchanged; it is null-terminated.
    return reinterpret_cast<const SQLWCHAR*>(text.utf16());
}

Error error(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what)
{
    QStringList messages;
    QString firstState;
    // Records are numbered from 1; the loop stops at the first one that cannot be returned.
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
        // A message longer than the buffer reports its full length, hence the clamp to 2047.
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
    // ForCursor skips finishing the connection's streams so that a list's own cursor can open.
    if (use == Alone)
        connection_.finishStreams();
    SQLHDBC dbc = connection.handle();
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle_);
    if (!succeeded(rc))
        throw connection_.statementFailed(error(rc, SQL_HANDLE_DBC, dbc, "SQLAllocHandle"));
    // The registration lets the connection reach this statement and release its handle.
    connection_.statements_.push_back(this);
}

Statement::~Statement()
{
    // A released handle means the destructor touches neither the driver nor the connection's list.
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

namespace {

// The text with its "?" (outside quoted text) replaced by the literals in order: what the
// server runs, for whoever watches the statements.
QString inlined(const QString& sql, const QStringList& literals)
{
    QString text;
    qsizetype next = 0;
    bool quoted = false;
    for (QChar c : sql) {
        // Each apostrophe toggles quoting, so a doubled one inside text toggles twice: in 'it''s
        // ?' the "?" is kept.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c == QLatin1Char('?') && !quoted && next < literals.size())
            text += literals[next++];
        else
            text += c;
    }
    return text;
}

}  // namespace

void Statement::bind(const std::vector<QVariant>& values)
{
    // bound_ is sized once before any pointer into it is handed to the driver, and its entries
    // must stay in place until execution.
    bound_.assign(values.size(), Bound{});
    boundLiterals_.clear();
    for (const QVariant& value : values) {
        // An invalid date is shown as NULL, as it is bound as NULL below.
        const bool isDate = !value.isNull() && value.metaType().id() == QMetaType::QDate;
        boundLiterals_ << (isDate && !value.toDate().isValid() ? QStringLiteral("NULL")
                                                               : literal(value));
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        Bound& b = bound_[i];
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLSMALLINT sqlType = SQL_WVARCHAR;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLPOINTER data = nullptr;
        switch (value.isNull() ? QMetaType::UnknownType : value.metaType().id()) {
        case QMetaType::UnknownType:
            b.indicator = SQL_NULL_DATA;
            size = 1;
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            b.integer = value.toLongLong();
            cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            data = &b.integer;
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double number = value.toDouble();
            if (!std::isfinite(number))
                throw Error(QStringLiteral("Значение %1 не число").arg(number),
                            QStringLiteral("22003"));
            // 2.5 becomes "2.5", size 3 with 1 digit; 1e20 becomes "1e+20", whose 'e' sets digits
            // to 0. The text is passed as wide characters.
            const QString text = QString::number(number, 'g', QLocale::FloatingPointShortest);
            b.text = text.toStdU16String();
            sqlType = SQL_NUMERIC;
            size = SQLULEN(text.size());
            const qsizetype point = text.indexOf(QLatin1Char('.'));
            digits = point < 0 || text.contains(QLatin1Char('e'))
                ? 0
                : SQLSMALLINT(text.size() - point - 1);
            break;
        }
        case QMetaType::QDate:
            sqlType = SQL_TYPE_DATE;
            // An ISO date, yyyy-MM-dd, is 10 characters.
            size = 10;
            if (!value.toDate().isValid())
                b.indicator = SQL_NULL_DATA;
            else
                b.text = value.toDate().toString(Qt::ISODate).toStdU16String();
            break;
        default:
            b.text = value.toString().toStdU16String();
            // At least 1, so that an empty string still declares a column size.
            size = std::max<SQLULEN>(1, SQLULEN(b.text.size()));
            break;
        }
        // Each text-carried value points the driver at its u16string, with its byte length as
        // indicator, so no terminator is needed.
        if (cType == SQL_C_WCHAR && b.indicator != SQL_NULL_DATA) {
            data = b.text.data();
            b.indicator = SQLLEN(b.text.size() * sizeof(char16_t));
        }
        SQLRETURN rc =
            SQLBindParameter(handle_, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, cType, sqlType, size,
                             digits, data, SQLLEN(b.text.size() * sizeof(char16_t)), &b.indicator);
        check(rc, "SQLBindParameter");
    }
}

void Statement::execDirect(const QString& sql)
{
    QString text = sql;
    // Only the observer sees the literals; the server gets the text with its "?" and the bound
    // values.
    if (observer())
        observer()(boundLiterals_.isEmpty() ? text : inlined(text, boundLiterals_));
    SQLRETURN rc = SQLExecDirectW(handle_, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS);
    check(rc, "SQLExecDirect");
}

void Statement::skipToRows()
{
    SQLSMALLINT columns = 0;
    SQLNumResultCols(handle_, &columns);
    // A result without columns is a row count, such as an insert's before a select in the same
    // batch.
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
        // Draining the results makes any error in them surface here.
        SQLRETURN rc = SQLMoreResults(handle_);
        if (rc == SQL_NO_DATA)
            return;
        check(rc, "SQLMoreResults");
    }
}

}  // namespace db::odbc
