#include "QueryScope.h"

#include "Query.h"

namespace db {

QueryScope::QueryScope(Query* query)
    : query_(query),
      sql_(query->SQL()),
      params_(query->params()),
      filter_(query->Filter()),
      filtered_(query->Filtered()),
      sort_(query->Sort()),
      wasActive_(query->Active())
{
    query_->Open();
    watch_ = QObject::connect(query_, &Query::opened, [this] { reread_ = true; });
}

QueryScope::~QueryScope()
{
    QObject::disconnect(watch_);
    bool sameRows = wasActive_ && !reread_ && query_->Active();
    int recNo = query_->RecNo();
    try {
        if (!sameRows)
            query_->Close();
        query_->SQL() = sql_;
        query_->params() = params_;
        query_->setFiltered(false);
        query_->setFilter(filter_);
        query_->setSort(sort_);
        query_->setFiltered(filtered_);
        if (wasActive_ && !sameRows) {
            query_->Open();
            query_->setRecNo(recNo);
        }
    } catch (...) {
        // What was restorable is restored; a dataset that cannot be read again stays closed
        // for its next user to open.
        query_->Close();
    }
}

}  // namespace db
