#pragma once

#include <QString>

namespace ui {

// A sum or a price as the plant writes it: two decimals after a comma, thousands grouped
// by a space ("1 234,50", "-0,10"); a price kept in parts of a kopeck shows them ("150,125").
QString moneyText(double value);

// A quantity: as exact as it is, no trailing zeros, a decimal comma ("12,5", "3").
QString quantityText(double value);

// Whether a grid column holds money, by its field (one table of the plant's price and sum
// fields) or a caption in roubles; everything else numeric is a quantity.
bool isMoneyColumn(const QString& field, const QString& title);

// The number format a spreadsheet gives money cells: the reader's own grouping and comma,
// kopecks always and their parts where a price has them.
inline constexpr const char* kMoneyCellFormat = "#,##0.00##";

}  // namespace ui
