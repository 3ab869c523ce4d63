#include "Command.h"

#include "Connection.h"
#include "Odbc.h"

#include <sqlext.h>

namespace db {

long long Command::Execute()
{
    odbc::Statement stmt(*connection_);
    stmt.execDirect(text_);
    SQLLEN affected = -1;
    SQLRowCount(stmt.handle(), &affected);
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
    text_ = text;
    return Execute();
}

} // namespace db
