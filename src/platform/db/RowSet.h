#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace db {

enum class FieldType { Integer, Number, Text, Date, DateTime, Boolean };

// One result column stored compactly: one vector of values, text as one UTF-16 buffer.
class Column {
public:
    Column(QString name, FieldType type, int size);

    const QString& name() const { return name_; }
    FieldType type() const { return type_; }
    int size() const { return size_; }

    bool isNull(uint32_t row) const { return hasNulls_ && nulls_[row]; }
    qint64 integer(uint32_t row) const;
    double number(uint32_t row) const;
    QStringView text(uint32_t row) const;
    QDate date(uint32_t row) const;
    QDateTime dateTime(uint32_t row) const;

    // The value as the client shows it: numbers with a decimal comma, dates dd.MM.yyyy,
    // booleans "1"/"0", null as empty text.
    QString display(uint32_t row) const;
    QVariant variant(uint32_t row) const;

    void setWideInteger(bool wide) { wide_ = wide; }
    void reserve(size_t rows);
    void reserveText(size_t chars) { chars_.reserve(chars); }
    size_t textLength() const { return chars_.size(); }
    void finish();  // gives back what growth over-allocated
    void appendNull();
    void appendInteger(qint64 value);
    void appendNumber(double value);
    void appendText(const char16_t* text, size_t length);
    void appendDate(QDate value);
    void appendDateTime(const QDateTime& value);

    size_t memoryBytes() const;

private:
    void markNull(bool null);

    QString name_;
    FieldType type_;
    int size_;
    uint32_t rows_ = 0;
    std::vector<int32_t> small_;  // Date as Julian day, 32-bit Integer, Boolean
    std::vector<int64_t> large_;  // 64-bit Integer, DateTime as ms since the epoch
    std::vector<double> numbers_;
    std::vector<char16_t> chars_;
    std::vector<uint32_t> ends_;  // end offset of each text value in chars_
    std::vector<bool> nulls_;     // kept only once a null has been seen
    bool hasNulls_ = false;
    bool wide_ = false;  // Integer stored in large_
};

// The rows of one result, column by column.
class RowSet {
public:
    int columnCount() const { return int(columns_.size()); }
    uint32_t rowCount() const { return rows_; }
    const Column& column(int index) const { return columns_[size_t(index)]; }
    Column& column(int index) { return columns_[size_t(index)]; }
    int indexOf(const QString& name) const;  // -1 when absent
    void addColumn(Column column) { columns_.push_back(std::move(column)); }
    void setRowCount(uint32_t rows) { rows_ = rows; }
    size_t memoryBytes() const;

private:
    std::vector<Column> columns_;
    uint32_t rows_ = 0;
};

}  // namespace db
