#pragma once

namespace purchases {

// Prices are numeric(15,4); quantities go into receipt orders beside them and keep the bound.
inline constexpr double kLargestAmount = 99999999999.9999;

// The purchase windows name the bound when they refuse a number beyond it.
inline constexpr const char* kAmountTooLarge =
    "В поле «%1» слишком большое число «%2»: не больше 99999999999,9999.";

}  // namespace purchases
