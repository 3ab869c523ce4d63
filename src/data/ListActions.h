#pragma once

#include <QString>

namespace db {
class Query;
}

// Closes and opens a list's dataset again and puts it back on the record number it had.
void refreshList(db::Query* list);

// The common delete of a catalogue row: asks "Удалить строку?", deletes the current row by
// its id from the table, refreshes the list. Returns whether the row was deleted.
bool deleteCurrentRow(db::Query* list, const QString& table);
