#pragma once

#include <QString>
#include <vector>

namespace db {
class Connection;
class Query;
}  // namespace db

// A row elsewhere that keeps the id of a row about to be deleted, named by plain names (never
// SQL text): a row of the table whose `column` ("schema.table.column") is the id.
struct Reference {
    const char* column;
    // "schema.table.column": `column` holds the id of a row of that table whose column is the
    // id, as the operations a process takes with it.
    const char* through = nullptr;
    // Where `column` keeps ids of other tables too, the column of the row that tells which
    // (`kindOf`, "schema.table.column": of the row of that table it names): the kinds that mean
    // this table, or else the other kinds, whose rows mean another.
    const char* kind = nullptr;
    const char* kindOf = nullptr;
    std::vector<int> kinds = {};
    std::vector<int> otherKinds = {};
};

// The common delete of a catalogue row: asks "Удалить строку?", deletes the current row by
// its id from the table, refreshes the list. Returns whether the row was deleted.
bool deleteCurrentRow(db::Query* list, const QString& table);

// The common delete for a catalogue row that other rows may still point at: when one of usedBy
// finds the row's id, the refusal is shown as an error and nothing is deleted. Returns whether
// the row was deleted.
bool deleteUnusedRow(db::Query* list, const QString& table, const std::vector<Reference>& usedBy,
                     const QString& refusal,
                     const QString& question = QStringLiteral("Удалить строку?"));

// The delete itself, in one transaction on the locked row: refused (Refusal with `refusal`)
// when one of usedBy finds the id, so that a reference written meanwhile is seen.
void deleteUnused(db::Connection& connection, const QString& table, qint64 id,
                  const std::vector<Reference>& usedBy, const QString& refusal);
