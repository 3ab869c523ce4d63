/*
 * Shared list helpers: refreshList reopens a query and goes back to its record number, and
 * deleteCurrentRow also deletes the current row by id before doing the same.
 */
#include "ListActions.h"

#include "TDataModule6.h"

#include <ui/MessageBox.h>

void refreshList(db::Query* list)
{
    int recNo = list->RecNo();
    list->Close();
    list->Open();
    // An empty list after reopening has no record to go back to.
    if (!list->IsEmpty())
        list->setRecNo(recNo);
}

bool deleteCurrentRow(db::Query* list, const QString& table)
{
    // The position is read before the delete changes the list.
    int recNo = list->RecNo();
    if (list->IsEmpty() || !ui::confirmDelete())
        return false;
    DataModule6->execute(QStringLiteral("delete from %1 where id=%2")
                             .arg(table, QString::number(list->FieldByName("id").asInteger())));
    list->Close();
    list->Open();
    if (!list->IsEmpty())
        list->setRecNo(recNo);
    return true;
}
