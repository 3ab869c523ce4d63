/*
 * Reads a query's result without the platform's db layer, for comparison. LibpqReader holds a
 * libpq connection for its whole life, and read copies every value of a whole result as text.
 * readWithOdbcBlocks fetches rows 1024 at a time into column-bound arrays on an ODBC connection it
 * is given. Each returns a number built from what it read, so the reading cannot be skipped.
 * Errors from either library become std::runtime_error carrying the library's message.
 */
#include "Baselines.h"

#include <libpq-fe.h>
#include <memory>
#include <sqlext.h>
#include <stdexcept>
#include <string>
#include <vector>

LibpqReader::LibpqReader(const BenchDatabase& database)
{
    // The byte arrays must outlive PQconnectdbParams, because values points into them.
    QByteArray host = database.host.toUtf8(), port = database.port.toUtf8();
    QByteArray user = database.user.toUtf8(), password = database.password.toUtf8();
    QByteArray name = database.database.toUtf8();
    const char* keys[] = {"host", "port", "user", "password", "dbname", "client_encoding", nullptr};
    const char* values[] = {
        host.constData(), port.constData(), user.constData(), password.constData(),
        name.constData(), "UTF8",           nullptr};
    // The key and value arrays end with nullptr. An expand_dbname of 0 takes dbname as a plain
    // name.
    connection_ = PQconnectdbParams(keys, values, 0);
    if (PQstatus(connection_) != CONNECTION_OK) {
        std::string message = PQerrorMessage(connection_);
        // The connection is freed here because a throwing constructor never reaches the
        // destructor.
        PQfinish(connection_);
        throw std::runtime_error("libpq: " + message);
    }
}

LibpqReader::~LibpqReader()
{
    PQfinish(connection_);
}

size_t LibpqReader::read(const char* sql)
{
    PGresult* result = PQexec(connection_, sql);
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        std::string message = PQresultErrorMessage(result);
        PQclear(result);
        throw std::runtime_error("libpq: " + message);
    }
    int rows = PQntuples(result), columns = PQnfields(result);
    std::string text;
    std::vector<uint32_t> ends;
    ends.reserve(size_t(rows) * size_t(columns));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            text.append(PQgetvalue(result, row, column), size_t(PQgetlength(result, row, column)));
            ends.push_back(uint32_t(text.size()));
        }
    }
    PQclear(result);
    // The text's bytes plus one for each value. For example, 2 rows of 3 columns, each 4 bytes of
    // text, give 24 + 6 = 30.
    return text.size() + ends.size();
}

namespace {

void check(SQLRETURN rc, SQLHSTMT statement, const char* what)
{
    // SQL_NO_DATA is let through here, and the fetch loop handles it. Only the first diagnostic
    // record goes into the message.
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    SQLCHAR state[6] = {}, text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRecA(SQL_HANDLE_STMT, statement, 1, state, &native, text, sizeof(text), &length);
    throw std::runtime_error(std::string(what) + ": " + reinterpret_cast<char*>(text));
}

struct BoundColumn {
    SQLSMALLINT cType;
    SQLLEN width;
    std::unique_ptr<char[]> values;
    std::unique_ptr<SQLLEN[]> indicators;
};

}  // namespace

size_t readWithOdbcBlocks(SQLHDBC connection, const char* sql)
{
    constexpr SQLULEN kRows = 1024;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement);
    auto freeStatement = [](void* h) { SQLFreeHandle(SQL_HANDLE_STMT, h); };
    // Frees the statement handle on every return and on every throw.
    std::unique_ptr<void, decltype(freeStatement)> owner(statement, freeStatement);
    auto* text = const_cast<SQLCHAR*>(reinterpret_cast<const SQLCHAR*>(sql));
    // The statement must yield exactly these five columns in this order, in types the driver can
    // convert to the bound C types.
    check(SQLExecDirectA(statement, text, SQL_NTS), statement, "SQLExecDirect");

    // id, name, qty, active, d
    BoundColumn columns[] = {
        {SQL_C_SLONG, sizeof(SQLINTEGER), nullptr, nullptr},
        {SQL_C_WCHAR, 255 * sizeof(SQLWCHAR), nullptr, nullptr},
        {SQL_C_DOUBLE, sizeof(double), nullptr, nullptr},
        {SQL_C_CHAR, 8, nullptr, nullptr},
        {SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT), nullptr, nullptr},
    };
    SQLULEN fetched = 0;
    // Column-wise binding: each column gets one array of 1024 slots. fetched receives the number
    // of rows each fetch filled, and the last fetch may fill fewer.
    SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE,
                   reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_BIND_BY_COLUMN)), 0);
    SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kRows), 0);
    SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    SQLUSMALLINT number = 1;
    for (BoundColumn& c : columns) {
        // Each buffer holds width × 1024 bytes, so slot r of a column starts at r × width.
        c.values = std::make_unique<char[]>(size_t(c.width) * kRows);
        c.indicators = std::make_unique<SQLLEN[]>(kRows);
        check(SQLBindCol(statement, number++, c.cType, c.values.get(), c.width, c.indicators.get()),
              statement, "SQLBindCol");
    }

    size_t checksum = 0;
    for (;;) {
        SQLRETURN rc = SQLFetch(statement);
        if (rc == SQL_NO_DATA)
            break;
        check(rc, statement, "SQLFetch");
        for (SQLULEN r = 0; r < fetched; ++r) {
            checksum += size_t(reinterpret_cast<SQLINTEGER*>(columns[0].values.get())[r]);
            const auto* name =
                reinterpret_cast<const SQLWCHAR*>(columns[1].values.get() + r * columns[1].width);
            SQLLEN nameBytes = columns[1].indicators[r];
            // The indicator holds the name's length in bytes, and dividing by the character size
            // gives characters. A negative indicator divides to zero, so no character is counted.
            for (SQLLEN i = 0; i < nameBytes / SQLLEN(sizeof(SQLWCHAR)); ++i)
                checksum += name[i];
            checksum += size_t(reinterpret_cast<double*>(columns[2].values.get())[r]);
            // Each slot of this column is 8 bytes, and a first byte of '1' adds one.
            checksum += columns[3].values[r * 8] == '1';
            const auto& day = reinterpret_cast<SQL_DATE_STRUCT*>(columns[4].values.get())[r];
            // Year, month and day are folded into a single number added to the sum.
            checksum += size_t(day.year * 400 + day.month * 31 + day.day);
        }
    }
    return checksum;
}
