#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Query;
}

// A long period is summed a calendar month at a time, so that the user sees it advance and
// can stop it; a period of a month or less is one statement as before.
struct Slice {
    QDate from;
    QDate to;
};
bool worthSlicing(const QDate& from, const QDate& to);
std::vector<Slice> monthSlices(const QDate& from, const QDate& to);

// A sum of decimals kept exact to the most decimals any term had, so that months added in
// the client show what one statement over the whole period shows (0.1 + 0.2 is 0.3).
class ExactSum {
public:
    void add(double value);
    bool isNull() const { return !seen_; }
    double value() const;
    QString literal() const;   // SQL text: NULL when nothing was added

private:
    double total_ = 0;
    int scale_ = 0;
    bool seen_ = false;
};

// The rows of one grouped statement run over several slices, added up by group. Columns
// named in `summed` are added, those in `least` keep their least value (an order), every
// other column is part of the group's key.
class SlicedSums {
public:
    SlicedSums(QStringList summed, QStringList least = {});

    void add(const db::Query& slice);
    // The groups as a statement of literal rows in the columns and types of the slices,
    // sorted by `orderBy` (output column names), so a grid shows them as the one statement.
    QString sql(const QString& orderBy) const;

private:
    struct Group {
        QStringList keys;                 // SQL literals
        std::vector<ExactSum> sums;
        std::vector<std::optional<double>> least;
    };
    enum class Role { Key, Summed, Least };
    struct Column {
        QString name;
        QString type;
        Role role;
    };
    void learnColumns(const db::Query& slice);

    QStringList summedNames_;
    QStringList leastNames_;
    std::vector<Column> columns_;
    std::vector<Group> groups_;
    QHash<QString, int> index_;
};
