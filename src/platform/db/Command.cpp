/*
 * Runs SQL text on a new ODBC statement of the connection, with its "?" bound, and returns the
 * affected-row count of the last statement in the text.
 */
#include "Command.h"

#include "Connection.h"
#include "Odbc.h"

#include <sqlext.h>

namespace db {

long long Command::Execute()
{
    return Execute(text_, {});
}

long long Command::Execute(const QString& text, const std::vector<QVariant>& values)
{
    text_ = text;
    odbc::Statement stmt(*connection_);
    stmt.bind(values);
    stmt.execDirect(text_);
    SQLLEN affected = -1;
    SQLRowCount(stmt.handle(), &affected);
    // Each statement of a multi-statement text yields one result; each step overwrites the count,
    // so "update…; delete…" returns the delete's rows, until SQL_NO_DATA ends the loop.
    for (;;) {
        SQLRETURN rc = SQLMoreResults(stmt.handle());
        if (rc == SQL_NO_DATA)
            break;
        stmt.check(rc, "SQLMoreResults");
        SQLRowCount(stmt.handle(), &affected);
    }
    return affected;
}

long long Command::Execute(const QString& text)
{
    return Execute(text, {});
}

}  // namespace db
