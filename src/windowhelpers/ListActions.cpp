#include "ListActions.h"

#include <data/Refusal.h>
#include <data/TDataModule6.h>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Query.h>
#include <ui/MessageBox.h>

bool deleteCurrentRow(db::Query* list, const QString& table)
{
    return deleteUnusedRow(list, table, {}, {});
}

bool deleteUnusedRow(db::Query* list, const QString& table, const QStringList& usedBy,
                     const QString& refusal, const QString& question)
{
    if (list->IsEmpty() || !ui::confirmDelete(question))
        return false;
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
                  const QStringList& usedBy, const QString& refusal)
{
    const QString key = QString::number(id);
    db::Transaction tx(connection);
    // Held until the delete: a row that points at it written meanwhile either waited for
    // this lock or is committed and found below.
    db::Command(&connection)
        .Execute(QStringLiteral("select id from %1 where id=%2 for update").arg(table, key));
    QStringList checks;
    for (const QString& place : usedBy)
        checks << QStringLiteral("exists(select 1 from %1)").arg(place.arg(key));
    if (!checks.isEmpty()) {
        db::Query used(&connection);
        used.setSQL(QStringLiteral("select ") + checks.join(QStringLiteral(" or ")));
        used.Open();
        if (used.FieldByName(used.fieldNames().first()).asBoolean())
            throw Refusal(refusal);
    }
    db::Command(&connection).Execute(QStringLiteral("delete from %1 where id=%2").arg(table, key));
    tx.commit();
}
