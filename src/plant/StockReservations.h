#pragma once

#include <QString>

namespace db {
class Connection;
}

// Stock held for issue lines, and what work records took of it. A reservation says which
// stock row holds how much for which issue line (stk_stocks.spec_out_stock); a use says which
// row gave how much to which work record (accounts_dep.smena_use). Every change of a row's
// reserve goes through a reservation, so a row's reserve is the sum of its reservations, and
// what is given back is exactly what was taken, never recomputed from the catalogue.
//
// These run inside the caller's transaction. The caller has locked the request line; the
// functions lock the stock rows they change in id order, the one order all actions use.
// Quantities are decimal text as the database writes them, so no digit is lost on the way.
namespace reservations {

// Free stock of the item (count less reserve, never below 0): at one warehouse, or at all of
// them for -1.
QString freeStock(db::Connection& connection, qint64 item, qint64 warehouse);

// The warehouse whose free stock of the item holds `amount` whole, the one with the most
// first (then the lower id); 0 when none does.
qint64 warehouseHolding(db::Connection& connection, qint64 item, const QString& amount);

// Locks the item's stock rows at the warehouse (-1: at every warehouse).
void lockItemStock(db::Connection& connection, qint64 item, qint64 warehouse);

// Reserves up to `amount` of the item at the warehouse for the issue line: the row with the
// most free first, each row up to its free quantity. Returns what it reserved (less than
// `amount` only where the warehouse holds less).
QString reserve(db::Connection& connection, qint64 issueLine, qint64 item, qint64 warehouse,
                const QString& amount);

// What the issue line holds reserved, over all rows.
QString reserved(db::Connection& connection, qint64 issueLine);

// Gives back the whole reservation of the issue line.
void release(db::Connection& connection, qint64 issueLine);

// Moves the issue line's reservation to the item's rows at another warehouse when that
// warehouse can hold all of it; false, nothing changed, when it cannot.
bool moveTo(db::Connection& connection, qint64 issueLine, qint64 item, qint64 warehouse);

// Takes `share` of the issue line's reservation out of stock for the work record: the rows
// in id order, each row's count and reserve lower by what it gives. Records each row's part
// as the record's use. False when a row holds less than its part (the caller refuses and
// its transaction takes everything back).
bool use(db::Connection& connection, qint64 issueLine, qint64 workRecord, const QString& share);

// Gives back to stock and to their reservations what the work records used.
void giveBackUsesOfRecord(db::Connection& connection, qint64 workRecord);
void giveBackUsesOfLine(db::Connection& connection, qint64 requestLine);

}  // namespace reservations
