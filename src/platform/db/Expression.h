#pragma once

#include "RowSet.h"

#include <QString>
#include <memory>
#include <vector>

namespace db {

// A client-side filter such as "marka like '%10%'", "cnt_done>0 and id_person=5".
// Text matches ignore case. A malformed expression throws db::Error.
class RowFilter {
public:
    class Node;
    RowFilter(const QString& expression, const RowSet& rows);
    ~RowFilter();
    RowFilter(RowFilter&&) noexcept;

    bool matches(uint32_t row) const;

private:
    std::unique_ptr<Node> root_;
};

// A client-side order such as "d_date DESC, s_person_caption ASC"; nulls first ascending.
class RowOrder {
public:
    RowOrder(const QString& expression, const RowSet& rows);
    void sort(std::vector<uint32_t>& rows) const;
    // The same order for the server, over the columns of `relation`: text case-folded and
    // compared by code, nulls first. The server's folding may differ from the client's in
    // rare letters, so the client sorts again once it has all rows.
    QString serverOrder(const QString& relation) const;

private:
    struct Key {
        const Column* column;
        bool descending;
    };
    std::vector<Key> keys_;
};

}  // namespace db
