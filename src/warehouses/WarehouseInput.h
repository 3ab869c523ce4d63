#pragma once

#include <initializer_list>

class QLineEdit;
class QPushButton;
namespace ui {
class NumberBox;
}

namespace warehouses {

// A click on a read-only box does what its "..." button does.
void pickOnClick(QLineEdit* box, QPushButton* button);

// A typed number and the most its column holds.
struct Bounded {
    const ui::NumberBox* box;
    double limit;
};

// Refuses the first box that holds no number, or a number not below its limit: an error that
// names the box by its label. True when every box is fine.
bool checkBounded(std::initializer_list<Bounded> boxes);

} // namespace warehouses
