#pragma once

class QLineEdit;
class QPushButton;

// A click on a read-only box does what its "..." button does.
void pickOnClick(QLineEdit* box, QPushButton* button);
