#pragma once

#include <QtGlobal>
#include <ui/GridPrint.h>

namespace db {
class Connection;
}

namespace printed {

// A shipment request as it goes on paper, read as the database holds it now: the customer,
// the lines with their warehouses, units, quantities, prices and sums, the total and the
// signatures of who let the goods out and who received them.
ui::PrintedReport shipmentRequest(db::Connection& connection, qint64 requestId);

}  // namespace printed
