#pragma once

#include <QString>

namespace db {
class Connection;
}

// What the stock actions share: holding an item's stock rows that do not exist yet.
namespace stockrows {

// Holds the items (ids separated by commas, ascending) until the transaction ends, so that
// two actions making a missing stock row of the same item do not both make one. Taken before
// any stock row is locked.
void holdItems(db::Connection& connection, const QString& itemIds);

}  // namespace stockrows
