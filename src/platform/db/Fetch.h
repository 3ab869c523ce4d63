#pragma once

#include "RowSet.h"

#include "Odbc.h"

namespace db {

// Reads every row of the statement's current result with block fetches into bound,
// column-wise buffers.
RowSet fetchAll(const odbc::Statement& statement);

} // namespace db
