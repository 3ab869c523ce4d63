#pragma once

#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The row an editor shows, as it stood when the editor opened it. Another workstation may
// change or delete it while the editor is open; saving says so instead of writing over a
// change nobody has seen, or of writing nothing silently.
class EditedRow {
public:
    // A row of `table` ("schema.table", named in code) being edited; its version now.
    void open(db::Connection& connection, const QString& table, qint64 id);
    // A new row: nothing to compare.
    void openNew() { table_.clear(); }

    // Before the save: a row deleted meanwhile says so and gives false; a row changed
    // meanwhile asks whether to write over the change. True when the save may go on.
    bool mayWrite(db::Connection& connection) const;

private:
    std::optional<QString> versionOf(db::Connection& connection) const;

    QString table_;
    qint64 id_ = 0;
    std::optional<QString> version_;
};
