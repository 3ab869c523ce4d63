#pragma once

#include "RowSet.h"

#include "Odbc.h"

namespace db {

// Reads every row of the statement's current result with block fetches into bound,
// column-wise buffers.
RowSet fetchAll(const odbc::Statement& statement);
// Appends the rows of the statement's current result to rows (making its columns when it has
// none); returns how many came.
uint32_t fetchInto(const odbc::Statement& statement, RowSet& rows);

}  // namespace db
