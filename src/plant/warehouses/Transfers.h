#pragma once

#include <QString>
#include <data/Refusal.h>

namespace db {
class Connection;
}

// Moving free stock between warehouses. The action runs in one transaction on the stock rows
// as the database holds them once locked (by id); a refusal throws Refusal with the window's
// message and writes nothing.
namespace transfers {

extern const char* const kNotEnough;
extern const char* const kNoWarehouse;
extern const char* const kSameWarehouse;
extern const char* const kRowGone;

// Moves `amount` of stock row `sourceRowId` to `warehouse`: into that warehouse's row of the
// same item in the same colour, made with the source's costs and no reserve when missing.
// Only the free quantity (count − reserve) as it stands now may go. An amount of 0 or less
// writes nothing and returns false.
bool transfer(db::Connection& connection, qint64 sourceRowId, qint64 warehouse, double amount);

}  // namespace transfers
