#pragma once

#include <QString>
#include <data/Refusal.h>

namespace db {
class Connection;
}

// Taking request lines into work: reserving their material and paint, ordering what is
// missing, releasing part of a line, undoing a line's work. Each action runs in one
// transaction and decides on the rows as the database holds them once it has locked them,
// not on a list read a minute ago; a refusal throws Refusal with the window's message and
// leaves every row as it was.
//
// Locks are taken in one order by every action, so two workstations never wait on each
// other in a circle: the request line first, then the stock rows of its material by id,
// then those of its paint by id.
//
// What a line takes is held for its issue lines as reservations (StockReservations.h), each
// from one warehouse: the shop floor takes a line's material from one place, and releasing,
// moving and using it go back to exactly those rows.
namespace reservation {

// What the reservation windows and actions say: the window on the list as shown, the action
// on the rows as they are once locked.
inline const char* const kTaken = "Позиция уже в работе!";
inline const char* const kNoMaterialNeed = "Потребность ТМЦ не может быть 0";
inline const char* const kNoPaintNeed = "Потребность краски не может быть 0";
inline const char* const kMaterialShort = "Недостаточно ТМЦ!";
inline const char* const kPaintShort = "Недостаточно краски!";
inline const char* const kNoProcess = "Техпроцесс не найден!";
inline const char* const kNotPositive = "Количество должно быть больше нуля!";
inline const char* const kExcess = "Указано избыточное кол-во изделий!";
inline const char* const kNoMaterialWarehouse = "Не выбран склад расхода ТМЦ!";
inline const char* const kNoPaintWarehouse = "Не выбран склад расхода краски!";
inline const char* const kMaterialShortHere = "Недостаточно ТМЦ на выбранном складе!";
inline const char* const kPaintShortHere = "Недостаточно краски на выбранном складе!";
// Said when the free stock of all warehouses covers a need that none of them holds whole.
extern const char* const kNotInOneWarehouse;

// Reserves the whole line, material and paint, each at the warehouse with the most free
// stock that holds all of it, and moves it to state 1; its issue lines wait for the
// storekeeper to name the warehouse. Refuses a line already taken ("Позиция уже в работе!"),
// stock that no longer covers it ("Недостаточно ТМЦ!", "Недостаточно краски!") and a need
// that only several warehouses cover together (kNotInOneWarehouse).
void takeIntoWork(db::Connection& connection, qint64 lineId);

// A request to the plant's own shop for the blanks the line's material is made of: a new
// request document serving the line, with one line of the blank. masterId marks the new
// line (0 like a line entered by hand, -1 for lines the reserve window makes). At most one
// per line. The blanks are ordered in whole pieces, the quantity rounded up. Returns the new
// document's id.
qint64 orderBlanks(db::Connection& connection, qint64 lineId, double quantity, int masterId);

enum class Purchase { Material, Paint };

// A purchase request for the line's bought-in material or for its paint. One purchase
// request per line, whichever it is for. Returns the new request's id.
qint64 orderPurchase(db::Connection& connection, qint64 lineId, Purchase what, double quantity);

struct Release {
    qint64 lineId = 0;
    double quantity = 0;
    qint64 materialWarehouse = -1;  // a department; -1 when none is chosen
    qint64 paintWarehouse = -1;     // needed only for a painted line
};

// Takes `quantity` of the line into work from the chosen warehouses. Less than the line's
// open quantity splits it: the part taken becomes a new line with everything else the line
// had, and the line keeps the rest. A part of a piece is refused. Where the material falls
// short of the need by what rounds away, the material line holds what the warehouse has.
// Returns the id of the line reserved.
qint64 release(db::Connection& connection, const Release& release);

// Undoes the work recorded on a line in production: its counters and its process copy go
// back to 0, what the work records used returns to the rows it came from (reserved for the
// line again), the work records go and their hours leave the timesheet; a line marked for
// the warehouse loses the mark and its labour cost. False, with nothing changed, for a line
// whose goods are accepted into stock or that is not in production yet.
bool clearWork(db::Connection& connection, qint64 lineId);

}  // namespace reservation
