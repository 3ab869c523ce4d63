#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Query;
}  // namespace db

// The common delete of a catalogue row: asks "Удалить строку?", deletes the current row by
// its id from the table, refreshes the list. Returns whether the row was deleted.
bool deleteCurrentRow(db::Query* list, const QString& table);

// The common delete for a catalogue row that other rows may still point at. Each entry of
// usedBy is "schema.table where column=%1"; when one of them finds the row's id, the refusal
// is shown as an error and nothing is deleted. Returns whether the row was deleted.
bool deleteUnusedRow(db::Query* list, const QString& table, const QStringList& usedBy,
                     const QString& refusal,
                     const QString& question = QStringLiteral("Удалить строку?"));

// The delete itself, in one transaction on the locked row: refused (Refusal with `refusal`)
// when one of usedBy finds the id, so that a reference written meanwhile is seen.
void deleteUnused(db::Connection& connection, const QString& table, qint64 id,
                  const QStringList& usedBy, const QString& refusal);
