#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace db {
class Connection;
class Error;
}  // namespace db

namespace db::odbc {

// The diagnostics of the handle after a failed call.
Error error(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what);
// Throws db::Error with the diagnostics of the handle when rc is a failure.
void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what);
bool succeeded(SQLRETURN rc);

QString fromWide(const SQLWCHAR* text, qsizetype length);
// UTF-16 text for the ODBC W functions; SQLWCHAR is 16 bits with unixODBC.
const SQLWCHAR* wide(const QString& text);

// An owned statement handle; its failures doom the connection's open transaction, and a
// failure because the session ended makes the connection start a new one. The connection
// frees the handle itself when it lets go of its own, so none outlives the session.
//
// Any statement but a list's cursor waits until the lists still reading have read all, so
// that it never runs inside their read transaction.
class Statement {
public:
    enum Use { Alone, ForCursor };
    explicit Statement(Connection& connection, Use use = Alone);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    SQLHSTMT handle() const { return handle_; }
    // Binds the values of the text's "?" in order: integers as bigint, numbers as numeric in
    // their shortest decimal form, dates as date, text as text, an invalid value (or date) as
    // NULL. The
    // values travel apart from the text, so nothing in them is ever read as SQL.
    void bind(const std::vector<QVariant>& values);
    void execDirect(const QString& sql);
    // Steps past the results of a batch that carry no rows to the first that does (or the
    // end); an error in any of them is thrown.
    void skipToRows();
    // Steps past the remaining results of a batch; an error in any of them is thrown.
    void skipRemainingResults();
    void check(SQLRETURN rc, const char* what) const;

private:
    friend class db::Connection;
    void release();

    struct Bound {
        std::u16string text;
        qint64 integer = 0;
        SQLLEN indicator = 0;
    };

    Connection& connection_;
    SQLHSTMT handle_ = SQL_NULL_HSTMT;
    std::vector<Bound> bound_;   // the buffers the driver reads at execution
    QStringList boundLiterals_;  // the same values as literals, for the statement observer
};

}  // namespace db::odbc
