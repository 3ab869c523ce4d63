#pragma once

#include "Parameters.h"

#include <QMetaObject>
#include <QStringList>

namespace db {

class Query;

// Lends a shared dataset to a window for the time it is shown: opens it, and on leaving,
// however the window ends (also by an exception), gives it back as it was: its text,
// parameters, filter, sort, and open or closed.
class QueryScope {
public:
    explicit QueryScope(Query* query);
    ~QueryScope();
    QueryScope(const QueryScope&) = delete;
    QueryScope& operator=(const QueryScope&) = delete;

    Query* operator->() const { return query_; }
    Query* get() const { return query_; }

private:
    Query* query_;
    QStringList sql_;
    Parameters params_;
    QString filter_;
    bool filtered_;
    QString sort_;
    bool wasActive_;
    bool reread_ = false;
    QMetaObject::Connection watch_;
};

}  // namespace db
