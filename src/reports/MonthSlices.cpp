#include "MonthSlices.h"

#include <QLocale>
#include <cmath>
#include <db/Query.h>
#include <db/SqlText.h>

bool worthSlicing(const QDate& from, const QDate& to)
{
    return to >= from.addMonths(1);
}

std::vector<Slice> monthSlices(const QDate& from, const QDate& to)
{
    std::vector<Slice> slices;
    for (QDate start = from; start <= to;) {
        const QDate monthEnd(start.year(), start.month(), start.daysInMonth());
        slices.push_back({start, std::min(monthEnd, to)});
        start = monthEnd.addDays(1);
    }
    return slices;
}

namespace {

int decimals(double value)
{
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size() - point - 1);
}

QString sqlType(db::FieldType type)
{
    switch (type) {
    case db::FieldType::Integer:
        return QStringLiteral("bigint");
    case db::FieldType::Number:
        return QStringLiteral("numeric");
    case db::FieldType::Date:
        return QStringLiteral("date");
    case db::FieldType::DateTime:
        return QStringLiteral("timestamp");
    case db::FieldType::Boolean:
        return QStringLiteral("boolean");
    case db::FieldType::Text:
        break;
    }
    return QStringLiteral("text");
}

QString name(const QString& column)
{
    return QLatin1Char('"') + column + QLatin1Char('"');
}

} // namespace

void ExactSum::add(double value)
{
    total_ += value;
    scale_ = std::max(scale_, decimals(value));
    seen_ = true;
}

double ExactSum::value() const
{
    const double unit = std::pow(10.0, scale_);
    return std::round(total_ * unit) / unit;
}

QString ExactSum::literal() const
{
    return seen_ ? QString::number(value(), 'f', scale_) : QStringLiteral("NULL");
}

SlicedSums::SlicedSums(QStringList summed, QStringList least)
    : summedNames_(std::move(summed)), leastNames_(std::move(least))
{
}

void SlicedSums::learnColumns(const db::Query& slice)
{
    for (const QString& field : slice.fieldNames()) {
        const Role role = summedNames_.contains(field) ? Role::Summed
                          : leastNames_.contains(field) ? Role::Least
                                                        : Role::Key;
        columns_.push_back({field, sqlType(slice.rows().column(slice.fieldIndex(field)).type()),
                            role});
    }
}

void SlicedSums::add(const db::Query& slice)
{
    if (columns_.empty())
        learnColumns(slice);
    const db::RowSet& rows = slice.rows();
    for (uint32_t row = 0; row < rows.rowCount(); ++row) {
        QString key;
        for (size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].role == Role::Key) {
                const db::Column& column = rows.column(int(c));
                key += column.isNull(row) ? QStringLiteral("\x01") : column.display(row);
                key += QLatin1Char('\x1f');
            }
        auto found = index_.find(key);
        if (found == index_.end()) {
            Group group;
            for (size_t c = 0; c < columns_.size(); ++c)
                if (columns_[c].role == Role::Key)
                    group.keys << db::literal(rows.column(int(c)).variant(row));
            group.sums.resize(size_t(summedNames_.size()));
            group.least.resize(size_t(leastNames_.size()));
            groups_.push_back(std::move(group));
            found = index_.insert(key, int(groups_.size() - 1));
        }
        Group& group = groups_[size_t(*found)];
        size_t summed = 0, least = 0;
        for (size_t c = 0; c < columns_.size(); ++c) {
            const db::Column& column = rows.column(int(c));
            if (columns_[c].role == Role::Summed) {
                if (!column.isNull(row))
                    group.sums[summed].add(column.number(row));
                ++summed;
            } else if (columns_[c].role == Role::Least) {
                std::optional<double>& kept = group.least[least++];
                if (!column.isNull(row) && (!kept || column.number(row) < *kept))
                    kept = column.number(row);
            }
        }
    }
}

QString SlicedSums::sql(const QString& orderBy) const
{
    QStringList select, names, values;
    for (const Column& column : columns_) {
        select << QStringLiteral("v.%1::%2 as %1").arg(name(column.name), column.type);
        names << name(column.name);
    }
    for (const Group& group : groups_) {
        QStringList row;
        int key = 0;
        size_t summed = 0, least = 0;
        for (const Column& column : columns_) {
            switch (column.role) {
            case Role::Key:
                row << group.keys.at(key++);
                break;
            case Role::Summed:
                row << group.sums[summed++].literal();
                break;
            case Role::Least: {
                const std::optional<double>& kept = group.least[least++];
                row << (kept ? db::literal(*kept) : QStringLiteral("NULL"));
                break;
            }
            }
        }
        values << QLatin1Char('(') + row.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // No group at all is still a result with these columns.
    const bool none = values.isEmpty();
    if (none) {
        QStringList nulls;
        for (size_t c = 0; c < columns_.size(); ++c)
            nulls << QStringLiteral("NULL");
        values << QLatin1Char('(') + nulls.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("select %1 from (values %2) as v(%3)%4 order by %5")
            .arg(select.join(QStringLiteral(", ")), values.join(QStringLiteral(",\n")),
                 names.join(QStringLiteral(", ")),
                 none ? QStringLiteral(" where false") : QString(), orderBy);
}
