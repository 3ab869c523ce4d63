#pragma once

#include <QString>
#include <data/Refusal.h>

namespace db {
class Connection;
}

// Inventory items of the catalogue. A line taken into work keeps what it reserved in its
// reservation records, so an item's mass or paint use may change while lines of it are in
// work: what they give back is what they took, not the item's numbers of the day.
namespace items {

inline const char* const kAllFields = "Все поля должны быть заполнены!";
inline const char* const kTypeAndUnit = "Выберите тип ТМЦ и единицу измерения!";
inline const char* const kNotNumber = "Числа ТМЦ должны быть конечными и не меньше нуля!";
inline const char* const kItemGone = "ТМЦ не найдена: её удалили. Ничего не записано.";

// What the item editor writes; a kind below 0 is none (0 in the table).
struct Item {
    QString marka;
    qint64 kind = -1;
    qint64 type = -1;
    qint64 unit = -1;
    double massa = 0;     // material per piece ("Расх. МТР")
    double width = 0;     // mm
    double thick = 0;     // mm
    double massaKg = 0;   // "Масса"
    double paintUse = 0;  // paint per piece; an item takes a colour exactly when it uses paint
};

// A new item; its id.
qint64 add(db::Connection& connection, const Item& item);

// New values of item `id`. Refuses an item deleted meanwhile.
void save(db::Connection& connection, qint64 id, const Item& item);

}  // namespace items
