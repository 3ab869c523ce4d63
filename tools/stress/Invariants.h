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

// Counters, timesheet and "once per line" rules. What the schema states by itself (stock
// never below zero nor reserved above it, a row's reserve equal to its reservations, one
// stock row of an item and colour per warehouse, one timesheet row, one blanks or purchase
// request per line, the movement log its trigger writes) the server refuses, so it is not
// counted here; the stock's accounts are in Conservation.h.
const std::vector<Check>& invariantChecks();
// Traces an action cut off half-way would leave: a state without the rows that go with it.
const std::vector<Check>& halfWrittenChecks();

// The checks that found rows, with how many.
std::vector<Finding> findViolations(db::Connection& connection, const std::vector<Check>& checks);
