#include "DataGrid.h"

#include "Handlers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <db/Query.h>

namespace ui {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new QueryModel(this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < columns_.size())
            emit titleClicked(columns_[section].field);
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        emit rowDoubleClicked();
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid() || index.column() >= columns_.size())
            return;
        const GridColumn& c = columns_[index.column()];
        if (c.kind == GridColumn::Button)
            emit cellButtonClicked(c.field);
        else if (c.kind == GridColumn::CheckBox)
            emit checkBoxClicked(c.field);
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (syncing_ || !current.isValid() || !model_->query())
                    return;
                syncing_ = true;
                guarded([&] { model_->query()->setRecNo(current.row() + 1); });
                syncing_ = false;
            });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        if (query())
            syncFromQuery(query()->RecNo());
    });
}

void DataGrid::setQuery(db::Query* query)
{
    if (db::Query* old = model_->query())
        disconnect(old, nullptr, this, nullptr);
    model_->setQuery(query);
    if (query)
        connect(query, &db::Query::currentChanged, this, &DataGrid::syncFromQuery);
}

void DataGrid::addColumn(const QString& field, const QString& title, int width,
                         GridColumn::Kind kind)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.kind = kind;
    columns_ << c;
    model_->setColumns(columns_);
}

void DataGrid::addColumns(std::initializer_list<TextColumn> columns)
{
    for (const TextColumn& c : columns)
        addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width);
}

void DataGrid::setColumnVisible(const QString& field, bool visible)
{
    int index = columnOf(field);
    if (index < 0)
        return;
    columns_[index].visible = visible;
    setColumnHidden(index, !visible);
}

void DataGrid::setRowColor(std::function<QColor(const RowView&)> color)
{
    model_->setRowColor(std::move(color));
    viewport()->update();
}

void DataGrid::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
}

QVector<int> DataGrid::selectedRecNos() const
{
    QVector<int> recNos;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        recNos << index.row() + 1;
    std::sort(recNos.begin(), recNos.end());
    if (recNos.isEmpty() && query() && query()->RecNo() > 0)
        recNos << query()->RecNo();
    return recNos;
}

int DataGrid::visibleRowCount() const
{
    return model_->rowCount();
}

QString DataGrid::cellText(int row, const QString& field) const
{
    int column = columnOf(field);
    if (column < 0)
        return {};
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

QStringList DataGrid::columnTitles() const
{
    QStringList titles;
    for (const GridColumn& c : columns_)
        if (c.visible)
            titles << c.title;
    return titles;
}

int DataGrid::columnOf(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataGrid::applyColumns()
{
    for (int i = 0; i < columns_.size(); ++i) {
        setColumnWidth(i, columns_[i].width);
        setColumnHidden(i, !columns_[i].visible);
    }
}

void DataGrid::syncFromQuery(int recNo)
{
    if (syncing_)
        return;
    syncing_ = true;
    if (recNo > 0) {
        QModelIndex index = model_->index(recNo - 1, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                     | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore(); // let the window's default button have it
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace ui
