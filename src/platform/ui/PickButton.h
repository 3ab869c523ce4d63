#pragma once

class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

// The "..." button beside a read-only box that a pick fills.
QPushButton* pickButton(QWidget* parent, const char* name);

// A click on a read-only box does what its "..." button does.
void pickOnClick(QLineEdit* box, QPushButton* button);

}  // namespace ui
