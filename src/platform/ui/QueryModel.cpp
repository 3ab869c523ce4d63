/*
 * Presents the loaded rows of a db::Query to Qt views as a flat table whose columns are described
 * by GridColumn entries. setQuery connects the query's open, close, reorder and destroy signals to
 * reset. reset rebuilds fieldIndexes_, holding one field index per grid column, or -1 when the
 * query is inactive or lacks the field. Appended rows reach the view as row insertions rather than
 * a reset. data maps each view row through rowAt to a stored row and reads the cell by the cached
 * index. The optional colour callbacks get a RowView over that same stored row.
 */
#include "QueryModel.h"

#include "NumberDisplay.h"

#include <db/Query.h>

namespace ui {

namespace {
const db::Column* columnOf(const db::Query& query, const QString& field)
{
    // A negative index means the query has no such field: RowView then gives empty text, 0 for
    // numbers and reports the field as null.
    int index = query.fieldIndex(field);
    return index < 0 ? nullptr : &query.rows().column(index);
}
bool isNumeric(db::FieldType type)
{
    return type == db::FieldType::Integer || type == db::FieldType::Number;
}
}  // namespace

QString RowView::text(const QString& field) const
{
    const db::Column* c = columnOf(query_, field);
    return c ? c->display(row_) : QString();
}

qint64 RowView::integer(const QString& field) const
{
    const db::Column* c = columnOf(query_, field);
    return c ? c->integer(row_) : 0;
}

double RowView::number(const QString& field) const
{
    const db::Column* c = columnOf(query_, field);
    return c ? c->number(row_) : 0;
}

bool RowView::isNull(const QString& field) const
{
    const db::Column* c = columnOf(query_, field);
    return !c || c->isNull(row_);
}

// The lowest byte is red, the next green, the third blue: 0x0000FF gives QColor(255, 0, 0) and
// 0xFF0000 gives pure blue. Bits above the third byte are ignored.
QColor bgrColor(int value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryModel::setQuery(db::Query* query)
{
    // Connections to a previous query are dropped first, so its signals can no longer reset this
    // model.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    query_ = query;
    if (query_) {
        // rowsAboutToBeAppended and rowsAppended bracket each append with beginInsertRows and
        // endInsertRows, so a list that is still reading grows without a full reset.
        connections_ << connect(query_, &db::Query::opened, this, &QueryModel::reset)
                     << connect(query_, &db::Query::closed, this, &QueryModel::reset)
                     << connect(query_, &db::Query::rowsReordered, this, &QueryModel::reset)
                     << connect(query_, &db::Query::rowsAboutToBeAppended, this,
                                [this](int first, int last) { beginInsertRows({}, first, last); })
                     << connect(query_, &db::Query::rowsAppended, this, &QueryModel::endInsertRows)
                     << connect(query_, &QObject::destroyed, this, [this] {
                            // Cleared before reset so neither reset nor rowCount touches the
                            // destroyed query.
                            query_ = nullptr;
                            reset();
                        });
    }
    // Also runs for a null query, leaving zero rows and every field index at -1.
    reset();
}

void QueryModel::setColumns(const QVector<GridColumn>& columns)
{
    columns_ = columns;
    reset();
}

void QueryModel::setColumnTitle(int column, const QString& title)
{
    // column must be a valid index into columns_; it is not checked.
    columns_[column].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void QueryModel::reset()
{
    beginResetModel();
    // Field indexes are resolved once per reset rather than per cell, so they must be rebuilt
    // whenever the columns or the query's open state change; setColumns resets for that reason.
    fieldIndexes_.clear();
    for (const GridColumn& c : columns_)
        fieldIndexes_ << (query_ && query_->Active() ? query_->fieldIndex(c.field) : -1);
    endResetModel();
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    // The rows read so far: a list still reading grows as its rows come.
    return parent.isValid() || !query_ ? 0 : query_->loadedCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!query_ || !index.isValid() || index.row() >= query_->loadedCount())
        return {};
    const GridColumn& gc = columns_[index.column()];
    int field = fieldIndexes_.value(index.column(), -1);
    // Grid line positions go through rowAt to storage rows, so the query's current order and
    // filter decide which stored row each line shows.
    uint32_t row = query_->rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // Unbound and checkbox columns show no text; an unbound Button column shows an ellipsis as
        // its caption.
        if (field < 0 || gc.kind == GridColumn::CheckBox)
            return gc.kind == GridColumn::Button && field < 0 ? QStringLiteral("…") : QVariant();
        // Money formatting applies only to non-null numeric values; nulls and other types fall
        // through to the column's own display text.
        if (gc.money && isNumeric(query_->rows().column(field).type())
            && !query_->rows().column(field).isNull(row))
            return moneyText(query_->rows().column(field).number(row));
        return query_->rows().column(field).display(row);
    case Qt::CheckStateRole:
        if (gc.kind != GridColumn::CheckBox || field < 0)
            return {};
        // Any nonzero integer counts as checked.
        return query_->rows().column(field).integer(row) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        if (rowColor_) {
            // The callback receives the storage row, not the view row; an invalid colour leaves
            // the view's default.
            QColor color = rowColor_(RowView(*query_, row));
            if (color.isValid())
                return color;
        }
        return {};
    case Qt::ForegroundRole:
        if (rowFontColor_) {
            QColor color = rowFontColor_(RowView(*query_, row));
            if (color.isValid())
                return color;
        }
        return {};
    case Qt::TextAlignmentRole:
        // An explicit alignment wins; otherwise numeric fields go right, and everything else,
        // including unbound columns, goes left.
        if (gc.alignment)
            return int(gc.alignment);
        return int(field >= 0 && isNumeric(query_->rows().column(field).type())
                       ? Qt::AlignRight | Qt::AlignVCenter
                       : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns_.size())
        return columns_[section].title;
    return {};
}

}  // namespace ui
