#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QVector>
#include <functional>

namespace db {
class Query;
}

namespace ui {

// Read access to one loaded row, for per-row colouring.
class RowView {
public:
    RowView(const db::Query& query, uint32_t row) : query_(query), row_(row) {}
    QString text(const QString& field) const;
    qint64 integer(const QString& field) const;
    double number(const QString& field) const;
    bool isNull(const QString& field) const;

private:
    const db::Query& query_;
    uint32_t row_;
};

struct GridColumn {
    enum Kind { Text, CheckBox, Button };
    QString field;
    QString title;
    int width = 100;
    Kind kind = Text;
    bool visible = true;
    // Sums and prices read "1 234,50"; other numbers as they are.
    bool money = false;
    // None: numbers to the right, everything else to the left.
    Qt::Alignment alignment = {};
};

// A colour given as the program's BGR integer (15658751 is light red).
QColor bgrColor(int value);

// Presents the visible rows of a query; rows are read on demand from the query's storage.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);

    void setQuery(db::Query* query);
    db::Query* query() const { return query_; }
    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& columns() const { return columns_; }
    void setColumnTitle(int column, const QString& title);
    void setRowColor(std::function<QColor(const RowView&)> color) { rowColor_ = std::move(color); }
    void setRowFontColor(std::function<QColor(const RowView&)> color)
    {
        rowFontColor_ = std::move(color);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void reset();

    db::Query* query_ = nullptr;
    QVector<GridColumn> columns_;
    QVector<int> fieldIndexes_;
    std::function<QColor(const RowView&)> rowColor_;
    std::function<QColor(const RowView&)> rowFontColor_;
    QVector<QMetaObject::Connection> connections_;
};

}  // namespace ui
