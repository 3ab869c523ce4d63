#pragma once

#include <QLineEdit>
#include <initializer_list>

namespace ui {

// A box for a number. Typing lets through only digits (Whole) or digits, "," and "."
// (Decimal); every other character is dropped. The text may still not be a number
// (",," or "1.2.3"), so a window checks it before writing it anywhere.
class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    enum Kind { Decimal, Whole };

    explicit NumberBox(QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    void setKind(Kind kind);

    // Whether the trimmed text reads as a number; an empty box stands for 0 and counts.
    bool holdsNumber() const;
    // The number in the box; 0 when it is empty or not a number.
    double value() const;

private:
    Kind kind_ = Decimal;
};

// Refuses the first box whose text is not a number: shows an error that names the box by
// its label and returns false. True when every box holds a number.
bool checkNumbers(std::initializer_list<const NumberBox*> boxes);

// The most a box's column holds: prices and masses are numeric(15,4), whole numbers integer.
inline constexpr double kLargestDecimal = 99999999999.9999;
inline constexpr double kLargestWhole = 2147483647;

// What the refusal of too large a number says: %1 the box's label, %2 its text.
inline constexpr const char* kTooLarge = "Число в поле «%1» слишком велико: «%2».";

// checkNumbers, and then refuses the first number its column could not hold, so the server
// never answers with an overflow; true when every box fits. The bound is the kind's column,
// or `largest` where the boxes' columns hold less.
bool checkNumbersFit(std::initializer_list<const NumberBox*> boxes);
bool checkNumbersFit(std::initializer_list<const NumberBox*> boxes, double largest,
                     const char* tooLarge = kTooLarge);

// The office types the decimal comma; a point typed is shown as one.
void commaForPoint(NumberBox* box);

}  // namespace ui
