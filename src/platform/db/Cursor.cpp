#include "Cursor.h"

#include "Fetch.h"
#include "Odbc.h"

#include <QRegularExpression>

namespace db {

namespace {

QString withoutTrailingSemicolons(QString text)
{
    text = text.trimmed();
    while (text.endsWith(';'))
        text = text.chopped(1).trimmed();
    return text;
}

}  // namespace

bool Cursor::canRead(const QString& sql)
{
    static const QRegularExpression start(QStringLiteral("^\\(*\\s*(select|with)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // A statement that locks or writes rows must not wait in a read transaction.
    static const QRegularExpression writes(
        QStringLiteral("\\bfor\\s+(update|share|no\\s+key|key)\\b|\\binto\\b"
                       "|\\b(insert|update|delete)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = withoutTrailingSemicolons(sql);
    return start.match(text).hasMatch() && !text.contains(';') && !writes.match(text).hasMatch();
}

RowSet Cursor::columnsOf(Connection& connection, const QString& select)
{
    odbc::Statement statement(connection, odbc::Statement::ForCursor);
    statement.execDirect(QStringLiteral("select * from (%1\n) kirno_list limit 0")
                             .arg(withoutTrailingSemicolons(select)));
    return fetchAll(statement);
}

Cursor::Cursor(Connection& connection, const QString& select, Plan plan) : connection_(connection)
{
    static int counter = 0;
    name_ = QStringLiteral("kirno_list_%1").arg(++counter);
    // By default planned as the whole query would be: a plan chosen for its first rows can
    // take many times as long for all of them, and a list reads all of them soon after.
    // A first screen is some thousandth of a long list.
    QLatin1String fraction(plan == Plan::FirstRows ? "0.001" : "1");
    // The line break ends a comment the SELECT may close with, before the FETCH follows.
    declaration_ = QStringLiteral("SET LOCAL cursor_tuple_fraction = %1; "
                                  "DECLARE %2 NO SCROLL CURSOR FOR %3\n; ")
                       .arg(fraction, name_, withoutTrailingSemicolons(select));
}

bool Cursor::read(RowSet& rows, uint32_t count)
{
    odbc::Statement statement(connection_, odbc::Statement::ForCursor);
    // A failed batch leaves no cursor behind: the statement's rollback takes the DECLARE too.
    statement.execDirect(declaration_
                         + QStringLiteral("FETCH FORWARD %1 FROM %2").arg(count).arg(name_));
    statement.skipToRows();
    declaration_.clear();
    return fetchInto(statement, rows) == count;
}

void Cursor::close()
{
    if (!declaration_.isEmpty())
        return;  // never declared
    odbc::Statement statement(connection_, odbc::Statement::ForCursor);
    statement.execDirect(QStringLiteral("CLOSE %1").arg(name_));
}

}  // namespace db
