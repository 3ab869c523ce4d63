#pragma once

#include "RowSet.h"

#include <QString>

namespace db {

class Connection;

// A server cursor over one SELECT, read a slice at a time. It lives in the connection's read
// transaction (see Connection::streamStarted), so it sees one snapshot however long the
// reading takes.
class Cursor {
public:
    // Whether the text can be read through a cursor: one plain SELECT, no row locks.
    static bool canRead(const QString& sql);
    // The columns of the SELECT's result, without reading a row.
    static RowSet columnsOf(Connection& connection, const QString& select);

    // How the server plans the SELECT: for all its rows, or for the first of them.
    enum class Plan { WholeResult, FirstRows };

    // The cursor is declared with its first read, in one round trip to the server.
    Cursor(Connection& connection, const QString& select, Plan plan = Plan::WholeResult);
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Appends up to count rows; false once the result is exhausted.
    bool read(RowSet& rows, uint32_t count);
    void close();

private:
    Connection& connection_;
    QString name_;
    QString declaration_;  // until the first read has declared the cursor
};

}  // namespace db
