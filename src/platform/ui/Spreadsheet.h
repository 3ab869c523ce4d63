#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ui {

class DataGrid;

// Writes a grid as the user sees it into an .xlsx file: the visible columns in their order
// with their titles and widths, the rows as filtered and sorted, numbers and dates as values
// a spreadsheet computes with. Throws std::runtime_error when the file cannot be written;
// nothing is left behind then. Returns false, with no file, when the user cancels a long
// export.
bool saveSpreadsheet(const DataGrid& grid, const QString& path);

// Asks where to save a grid's spreadsheet; empty when the user declines. Replaceable so that
// a test answers without a file dialog.
using SpreadsheetPathAsker = std::function<QString(QWidget* parent, const QString& suggested)>;
extern SpreadsheetPathAsker askSpreadsheetPath;

}  // namespace ui
