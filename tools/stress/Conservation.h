#pragma once

namespace db {
class Connection;
}

// The stock's accounts: what the warehouses hold (the sum of stk_stocks.stock.count) changes
// by what the documents brought in and took out, and by nothing else. Brought in: accepted
// receipt lines, supplier deliveries and finished goods alike, at their order's warehouse.
// Taken out: what work records used (accounts_dep.smena_use, from the rows it names) and the
// shipped shipment lines. Issuing a line moves no stock (its work records use it), and a
// transfer moves it between warehouses: no document keeps transfers, so the run's ledger of
// committed transfers does. Read from the documents, never from the movement log, which a
// trigger derives from the stock rows themselves.
//
// Checked per item over all warehouses, and per item and warehouse for items that were not
// shipped (a shipment gives no warehouse once its reserve is gone).

// The accounts before the storm: the opening stock and the documents so far.
void takeOpeningAccounts(db::Connection& connection);

// Items (and item-warehouse pairs) whose stock moved other than the documents say, each
// printed with both sides. Needs the run's ledger saved (Ledger::save).
long long conservationViolations(db::Connection& connection);
