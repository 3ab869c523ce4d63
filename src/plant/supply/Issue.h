#pragma once

#include <QString>
#include <data/Refusal.h>

namespace db {
class Connection;
}

// Issuing the material of request lines to production. Each action runs in one transaction
// on the rows as the database holds them once locked (the request line first, then its
// material lines by id, then stock rows), and a refusal throws Refusal with the window's
// message and writes nothing.
namespace issue {

extern const char* const kNoMaterialWarehouse;
extern const char* const kNoPaintWarehouse;
extern const char* const kNoOperations;
extern const char* const kAlreadyIssued;
extern const char* const kReserveShort;
extern const char* const kCannotHold;
extern const char* const kNotMaterialLine;

// Issues the request line of material line `materialLineId`: copies the operations of its
// product's process into the line's own process copy, marks all its material lines issued,
// moves it from state 1 to 2 and records its material cost (the material line's value plus
// its paint line's). A paint line is not issued by itself: false, nothing done. Refuses a
// line issued meanwhile, a line not in state 1 or without operations, and a missing
// warehouse of the material or the paint.
bool issueLine(db::Connection& connection, qint64 materialLineId);

// Sets the warehouse the material (or paint) line is issued from and moves the line's
// reservation there, when that warehouse's free stock, with what the line holds there
// already, covers it as the stock stands now; refuses, naming what the warehouse has, when
// it does not, and refuses a shipment line.
void chooseWarehouse(db::Connection& connection, qint64 materialLineId, qint64 warehouse);

}  // namespace issue
