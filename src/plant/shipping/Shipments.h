#pragma once

#include <QString>
#include <data/Refusal.h>

namespace db {
class Connection;
}

// Lines of shipment requests against the finished-goods stock. Each action runs in one
// transaction on rows locked in one order (the shipment line or request, then the production
// request line, then stock rows by id) and refuses with the window's message, writing
// nothing. Finished goods are the stock rows of the product in the line's colour in the
// finished-goods and blanks warehouses; a shipment line reserves on them once in total and
// remembers in stk_stocks.spec_out_stock which rows hold how much, so that deleting or
// shipping it gives back or takes exactly that.
namespace shipments {

inline const char* const kAllFields = "Все поля должны быть заполнены!";
inline const char* const kItemTwice = "Такая позиция есть в спецификации!";
inline const char* const kEmptyQuantity = "Цена не может быть 0";
inline const char* const kAboveDone = "Количество не может быть меньше потребности";
inline const char* const kNotDeletable =
    "Невозможно удалить принятую в работу строку спецификации!";
inline const char* const kNotConfirmed = "Строка не подтверждена складом: отгрузить её нельзя!";
inline const char* const kAlreadyShipped = "Строка уже отгружена!";
inline const char* const kStockShort = "Недостаточно готовой продукции на складе!";
inline const char* const kNotPositive = "Количество должно быть больше нуля!";
inline const char* const kNotReady =
    "Строка заявки не готова к отгрузке: она не принята на склад готовой продукции.";
inline const char* const kRequestGone = "Заявка на отгрузку не найдена: её удалили.";
inline const char* const kLineGone = "Строка заявки на отгрузку не найдена: её удалили.";

// Puts `quantity` of finished production request line `requestLine` on shipment request
// `request`: the line's price, its request document and customer; the production line goes
// to state 4 with `shipped` raised; the free finished stock, as it stands now, is reserved.
// Refuses a product already on the request, more than produced and not yet on a request,
// a line not received into stock and more than the free stock. Returns the new line's id.
qint64 addLine(db::Connection& connection, qint64 request, qint64 requestLine, double quantity);

// Deletes a line not shipped yet, giving back its `shipped` and its reserve; the production
// line returns to state 3 once none of it is on a request any more. A shipped line is
// refused; a line gone already is left alone (false).
bool deleteLine(db::Connection& connection, qint64 line);

// The storekeeper's confirmation on or off; a shipped or gone line stays as it is (false).
bool toggleConfirmed(db::Connection& connection, qint64 line);

// Ships a confirmed line: lowers count and reserve of the rows that hold its reserve, marks
// it shipped and closes the production line (state 5) once all it produced has gone out.
// Refuses a line not confirmed or already shipped.
void ship(db::Connection& connection, qint64 line);

}  // namespace shipments
