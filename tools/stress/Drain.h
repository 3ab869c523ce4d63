#pragma once

namespace db {
class Connection;
}

// After the storm: every line taken into work is driven to its customer through the actions
// (warehouses chosen where its reserve is, issued, every operation recorded, received,
// shipped). Returns how many such lines are still short of shipped: lines the road could not
// carry to the end.
long long drainTakenLines(db::Connection& connection);
