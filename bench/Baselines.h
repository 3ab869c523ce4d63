#pragma once

#include "BenchDatabase.h"

#include <cstddef>
#include <sql.h>

struct pg_conn;

// The same query read without the platform layer, for comparison. Each returns a checksum
// of what it read so that no read can be skipped.

// libpq: the whole result with PQexec, then every value copied as text into memory.
class LibpqReader {
public:
    explicit LibpqReader(const BenchDatabase& database);
    ~LibpqReader();
    LibpqReader(const LibpqReader&) = delete;
    LibpqReader& operator=(const LibpqReader&) = delete;

    size_t read(const char* sql);

private:
    pg_conn* connection_ = nullptr;
};

// ODBC block fetch into column-bound buffers, touching every value.
size_t readWithOdbcBlocks(SQLHDBC connection, const char* sql);
