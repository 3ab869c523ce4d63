#pragma once

#include <QDate>
#include <QString>
#include <data/Refusal.h>

namespace db {
class Connection;
}

// A receipt order's header as the order list shows it.
struct ReceiptOrder {
    qint64 id = 0;
    QDate date;
    QString accompanyingDocument;
    qint64 supplierId = 0;
    QString supplier;
    qint64 warehouseId = -1;
    QString warehouse;
    // Lines already taken into the warehouse: it cannot change any more.
    int acceptedLines = 0;
};

// Receipt orders and their lines. Each action runs in one transaction on the rows as the
// database holds them once locked; a refusal throws Refusal with the window's message and
// writes nothing.
namespace receipts {

extern const char* const kOrderHasAcceptedLines;
extern const char* const kLineAccepted;
extern const char* const kWarehouseOfAcceptedLines;
extern const char* const kOrderGone;

// Takes the line into stock: its quantity goes to the order's warehouse row of the item (made
// when there is none), and every stock row of the item, and the item's cost price, get the
// running average price (S·Q + p·q)/(Q + q), where Q is the item's stock in every warehouse
// and S its unit price (the count-weighted average where the rows differ). Locks the line,
// then holds the item, then locks its stock rows by id. Refuses a line accepted meanwhile, a
// line that is gone, and a price that cannot be computed (Q + q is zero). Returns the new
// price.
double acceptLine(db::Connection& connection, qint64 lineId);

// Writes an existing order's header (date, document, supplier, warehouse). Refuses another
// warehouse once a line has been accepted into the one it names, and an order deleted
// meanwhile.
void changeOrder(db::Connection& connection, const ReceiptOrder& order);

// Deletes the order and, by the database's cascade, its lines; refused while any of its lines
// is accepted. Purchase lines its lines were made from are released again.
void deleteOrder(db::Connection& connection, qint64 orderId);

// Deletes a line not yet accepted; the purchase line it was made from is released again.
void deleteLine(db::Connection& connection, qint64 lineId);

}  // namespace receipts
