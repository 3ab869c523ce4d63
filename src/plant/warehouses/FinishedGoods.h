#pragma once

#include <QList>
#include <QString>
#include <data/Refusal.h>

namespace db {
class Connection;
}

// Finished production taken from the shop floor into a finished-goods or blanks warehouse.
// Each action runs in one transaction on the rows as the database holds them once locked (the
// request lines by id, then the stock rows by id); a refusal throws Refusal with the window's
// message and writes nothing.
namespace finished {

extern const char* const kAlreadyReceived;
extern const char* const kNoCost;
extern const char* const kOrderGone;
extern const char* const kOrderReceived;

// Marks request lines for the next receipt (accept_stock 0 → 1) with their labour cost, the
// pay of their work records; or takes the mark off again (1 → 0, labour 0). A line received
// or (un)marked meanwhile elsewhere is left as it is.
void mark(db::Connection& connection, const QList<qint64>& lineIds);
void unmark(db::Connection& connection, const QList<qint64>& lineIds);
// Both at once, as one choice of rows: the lines shown unmarked get the mark, the lines shown
// marked lose it.
void flipMarks(db::Connection& connection, const QList<qint64>& shownUnmarked,
               const QList<qint64>& shownMarked);

// Receives the marked lines among `lineIds` into order `orderId`, in the given order: a
// receipt line each, the count of the order warehouse's row of the product in its colour
// (made when missing), the running average of the three unit costs over the product's rows
// in that colour, written into all of them and the total into the item's cost price; the
// lines closed for receiving and their work records accepted. Lines unmarked meanwhile are
// skipped. Refuses an order that has its lines already (received by another workstation),
// a line received already, and a cost that cannot be computed. Returns how many lines were
// received.
int receive(db::Connection& connection, qint64 orderId, const QList<qint64>& lineIds);

}  // namespace finished
