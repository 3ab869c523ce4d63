#pragma once

#include <QtGlobal>
#include <ui/GridPrint.h>

namespace db {
class Connection;
}

// Receipt orders as they go on paper, read from the database as they stand now, so that a
// list and the order's own window print the same thing.
namespace printed {

// Said when the order was deleted elsewhere since the list was read.
extern const char* const kOrderGone;

// A supplier's receipt order: the supplier, the warehouse, the lines with their sums, the
// total and the signatures of who handed the goods over and who took them in.
ui::PrintedReport receiptOrder(db::Connection& connection, qint64 orderId);
// A receipt of finished goods from production into a warehouse, laid out the same way.
ui::PrintedReport finishedReceipt(db::Connection& connection, qint64 orderId);

}  // namespace printed
