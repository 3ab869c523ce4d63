#pragma once

namespace db {
class Connection;
}

// After the storm: every line taken into work is driven to its customer through the actions
// (warehouses chosen where its reserve is, issued, every operation recorded, received,
// shipped; blanks made for another line only as far as the warehouse). Returns how many such
// lines are still short of the end: lines the road could not carry there.
long long drainTakenLines(db::Connection& connection);
