#pragma once

#include <QString>
#include <vector>

namespace db {
class Connection;
}

// What must hold in the plant's data whatever the timing of the workstations: each check
// is one SQL count of the rows that break it.
struct Check {
    QString name;
    QString countSql;
};

struct Finding {
    QString name;
    long long rows = 0;
};

// Stock, counters, timesheet and "once per line" rules.
const std::vector<Check>& invariantChecks();
// Traces an action cut off half-way would leave: a state without the rows that go with it.
const std::vector<Check>& halfWrittenChecks();

// The checks that found rows, with how many.
std::vector<Finding> findViolations(db::Connection& connection, const std::vector<Check>& checks);
