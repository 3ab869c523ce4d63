#pragma once

#include <QString>
#include <sql.h>
#include <sqlext.h>

namespace db {
class Connection;
class Error;
}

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

    Connection& connection_;
    SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

} // namespace db::odbc
