#include "ListActions.h"

#include <TDataModule6.h>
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
    QString id = list->FieldByName("id").literal();
    QStringList checks;
    for (const QString& place : usedBy)
        checks << QStringLiteral("exists(select 1 from %1)").arg(place.arg(id));
    if (!checks.isEmpty()) {
        db::Query used(DataModule6->ADO_DB);
        used.setSQL(QStringLiteral("select ") + checks.join(QStringLiteral(" or ")));
        used.Open();
        if (used.FieldByName(used.fieldNames().first()).asBoolean()) {
            ui::showError(refusal);
            return false;
        }
    }
    DataModule6->execute(QStringLiteral("delete from %1 where id=%2").arg(table, id));
    list->Refresh();
    return true;
}
