/*
 * Reads a statement's current result into a RowSet one column at a time, using ODBC block fetches.
 * fetchInto asks describe about each result column, which picks a C type and a fixed byte width
 * for it. It then sizes a block so that its buffers stay near 4 MiB, binds one buffer and one
 * indicator array per column, and fetches block after block, appending each cell to the matching
 * Column. A text that does not fit its bound buffer is read again whole by readWholeText. After
 * the first block, reserveText sizes text storage from the row count the driver reports. fetchAll
 * fills a fresh RowSet and then calls finish on each column, while fetchInto alone can append
 * later slices to columns that already exist.
 */
#include "Fetch.h"

#include "Error.h"
#include "Odbc.h"

#include <algorithm>
#include <memory>
#include <sqlext.h>

namespace db {

namespace {

// The target size of one block's buffers over all columns, indicators included; rowsPerBlock is
// derived from it.
constexpr size_t kBlockBytes = 4 * 1024 * 1024;
constexpr SQLULEN kMaxRowsPerBlock = 1024;
// The widest text binding; longer values come back through readWholeText.
constexpr SQLULEN kMaxTextChars = 65535;

// One column's fetch area: elementBytes per row times rowsPerBlock, plus one length-or-null
// indicator per row, all filled by each SQLFetch.
struct Binding {
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN elementBytes = 0;
    std::unique_ptr<char[]> buffer;
    std::unique_ptr<SQLLEN[]> indicators;
};

struct Description {
    QString name;
    FieldType type = FieldType::Text;
    bool wide = false;
    int size = 0;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN elementBytes = 0;
};

// Integer types up to SQL_INTEGER bind as 32-bit, bigint and scale-free numerics as 64-bit (wide),
// other numerics as double, and dates and timestamps as ODBC structs; unmatched types are tried by
// type name for "bool", else bound as UTF-16 text.
Description describe(const odbc::Statement& stmt, SQLUSMALLINT index)
{
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
    SQLULEN columnSize = 0;
    stmt.check(SQLDescribeColW(stmt.handle(), index, name, 255, &nameLength, &sqlType, &columnSize,
                               &digits, &nullable),
               "SQLDescribeCol");
    SQLWCHAR typeName[64] = {};
    SQLSMALLINT typeNameBytes = 0;
    // The type name is needed only to recognise booleans the type code leaves unmatched; its
    // length comes in bytes, hence the division below.
    SQLColAttributeW(stmt.handle(), index, SQL_DESC_TYPE_NAME, typeName, sizeof(typeName),
                     &typeNameBytes, nullptr);

    Description d;
    // nameLength is clamped so that a truncated name never reads past the buffer.
    d.name = odbc::fromWide(name, qMin<SQLSMALLINT>(nameLength, 255));
    d.size = int(std::min<SQLULEN>(columnSize, kMaxTextChars));
    QString type = odbc::fromWide(typeName, typeNameBytes / qsizetype(sizeof(SQLWCHAR)));
    auto bound = [&d](FieldType fieldType, SQLSMALLINT cType, SQLLEN bytes, bool wide = false) {
        d.type = fieldType;
        d.cType = cType;
        d.elementBytes = bytes;
        d.wide = wide;
        return d;
    };
    switch (sqlType) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
        return bound(FieldType::Integer, SQL_C_SLONG, sizeof(SQLINTEGER));
    case SQL_BIGINT:
        return bound(FieldType::Integer, SQL_C_SBIGINT, sizeof(SQLBIGINT), true);
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        // Eighteen digits always fit a signed 64-bit integer; NUMERIC(19,0) or NUMERIC(10,2) go to
        // double instead.
        if (digits == 0 && columnSize > 0 && columnSize <= 18)
            return bound(FieldType::Integer, SQL_C_SBIGINT, sizeof(SQLBIGINT), true);
        return bound(FieldType::Number, SQL_C_DOUBLE, sizeof(double));
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return bound(FieldType::Number, SQL_C_DOUBLE, sizeof(double));
    case SQL_TYPE_DATE:
        return bound(FieldType::Date, SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT));
    case SQL_TYPE_TIMESTAMP:
        return bound(FieldType::DateTime, SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT));
    case SQL_BIT:
        return bound(FieldType::Boolean, SQL_C_SLONG, sizeof(SQLINTEGER));
    default:
        break;
    }
    // Booleans come as the text "1"/"0"; kept as a number, shown as that text.
    if (type.compare(QLatin1String("bool"), Qt::CaseInsensitive) == 0)
        return bound(FieldType::Boolean, SQL_C_CHAR, 8);
    // A reported size of zero gets 8190 characters, a buffer of (8190+1)*2 = 16382 bytes per row.
    if (d.size <= 0)
        d.size = 8190;
    // One extra character for the terminator the driver writes: varchar(40) binds 41*2 = 82 bytes.
    return bound(FieldType::Text, SQL_C_WCHAR, SQLLEN(d.size + 1) * SQLLEN(sizeof(SQLWCHAR)));
}

// A text longer than its bound buffer is read again whole.
QString readWholeText(const odbc::Statement& stmt, SQLUSMALLINT column, SQLULEN row)
{
    // Block rows are numbered from 1 for SQLSetPos; positioning lets SQLGetData read this row's
    // column again.
    stmt.check(SQLSetPos(stmt.handle(), SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE),
               "SQLSetPos");
    QString whole;
    SQLWCHAR chunk[4096];
    for (;;) {
        SQLLEN indicator = 0;
        // SQL_SUCCESS_WITH_INFO means the piece was truncated and more follows; SQL_SUCCESS
        // carries the last piece.
        SQLRETURN rc =
            SQLGetData(stmt.handle(), column, SQL_C_WCHAR, chunk, sizeof(chunk), &indicator);
        if (rc == SQL_NO_DATA)
            break;
        stmt.check(rc, "SQLGetData");
        if (indicator == SQL_NULL_DATA)
            break;
        // A truncated piece fills the buffer minus its terminator, 4095 characters; otherwise the
        // indicator's bytes halve into characters.
        qsizetype chars = (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof(chunk)))
            ? qsizetype(std::size(chunk) - 1)
            : qsizetype(indicator / SQLLEN(sizeof(SQLWCHAR)));
        whole += odbc::fromWide(chunk, chars);
        if (rc == SQL_SUCCESS)
            break;
    }
    return whole;
}

// Text storage sized from the first block, so that it is not copied over and over as it grows.
void reserveText(RowSet& rows, SQLULEN expectedRows, SQLULEN firstBlockRows)
{
    for (int c = 0; c < rows.columnCount(); ++c) {
        Column& column = rows.column(c);
        if (column.type() != FieldType::Text || firstBlockRows == 0)
            continue;
        // Extrapolates from the first block with a sixteenth spare: 1000 characters over 100 rows,
        // 5000 rows expected, gives 1000*5000/100*17/16 = 53125.
        column.reserveText(column.textLength() * expectedRows / firstBlockRows * 17 / 16);
    }
}

}  // namespace

RowSet fetchAll(const odbc::Statement& stmt)
{
    RowSet rows;
    fetchInto(stmt, rows);
    // fetchInto leaves columns open for further slices, so a single full read closes them here.
    for (int c = 0; c < rows.columnCount(); ++c)
        rows.column(c).finish();
    return rows;
}

uint32_t fetchInto(const odbc::Statement& stmt, RowSet& rows)
{
    SQLHSTMT handle = stmt.handle();
    SQLSMALLINT columnCount = 0;
    stmt.check(SQLNumResultCols(handle, &columnCount), "SQLNumResultCols");
    // A result without columns, such as an update's, adds nothing and leaves rows unchanged.
    if (columnCount <= 0)
        return 0;
    // Later slices of one cursor come with the columns the first one made.
    const bool appending = rows.columnCount() > 0;
    if (appending && rows.columnCount() != columnCount)
        throw Error(QStringLiteral("Число столбцов результата изменилось"));

    std::vector<Description> descriptions;
    size_t rowBytes = 0;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columnCount); ++c) {
        descriptions.push_back(describe(stmt, c));
        // Per row: each column's data width plus its indicator.
        rowBytes += size_t(descriptions.back().elementBytes) + sizeof(SQLLEN);
    }
    // A 41-character text and an integer need 82+8+4+8 = 102 bytes, so 4 MiB/102 = 41120 clamps to
    // 1024; one 65535-character text needs 131080 bytes, giving 31 rows; never fewer than 1.
    SQLULEN rowsPerBlock =
        std::clamp<SQLULEN>(kBlockBytes / std::max<size_t>(rowBytes, 1), 1, kMaxRowsPerBlock);

    SQLLEN expectedRows = 0;
    // The count is used only when positive, so a driver that reports none just skips reserving.
    SQLRowCount(handle, &expectedRows);

    std::vector<Binding> bindings(descriptions.size());
    for (size_t c = 0; c < descriptions.size(); ++c) {
        const Description& d = descriptions[c];
        // Only the first slice creates columns; appended slices reuse the existing ones in order.
        if (!appending) {
            Column column(d.name, d.type, d.size);
            column.setWideInteger(d.wide);
            if (expectedRows > 0)
                column.reserve(size_t(expectedRows));
            rows.addColumn(std::move(column));
        }
        Binding& b = bindings[c];
        b.cType = d.cType;
        b.elementBytes = d.elementBytes;
        b.buffer = std::make_unique<char[]>(size_t(d.elementBytes) * rowsPerBlock);
        b.indicators = std::make_unique<SQLLEN[]>(rowsPerBlock);
    }

    SQLULEN fetched = 0;
    // Column-wise binding keeps each column's block contiguous in its own buffer, cell r at
    // r*elementBytes.
    stmt.check(SQLSetStmtAttr(handle, SQL_ATTR_ROW_BIND_TYPE,
                              reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0),
               "SQLSetStmtAttr");
    stmt.check(SQLSetStmtAttr(handle, SQL_ATTR_ROW_ARRAY_SIZE,
                              reinterpret_cast<SQLPOINTER>(rowsPerBlock), 0),
               "SQLSetStmtAttr");
    // fetched, a local, receives each block's row count, so the pointer is cleared before
    // returning.
    stmt.check(SQLSetStmtAttr(handle, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), "SQLSetStmtAttr");
    for (size_t c = 0; c < bindings.size(); ++c) {
        Binding& b = bindings[c];
        stmt.check(SQLBindCol(handle, SQLUSMALLINT(c + 1), b.cType, b.buffer.get(), b.elementBytes,
                              b.indicators.get()),
                   "SQLBindCol");
    }

    uint32_t total = 0;
    for (;;) {
        SQLRETURN rc = SQLFetch(handle);
        if (rc == SQL_NO_DATA)
            break;
        stmt.check(rc, "SQLFetch");
        for (size_t c = 0; c < bindings.size(); ++c) {
            const Binding& b = bindings[c];
            Column& column = rows.column(int(c));
            // The last block may be partial; only its first `fetched` rows hold data.
            for (SQLULEN r = 0; r < fetched; ++r) {
                SQLLEN indicator = b.indicators[r];
                const char* cell = b.buffer.get() + r * SQLULEN(b.elementBytes);
                if (indicator == SQL_NULL_DATA) {
                    column.appendNull();
                    continue;
                }
                switch (b.cType) {
                case SQL_C_SLONG:
                    column.appendInteger(*reinterpret_cast<const SQLINTEGER*>(cell));
                    break;
                case SQL_C_SBIGINT:
                    column.appendInteger(*reinterpret_cast<const SQLBIGINT*>(cell));
                    break;
                case SQL_C_DOUBLE:
                    column.appendNumber(*reinterpret_cast<const double*>(cell));
                    break;
                case SQL_C_TYPE_DATE: {
                    auto* v = reinterpret_cast<const SQL_DATE_STRUCT*>(cell);
                    column.appendDate(QDate(v->year, v->month, v->day));
                    break;
                }
                case SQL_C_TYPE_TIMESTAMP: {
                    auto* v = reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(cell);
                    column.appendDateTime(QDateTime(
                        QDate(v->year, v->month, v->day),
                        QTime(v->hour, v->minute, v->second, int(v->fraction / 1000000)), Qt::UTC));
                    break;
                }
                case SQL_C_CHAR: {
                    // A value beginning with '1', 't', 'T' or '-' counts as true; "0" or "f" give
                    // 0.
                    char first = cell[0];
                    column.appendInteger(
                        first == '1' || first == 't' || first == 'T' || first == '-' ? 1 : 0);
                    break;
                }
                default: {
                    // With varchar(40), capacity is 80 bytes; a 45-character value reports 90 and
                    // is read again whole.
                    SQLLEN capacity = b.elementBytes - SQLLEN(sizeof(SQLWCHAR));
                    if (indicator == SQL_NO_TOTAL || indicator > capacity) {
                        QString whole = readWholeText(stmt, SQLUSMALLINT(c + 1), r);
                        column.appendText(reinterpret_cast<const char16_t*>(whole.utf16()),
                                          size_t(whole.size()));
                    } else {
                        column.appendText(reinterpret_cast<const char16_t*>(cell),
                                          size_t(indicator) / sizeof(SQLWCHAR));
                    }
                    break;
                }
                }
            }
        }
        // Reserving happens once, after a fresh result's first block, and only when more rows are
        // expected than came.
        if (!appending && total == 0 && expectedRows > SQLLEN(fetched))
            reserveText(rows, SQLULEN(expectedRows), fetched);
        total += uint32_t(fetched);
    }
    // Unbinding before the Binding buffers are destroyed, and clearing the fetched pointer, leave
    // the statement with no pointer into this frame.
    SQLFreeStmt(handle, SQL_UNBIND);
    SQLSetStmtAttr(handle, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    // The row count rises once, after every column has received the same number of cells.
    rows.setRowCount(rows.rowCount() + total);
    return total;
}

}  // namespace db
