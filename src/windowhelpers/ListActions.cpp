/*
 * Deletes a catalogue row only when no other row still keeps its id. deleteUnusedRow asks first,
 * calls deleteUnused on the data module's connection, and shows a Refusal as an error.
 * deleteUnused locks the row, runs one existence query per Reference (built by uses), and deletes,
 * all in one transaction. Table and column names are checked against a plain-name pattern before
 * they reach SQL text; the id and kinds go in as bound values.
 */
#include "ListActions.h"

#include <QRegularExpression>
#include <QStringList>
#include <data/Refusal.h>
#include <data/TDataModule6.h>
#include <db/Connection.h>
#include <db/FirstRow.h>
#include <db/Query.h>
#include <stdexcept>
#include <ui/MessageBox.h>

namespace {

// The names go into the SQL text as they are, so they may be names and nothing else.
QString checkedName(const QString& name)
{
    // Lowercase identifiers joined by dots, each starting with a letter or underscore. Quotes,
    // spaces, semicolons and upper case are all refused.
    static const QRegularExpression plain(
        QStringLiteral("^[a-z_][a-z0-9_]*(\\.[a-z_][a-z0-9_]*)*$"));
    if (!plain.match(name).hasMatch())
        throw std::invalid_argument("not a plain table or column name: " + name.toStdString());
    return name;
}

// "schema.table.column" as its table and its column.
struct Column {
    explicit Column(const char* qualified)
    {
        const QString name = checkedName(QString::fromLatin1(qualified));
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // A name with no dot gives -1 and is refused. The table part keeps the schema, so "s.t.c"
        // gives table "s.t" and column "c".
        if (dot <= 0)
            throw std::invalid_argument("a column names its table: " + name.toStdString());
        table = name.left(dot);
        column = name.mid(dot + 1);
    }
    QString table;
    QString column;
};

// "?, ?" for the values, each bound.
QString placeholders(const std::vector<int>& values, std::vector<QVariant>& bound)
{
    // Each value is appended to bound in turn, so the caller must build the text in bind order:
    // the id first, then kinds, then otherKinds.
    QStringList marks;
    for (int value : values) {
        marks << QStringLiteral("?");
        bound.push_back(value);
    }
    return marks.join(QStringLiteral(", "));
}

bool uses(db::Connection& connection, const Reference& reference, qint64 id)
{
    const Column holder(reference.column);
    // Worked example: column "s.t.c" alone gives "select 1 from s.t r where r.c = ? limit 1".
    // Adding through "s.p.x" gives "select 1 from s.t r join s.p p on p.id = r.c where p.x = ?
    // limit 1".
    QString sql = QStringLiteral("select 1 from %1 r").arg(holder.table);
    QString idColumn = QStringLiteral("r.") + holder.column;
    if (reference.through) {
        const Column part(reference.through);
        sql += QStringLiteral(" join %1 p on p.id = r.%2").arg(part.table, holder.column);
        idColumn = QStringLiteral("p.") + part.column;
    }
    QString kind;
    // kinds and otherKinds only filter when kind is set. With kindOf, the kind column holds the id
    // of a row in another table, joined as k, and that row's column is filtered instead.
    if (reference.kind) {
        kind = QStringLiteral("r.") + checkedName(QString::fromLatin1(reference.kind));
        if (reference.kindOf) {
            const Column named(reference.kindOf);
            sql += QStringLiteral(" join %1 k on k.id = %2").arg(named.table, kind);
            kind = QStringLiteral("k.") + named.column;
        }
    }
    std::vector<QVariant> values{id};
    sql += QStringLiteral(" where %1 = ?").arg(idColumn);
    if (!kind.isEmpty() && !reference.kinds.empty())
        sql += QStringLiteral(" and %1 in (%2)").arg(kind, placeholders(reference.kinds, values));
    if (!kind.isEmpty() && !reference.otherKinds.empty())
        sql += QStringLiteral(" and %1 not in (%2)")
                   .arg(kind, placeholders(reference.otherKinds, values));
    return db::FirstRow(connection, sql + QStringLiteral(" limit 1"), values).found();
}

}  // namespace

bool deleteCurrentRow(db::Query* list, const QString& table)
{
    // With no references the refusal text is never used, so the delete follows the lock directly.
    return deleteUnusedRow(list, table, {}, {});
}

bool deleteUnusedRow(db::Query* list, const QString& table, const std::vector<Reference>& usedBy,
                     const QString& refusal, const QString& question)
{
    // An empty list or a "no" answer returns false before any database work.
    if (list->IsEmpty() || !ui::confirmDelete(question))
        return false;
    // Only Refusal is caught here; any other error thrown by deleteUnused propagates to the caller
    // and the list is not refreshed.
    try {
        deleteUnused(*DataModule6->ADO_DB, table, list->FieldByName("id").asInteger(), usedBy,
                     refusal);
    } catch (const Refusal& refused) {
        ui::showError(refused.message());
        return false;
    }
    list->Refresh();
    return true;
}

void deleteUnused(db::Connection& connection, const QString& table, qint64 id,
                  const std::vector<Reference>& usedBy, const QString& refusal)
{
    const QString name = checkedName(table);
    // commit is reached only after the checks and the delete. A Refusal or database error thrown
    // before it leaves without committing.
    db::Transaction tx(connection);
    // Held until the delete: a row that points at it written meanwhile either waited for
    // this lock or is committed and found below.
    db::FirstRow(connection, QStringLiteral("select id from %1 where id = ? for update").arg(name),
                 {id});
    for (const Reference& reference : usedBy) {
        if (uses(connection, reference, id))
            throw Refusal(refusal);
    }
    db::execute(connection, QStringLiteral("delete from %1 where id = ?").arg(name), {id});
    tx.commit();
}
