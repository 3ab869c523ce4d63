/*
 * Flips a list's sort: a current order containing "DESC" becomes ascending, any other becomes
 * descending.
 */
#include "SortToggle.h"

#include <db/Query.h>

namespace ui {

void toggleSort(db::Query* list, const QString& ascending, const QString& descending)
{
    list->setSort(list->Sort().contains(QLatin1String("DESC")) ? ascending : descending);
}

}  // namespace ui
