#pragma once

#include <QDate>
#include <QString>
#include <data/Refusal.h>

namespace db {
class Connection;
}

// Work records of the shop floor: what a master enters is the basis of piece-rate pay and of
// every worker's timesheet, so each action runs in one transaction on the rows as the
// database holds them once locked, and a refusal (Refusal with the window's message) writes
// nothing.
//
// Locks are taken in the order the other actions on request lines use: the request line
// first, then the work record, then stock rows by id; the timesheet row last (inside
// accounts_dep.set_tabel_day).
//
// A record of the line's first operation uses the line's material, a record of its first
// painting the line's paint: its share, by pieces, of what the line's issue line still holds
// reserved, from the rows that hold it; the last pieces use all that is left. Each record
// keeps what it used (StockReservations.h), and deleting it gives exactly that back.
namespace work {

extern const char* const kTooMany;
extern const char* const kNotInProduction;
extern const char* const kOperationMoved;
extern const char* const kNegative;
extern const char* const kWholePieces;
extern const char* const kDefectsAbovePieces;
extern const char* const kBadShift;
extern const char* const kBlankShort;
extern const char* const kPaintShort;
extern const char* const kRecordGone;
extern const char* const kRecordClosed;

struct NewRecord {
    qint64 lineId = 0;
    // The process copy's row (mnf_proc_tech.tp_operation.id) the master saw as pending.
    qint64 pendingOperation = 0;
    qint64 workerId = 0;
    double pieces = 0;
    int defects = 0;
    int hours = 0;
    QDate date;
    int shift = 1;
};

// Records the work on the line's first pending operation and returns the record's id. The
// line's and the process copy's counters rise by the pieces; after the last piece of the
// line's current operation the next one takes over, or, with none left, the line is done
// (state 3). Refuses a part of a piece (the process copy counts whole ones), pieces above the
// line's open quantity, a line no longer in production, an operation that is not the first
// pending one any more, and stock that would go below 0.
qint64 record(db::Connection& connection, const NewRecord& work);

// Deletes a work record: its pieces leave the process copy (the line's counter and state
// follow its current operation again), the material it consumed returns to the rows it came
// from, and its hours leave the timesheet. Refuses a record closed by a receipt meanwhile and
// one deleted meanwhile.
void remove(db::Connection& connection, qint64 recordId);

// The brigade of a record before it is divided.
qint64 addMember(db::Connection& connection, qint64 recordId, qint64 personId);
void removeMember(db::Connection& connection, qint64 memberRowId);
// Leaving without dividing: the record stays its worker's alone.
void dropBrigade(db::Connection& connection, qint64 recordId);
// Divides the record among the worker and the brigade (accounts_dep.divide_between_person),
// each member's timesheet following. Returns how many members got a record.
int divide(db::Connection& connection, qint64 recordId);

}  // namespace work
