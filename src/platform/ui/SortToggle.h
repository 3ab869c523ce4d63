#pragma once

#include <QString>

namespace db {
class Query;
}

namespace ui {

// A click on a sortable column title: the descending order first, then the ascending one,
// and so on. A current order with "DESC" in it counts as descending.
void toggleSort(db::Query* list, const QString& ascending, const QString& descending);

}  // namespace ui
