/*
 * Holds a query result column by column. Each Column keeps its values in one vector chosen by its
 * type, keeps text in one UTF-16 buffer with an end offset per row, and keeps null flags only
 * after the first null. Rows are filled in order with one append per row per column, finish trims
 * spare capacity, and the readers convert between types on demand. RowSet owns the columns and a
 * row count that its filler sets.
 */
#include "RowSet.h"

#include "SqlText.h"

namespace db {

Column::Column(QString name, FieldType type, int size)
    : name_(std::move(name)), type_(type), size_(size)
{
    if (type_ == FieldType::Text)
        ends_.reserve(16);
}

qint64 Column::integer(uint32_t row) const
{
    if (isNull(row))
        return 0;
    switch (type_) {
    case FieldType::Integer:
        // wide_ must be set before the first append, because it picks the vector that both the
        // appends and the reads use.
        return wide_ ? large_[row] : small_[row];
    case FieldType::Boolean:
        return small_[row];
    case FieldType::Number:
        // Adds or subtracts 0.5 and then truncates: 2.5 gives 3, -2.5 gives -3 and 2.4 gives 2.
        return qint64(numbers_[row] < 0 ? numbers_[row] - 0.5 : numbers_[row] + 0.5);
    case FieldType::Text:
        return text(row).toLongLong();
    case FieldType::Date:
    case FieldType::DateTime:
        return 0;
    }
    return 0;
}

// Text goes through parseNumber, so "3,25" reads as 3.25 and unreadable text reads as 0; Integer,
// Boolean, Date and DateTime go through integer().
double Column::number(uint32_t row) const
{
    if (isNull(row))
        return 0;
    switch (type_) {
    case FieldType::Number:
        return numbers_[row];
    case FieldType::Text: {
        double value = 0;
        return parseNumber(text(row).toString(), &value) ? value : 0;
    }
    default:
        return double(integer(row));
    }
}

QStringView Column::text(uint32_t row) const
{
    if (type_ != FieldType::Text || isNull(row))
        return {};
    // Each value spans from the previous row's end offset to its own: for "ab", a null and "xyz",
    // ends_ is 2, 2, 5, so row 2 covers characters 2 to 5.
    uint32_t begin = row == 0 ? 0 : ends_[row - 1];
    return QStringView(chars_.data() + begin, qsizetype(ends_[row] - begin));
}

QDate Column::date(uint32_t row) const
{
    if (isNull(row))
        return {};
    if (type_ == FieldType::Date)
        return QDate::fromJulianDay(small_[row]);
    if (type_ == FieldType::DateTime)
        return dateTime(row).date();
    if (type_ == FieldType::Text)
        return QDate::fromString(text(row).toString(), QStringLiteral("dd.MM.yyyy"));
    return {};
}

QDateTime Column::dateTime(uint32_t row) const
{
    if (isNull(row))
        return {};
    if (type_ == FieldType::DateTime)
        return QDateTime::fromMSecsSinceEpoch(large_[row], Qt::UTC);
    if (type_ == FieldType::Date)
        return QDateTime(date(row), QTime(0, 0), Qt::UTC);
    return {};
}

QString Column::display(uint32_t row) const
{
    if (isNull(row))
        return {};
    switch (type_) {
    case FieldType::Integer:
    case FieldType::Boolean:
        return QString::number(integer(row));
    case FieldType::Number:
        return numberText(numbers_[row]);
    case FieldType::Text:
        return text(row).toString();
    case FieldType::Date:
        return date(row).toString(QStringLiteral("dd.MM.yyyy"));
    case FieldType::DateTime: {
        QDateTime moment = dateTime(row);
        if (moment.time() == QTime(0, 0))
            return moment.toString(QStringLiteral("dd.MM.yyyy"));
        return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    }
    return {};
}

QVariant Column::variant(uint32_t row) const
{
    if (isNull(row))
        return {};
    switch (type_) {
    case FieldType::Integer:
    case FieldType::Boolean:
        return integer(row);
    case FieldType::Number:
        return numbers_[row];
    case FieldType::Text:
        return text(row).toString();
    case FieldType::Date:
        return date(row);
    case FieldType::DateTime:
        return dateTime(row);
    }
    return {};
}

void Column::reserve(size_t rows)
{
    switch (type_) {
    case FieldType::Integer:
        wide_ ? large_.reserve(rows) : small_.reserve(rows);
        break;
    case FieldType::Boolean:
    case FieldType::Date:
        small_.reserve(rows);
        break;
    case FieldType::DateTime:
        large_.reserve(rows);
        break;
    case FieldType::Number:
        numbers_.reserve(rows);
        break;
    case FieldType::Text:
        ends_.reserve(rows);
        break;
    }
}

// nulls_ is created only by the first null and is then back-filled with false for every earlier
// row, so its index stays the row: after three values, a null makes it false, false, false, true.
// Every append calls this exactly once, and that call is what advances rows_.
void Column::markNull(bool null)
{
    if (null && !hasNulls_) {
        nulls_.assign(rows_, false);
        hasNulls_ = true;
    }
    if (hasNulls_)
        nulls_.push_back(null);
    ++rows_;
}

// A placeholder keeps every vector at one entry per row; for Text the end offset repeats the
// previous one, which gives an empty span.
void Column::appendNull()
{
    switch (type_) {
    case FieldType::Integer:
        wide_ ? large_.push_back(0) : small_.push_back(0);
        break;
    case FieldType::Boolean:
    case FieldType::Date:
        small_.push_back(0);
        break;
    case FieldType::DateTime:
        large_.push_back(0);
        break;
    case FieldType::Number:
        numbers_.push_back(0);
        break;
    case FieldType::Text:
        ends_.push_back(uint32_t(chars_.size()));
        break;
    }
    markNull(true);
}

void Column::appendInteger(qint64 value)
{
    wide_ ? large_.push_back(value) : small_.push_back(int32_t(value));
    markNull(false);
}

void Column::appendNumber(double value)
{
    numbers_.push_back(value);
    markNull(false);
}

void Column::appendText(const char16_t* text, size_t length)
{
    chars_.insert(chars_.end(), text, text + length);
    ends_.push_back(uint32_t(chars_.size()));
    markNull(false);
}

void Column::appendDate(QDate value)
{
    small_.push_back(int32_t(value.toJulianDay()));
    markNull(false);
}

void Column::appendDateTime(const QDateTime& value)
{
    large_.push_back(value.toMSecsSinceEpoch());
    markNull(false);
}

// Spare text capacity is given back only when it exceeds one eighth of the used length: with 1000
// characters used, a capacity of 1100 is kept and a capacity of 1200 is shrunk. Every other vector
// is always trimmed.
void Column::finish()
{
    // A text reserve from an estimate is kept when close: shrinking copies all of it.
    if (chars_.capacity() - chars_.size() > chars_.size() / 8)
        chars_.shrink_to_fit();
    ends_.shrink_to_fit();
    small_.shrink_to_fit();
    large_.shrink_to_fit();
    numbers_.shrink_to_fit();
    nulls_.shrink_to_fit();
}

// Counts capacities rather than sizes, so it reflects what is allocated; null flags count as one
// bit each.
size_t Column::memoryBytes() const
{
    return small_.capacity() * sizeof(int32_t) + large_.capacity() * sizeof(int64_t)
        + numbers_.capacity() * sizeof(double) + chars_.capacity() * sizeof(char16_t)
        + ends_.capacity() * sizeof(uint32_t) + nulls_.capacity() / 8;
}

// Names are compared without case; when names repeat, the first column wins.
int RowSet::indexOf(const QString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

size_t RowSet::memoryBytes() const
{
    size_t total = 0;
    for (const Column& c : columns_)
        total += c.memoryBytes();
    return total;
}

}  // namespace db
