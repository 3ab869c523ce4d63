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

    Cursor(Connection& connection, const QString& select);
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Appends up to count rows; false once the result is exhausted.
    bool read(RowSet& rows, uint32_t count);
    void close();

private:
    Connection& connection_;
    QString name_;
};

} // namespace db
