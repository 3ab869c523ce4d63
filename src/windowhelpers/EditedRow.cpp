/*
 * Guards an editor's save against a row changed or deleted elsewhere while it was open. open
 * stores the table, id and the row's PostgreSQL xmin as its version, and mayWrite reads xmin again
 * and compares. For an existing row, open must run before mayWrite; after openNew the empty table
 * makes mayWrite return true without a query.
 */
#include "EditedRow.h"

#include <QRegularExpression>
#include <db/FirstRow.h>
#include <stdexcept>
#include <ui/MessageBox.h>

void EditedRow::open(db::Connection& connection, const QString& table, qint64 id)
{
    // The table name goes into the SQL text, so only a lowercase "schema.table" passes. Anything
    // else throws before any member is touched, so an earlier open stays in force.
    static const QRegularExpression name(QStringLiteral("^[a-z_]+\\.[a-z_]+$"));
    if (!name.match(table).hasMatch())
        throw std::invalid_argument("EditedRow: not a table name");
    table_ = table;
    id_ = id;
    version_ = versionOf(connection);
}

// The row's transaction id of its last change: any update, by whoever, gives it another.
std::optional<QString> EditedRow::versionOf(db::Connection& connection) const
{
    db::FirstRow row(
        connection, QStringLiteral("select xmin::text as version from %1 where id = ?").arg(table_),
        {id_});
    if (!row.found())
        return std::nullopt;
    return row.text("version");
}

bool EditedRow::mayWrite(db::Connection& connection) const
{
    if (table_.isEmpty())
        return true;
    const std::optional<QString> now = versionOf(connection);
    if (!now) {
        ui::showError(QStringLiteral("Запись удалена на другом рабочем месте, пока была открыта. "
                                     "Ничего не записано."));
        return false;
    }
    // Two optionals are compared here. A row that was not found at open (version_ empty) but
    // exists now does not equal, so it counts as changed and the user is asked.
    if (now == version_)
        return true;
    return ui::askWarning(QStringLiteral("Запись изменена на другом рабочем месте, пока была "
                                         "открыта. Записать ваши изменения поверх?"));
}
