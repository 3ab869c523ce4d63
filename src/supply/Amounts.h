#pragma once

#include <initializer_list>

namespace ui {
class NumberBox;
}

namespace purchases {

// Prices are numeric(15,4); quantities go into receipt orders beside them and keep the bound.
inline constexpr double kLargestAmount = 99999999999.9999;

// Refuses the first box that holds no number or one beyond the bound, in a message that
// names the box; true when every box fits.
bool checkAmounts(std::initializer_list<const ui::NumberBox*> boxes);

// The office types the decimal comma; a point typed is shown as one.
void commaForPoint(ui::NumberBox* box);

} // namespace purchases
