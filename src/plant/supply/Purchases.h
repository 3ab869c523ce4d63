#pragma once

#include <QString>
#include <data/Refusal.h>

namespace db {
class Connection;
}

// Writes to purchase request lines that other workstations share (the storekeeper takes
// released lines into receipt orders). Each runs in one transaction on the locked line (or
// request) and refuses with the window's message, writing nothing. Numbers come as literals
// written by SqlNumber.
namespace purchases {

inline const char* const kAllFields = "Все поля должны быть заполнены!";
inline const char* const kItemTwice = "Такая позиция есть в спецификации!";
inline const char* const kZeroPrice = "Цена не может быть 0!";
inline const char* const kZeroQuantity = "Количество не может быть 0!";
inline const char* const kReleasedLine = "Невозможно удалить принятую строку спецификации!";
inline const char* const kRequestWithReleasedLines =
    "В заявке есть принятые строки спецификации!\nУдаление невозможно.";
inline const char* const kBelowNeed = "Количество не может быть меньше потребности";
inline const char* const kRequestGone = "Заявка на закупку не найдена: её удалили.";
inline const char* const kLineGone = "Строка заявки на закупку не найдена: её удалили.";
inline const char* const kLineInStock =
    "Строка заявки уже взята в приходный ордер: изменить её нельзя.";

// Adds an item to a request, quantity needed equal to the quantity; an item is in a request
// once. Returns the new line's id.
qint64 addLine(db::Connection& connection, qint64 requestId, qint64 itemId, double quantity,
               double price);

// Releases a line being prepared (it needs a price) or holds a released one back. `shownState`
// is the state the list showed: a line changed meanwhile is left as it is (false).
bool toggleLine(db::Connection& connection, qint64 lineId, int shownState);

// Deletes a line still being prepared; a released line is refused, one in stock left alone
// (false, as for a line gone already).
bool deleteLine(db::Connection& connection, qint64 lineId);

// Deletes a request with its lines, as long as every line is still being prepared: one
// released or in stock refuses the whole request. False for a request gone already.
bool deleteRequest(db::Connection& connection, qint64 requestId);

// A new price or quantity of a line not yet in stock; the quantity never below the need.
void setPrice(db::Connection& connection, qint64 lineId, double price);
void setQuantity(db::Connection& connection, qint64 lineId, double quantity);

}  // namespace purchases
