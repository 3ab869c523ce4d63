/*
 * Table opens a whole table by name with each row's ctid as an extra column and collects field
 * values between Edit and Post. Post then writes those values with one update that finds the row
 * by its ctid.
 */
#include "Table.h"

#include "Command.h"
#include "Error.h"
#include "SqlText.h"

namespace db {

namespace {
const QString kRowKey = QStringLiteral("row_key_ctid");
}

Table::Table(Connection* connection, QObject* parent) : Query(connection, parent) {}

void Table::Open()
{
    // The physical row address lets Post find the row even in a table without an id.
    QString text = QStringLiteral("select ctid::text as %1, * from %2").arg(kRowKey, tableName_);
    if (!orderBy_.isEmpty())
        text += QStringLiteral(" order by ") + orderBy_;
    setSQL(text);
    Query::Open();
}

void Table::Edit()
{
    if (!Active() || IsEmpty())
        throw Error(QStringLiteral("Нет строки для изменения в таблице %1").arg(tableName_));
    edits_.clear();
    editing_ = true;
}

void Table::setValue(const QString& field, const QVariant& value)
{
    if (!editing_)
        throw Error(QStringLiteral("Таблица %1 не в режиме изменения").arg(tableName_));
    FieldByName(field);  // rejects unknown names
    edits_.insert(field, value);
}

// Does nothing outside Edit; edit mode ends even when no value was set.
void Table::Post()
{
    if (!editing_)
        return;
    editing_ = false;
    if (edits_.isEmpty())
        return;
    QStringList assignments;
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        assignments << QStringLiteral("%1 = %2").arg(it.key(), literal(it.value()));
    QString key = FieldByName(kRowKey).asString();
    Command(connection())
        .Execute(QStringLiteral("update %1 set %2 where ctid = %3::tid")
                     .arg(tableName_, assignments.join(", "), quoted(key)));
    edits_.clear();
    // An update gives the row a new ctid, so the table is read again and the position is restored
    // by record number, not by key.
    int recNo = RecNo();
    Close();
    Open();
    setRecNo(recNo);
}

}  // namespace db
