#pragma once

#include <QString>
#include <QVariant>
#include <map>

namespace db {
class Connection;
}

// A real document or day of a plant for each parameter name the windows' queries use: the
// newest request line and what hangs on it, the busiest day of work records. Benchmarks and
// plan checks open the program's queries with these values. "data" is an invalid date when
// the plant has no work records.
std::map<QString, QVariant> plantSampleValues(db::Connection& connection);
