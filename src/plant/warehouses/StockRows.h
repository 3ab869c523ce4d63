#pragma once

#include <QString>
#include <db/Query.h>

namespace db {
class Connection;
}

// What the stock actions share: reading one row, and holding an item's stock rows that do
// not exist yet.
namespace stockrows {

// The first row of a query; numbers are best selected as text, so they keep every digit.
class Row {
public:
    Row(db::Connection& connection, const QString& sql);
    bool found() const { return !query_.IsEmpty(); }
    qint64 id(const char* field) const;
    QString text(const char* field) const;
    double number(const char* field) const;

private:
    db::Query query_;
};

// Holds the items (ids separated by commas, ascending) until the transaction ends, so that
// two actions making a missing stock row of the same item do not both make one. Taken before
// any stock row is locked.
void holdItems(db::Connection& connection, const QString& itemIds);

} // namespace stockrows
