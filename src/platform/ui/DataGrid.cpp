/*
 * DataGrid shows a db::Query read-only through a QueryModel; columns are declared with addColumn,
 * and each column's field is claimed from the query. The selected row and the query's record
 * number, which counts from 1, follow each other both ways, and syncing_ stops the echo. A
 * column's width is the user's own if set, else one fitted to the first screen of rows, else the
 * declared one; placingColumns_ keeps widths set by the code from being taken as the user's.
 * Widths and a moved column order are kept in QSettings.
 */
#include "DataGrid.h"

#include "Form.h"
#include "GridRefresher.h"
#include "Handlers.h"
#include "MessageBox.h"
#include "NumberDisplay.h"
#include "Spreadsheet.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <db/Query.h>

namespace ui {

namespace {

// The pixel width of a button column's button, shared by the painter and by the click test in
// cellButtonRect.
constexpr int kCellButtonWidth = 18;
constexpr int kWidestColumnChars = 40;

// The cell's text with a small "…" button at its right edge, as a button column shows it.
class CellButtonDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Text is drawn in the cell minus the button's width. It is left out entirely when the cell is
    // no wider than the button or its text begins with the character 0x2026. The button is then
    // drawn with the widget's style, or with the application's style when there is no widget.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        int width = std::min(option.rect.width(), kCellButtonWidth);
        QStyleOptionViewItem text = option;
        text.rect.setRight(option.rect.right() - width);
        if (text.rect.width() > 0 && !index.data().toString().startsWith(QChar(0x2026)))
            QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton button;
        button.rect = QRect(option.rect.right() - width + 1, option.rect.top() + 1, width - 1,
                            option.rect.height() - 2);
        button.text = QStringLiteral("…");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    }
};

}  // namespace

// Whole rows are selected, one at a time, and cells cannot be edited in place.
DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), model_(new QueryModel(this)), refresher_(new GridRefresher(*this))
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

    spreadsheetAction_ = new QAction(QStringLiteral("Сохранить в Excel"), this);
    spreadsheetAction_->setObjectName(QStringLiteral("spreadsheetAction"));
    spreadsheetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // A window with two grids saves the one the user is in.
    spreadsheetAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(spreadsheetAction_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    on(spreadsheetAction_, &QAction::triggered, this, &DataGrid::saveAsSpreadsheet);
    defaultViewAction_ = new QAction(QStringLiteral("Вид по умолчанию"), this);
    defaultViewAction_->setObjectName(QStringLiteral("defaultViewAction"));
    addAction(defaultViewAction_);
    // A Form window gets the request; a grid outside a Form restores only itself.
    on(defaultViewAction_, &QAction::triggered, this, [this] {
        if (auto* form = qobject_cast<Form*>(window()))
            form->restoreDefaultView();
        else
            restoreDefaultView();
    });
    horizontalHeader()->setSectionsMovable(true);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { columnResizedByUser(column, width); });

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The section is a logical index, which is also the index into columns_, so moving columns
        // does not change the field reported.
        if (section < columns_.size())
            emit titleClicked(columns_[section].field);
    });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex&) { emit rowDoubleClicked(); });
    connect(this, &QTableView::clicked, this, &DataGrid::cellClicked);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // syncing_ stops this handler from running while syncFromQuery moves the
                // selection; the record number is the model row plus one.
                if (syncing_ || !current.isValid() || !model_->query())
                    return;
                syncing_ = true;
                guarded([&] { model_->query()->setRecNo(current.row() + 1); });
                syncing_ = false;
            });
    // The header lays its sections out anew: no width of the user's.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { placingColumns_ = true; });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // applyColumns ends the placing mode the reset started and gives back the remembered
        // widths; the selection then returns to the query's record.
        applyColumns();
        if (query())
            syncFromQuery(query()->RecNo());
    });
}

void DataGrid::setQuery(db::Query* query)
{
    // The old query stops reaching this grid and gets an empty field list from it.
    if (db::Query* old = model_->query()) {
        disconnect(old, nullptr, this, nullptr);
        old->requireFields(this, {});
    }
    model_->setQuery(query);
    refresher_->watch(query);
    if (query) {
        // A list shows its first screen at once and takes the rest as it comes.
        query->setReadInSlices(true);
        connect(query, &db::Query::currentChanged, this, &DataGrid::syncFromQuery);
        // After the model has taken the rows: the first screen is what the columns fit.
        connect(query, &db::Query::opened, this, &DataGrid::fitColumns);
        connect(query, &db::Query::readFailed, this,
                [](const QString& message) { showError(message); });
    }
    claimFields();
}

// A pure button column may have no field behind it; every other column shows one.
void DataGrid::claimFields()
{
    db::Query* bound = model_->query();
    if (!bound)
        return;
    QStringList fields;
    for (const GridColumn& c : columns_)
        if (c.kind != GridColumn::Button)
            fields << c.field;
    bound->requireFields(this, fields);
}

void DataGrid::cellClicked(const QModelIndex& index)
{
    if (!index.isValid() || index.column() >= columns_.size())
        return;
    const GridColumn& c = columns_[index.column()];
    // releasedAt_ is set in mouseReleaseEvent just before the base class emits clicked, so the
    // test uses where the mouse was released. A checkbox column reports a click anywhere in the
    // cell.
    if (c.kind == GridColumn::Button && cellButtonRect(index).contains(releasedAt_))
        emit cellButtonClicked(c.field);
    else if (c.kind == GridColumn::CheckBox)
        emit checkBoxClicked(c.field);
}

QRect DataGrid::cellButtonRect(const QModelIndex& index) const
{
    QRect cell = visualRect(index);
    int width = std::min(cell.width(), kCellButtonWidth);
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void DataGrid::mouseReleaseEvent(QMouseEvent* event)
{
    releasedAt_ = event->position().toPoint();
    QTableView::mouseReleaseEvent(event);
}

void DataGrid::addColumn(const QString& field, const QString& title, int width,
                         GridColumn::Kind kind)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.kind = kind;
    c.money = isMoneyColumn(field, title);
    columns_ << c;
    // The model takes the whole column list again on each added column.
    model_->setColumns(columns_);
    if (kind == GridColumn::Button)
        setItemDelegateForColumn(int(columns_.size()) - 1, new CellButtonDelegate(this));
    claimFields();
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
    // Hiding a column emits a resize, which must not be taken for a user's width.
    placingColumns_ = true;
    setColumnHidden(index, !visible);
    placingColumns_ = false;
}

void DataGrid::setColumnAlignment(const QString& field, Qt::Alignment alignment)
{
    int index = columnOf(field);
    if (index < 0)
        return;
    columns_[index].alignment = alignment;
    model_->setColumns(columns_);
    applyColumns();
}

void DataGrid::setColumnTitle(const QString& field, const QString& title)
{
    int index = columnOf(field);
    if (index < 0)
        return;
    columns_[index].title = title;
    model_->setColumnTitle(index, title);
}

void DataGrid::setRowColor(std::function<QColor(const RowView&)> color)
{
    model_->setRowColor(std::move(color));
    viewport()->update();
}

void DataGrid::setRowFontColor(std::function<QColor(const RowView&)> color)
{
    model_->setRowFontColor(std::move(color));
    viewport()->update();
}

void DataGrid::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
}

// Record numbers count from 1 and come back sorted: rows 4 and 1 selected give 2, 5. With nothing
// selected the current record stands in, and with no current record the list is empty.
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
    // Hidden columns are left out, and the order is the declared one, not where the user moved the
    // columns.
    for (const GridColumn& c : columns_)
        if (c.visible)
            titles << c.title;
    return titles;
}

void DataGrid::saveAsSpreadsheet()
{
    // The window's caption names the file, without what a file name cannot hold.
    QString name = window()->windowTitle();
    // Drops characters a file name cannot hold, and parentheses as well, so "Clients / City (all)"
    // becomes "Clients City all" after simplified.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|()]")), QString());
    name = name.simplified();
    if (name.isEmpty())
        name = QStringLiteral("Список");
    QString path = askSpreadsheetPath(this, QDir::home().filePath(name + QStringLiteral(".xlsx")));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    saveSpreadsheet(*this, path);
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
    placingColumns_ = true;
    for (int i = 0; i < columns_.size(); ++i) {
        const QString& field = columns_[i].field;
        // The user's width wins over the fitted one, which wins over the declared width: a column
        // declared at 80 and fitted to 120 shows 120 until the user drags it.
        setColumnWidth(i, userWidths_.value(field, fitted_.value(field, columns_[i].width)));
        setColumnHidden(i, !columns_[i].visible);
    }
    placingColumns_ = false;
}

// The limit is in pixels of the grid's current font, kWidestColumnChars of that letter wide.
int DataGrid::widthLimit() const
{
    // Measured on a letter of the lists' own alphabet: a font's average width of its Latin
    // letters may be far less.
    return fontMetrics().horizontalAdvance(QString(kWidestColumnChars, QChar(0x043E)));
}

int DataGrid::textWidth(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return itemDelegateForIndex(index)->sizeHint(option, index).width();
}

void DataGrid::fitColumns()
{
    // Measured with the style and fonts the grid is shown with, also before its first show.
    ensurePolished();
    horizontalHeader()->ensurePolished();
    // Only the first screen of rows is measured, so a long list costs no more to fit than a short
    // one.
    const int rows = std::min(model_->rowCount(), int(db::Query::kFirstScreenRows));
    for (int i = 0; i < columns_.size(); ++i) {
        const GridColumn& c = columns_[i];
        // Only Text columns are fitted; other kinds keep their declared width.
        if (c.kind != GridColumn::Text)
            continue;
        // The limit is never below the declared width, so a declared width is never cut.
        const int limit = std::max(c.width, widthLimit());
        int width = std::max(c.width, horizontalHeader()->sectionSizeHint(i));
        // The grid line takes a pixel of the column.
        const int line = showGrid() ? 1 : 0;
        // Stops as soon as the limit is reached: a column declared at 60, with a header hint of 80
        // and cells needing 120, gets 121 when the grid line is shown.
        for (int r = 0; r < rows && width < limit; ++r)
            width = std::max(width, textWidth(model_->index(r, i)) + line);
        fitted_[c.field] = std::min(width, limit);
    }
    applyColumns();
}

void DataGrid::columnResizedByUser(int column, int width)
{
    // Ignores changes made by the code and the zero width of a hidden column.
    if (placingColumns_ || column < 0 || column >= columns_.size() || width <= 0)
        return;
    userWidths_[columns_[column].field] = width;
}

void DataGrid::rememberView(QSettings& settings) const
{
    QVariantMap widths;
    // Only widths the user set are saved; fitted widths are measured anew.
    for (auto it = userWidths_.begin(); it != userWidths_.end(); ++it)
        widths[it.key()] = it.value();
    settings.setValue(QStringLiteral("widths"), widths);
    QStringList order;
    bool moved = false;
    for (int v = 0; v < columns_.size(); ++v) {
        // logicalIndex gives the column at visual place v; any difference from v means the user
        // moved a column.
        const int logical = horizontalHeader()->logicalIndex(v);
        order << columns_[logical].field;
        moved = moved || logical != v;
    }
    if (moved)
        settings.setValue(QStringLiteral("order"), order);
    else
        settings.remove(QStringLiteral("order"));
}

void DataGrid::recallView(const QSettings& settings)
{
    const QVariantMap widths = settings.value(QStringLiteral("widths")).toMap();
    // Widths for unknown fields, and widths of zero or less, are dropped.
    for (auto it = widths.begin(); it != widths.end(); ++it)
        if (columnOf(it.key()) >= 0 && it.value().toInt() > 0)
            userWidths_[it.key()] = it.value().toInt();
    // Fields the window no longer shows are passed over; those not named keep their place.
    const QStringList order = settings.value(QStringLiteral("order")).toStringList();
    int to = 0;
    for (const QString& field : order) {
        const int logical = columnOf(field);
        if (logical < 0)
            continue;
        // Each named field takes the next visual place in turn: for columns a, b, c and the order
        // b, a, column b goes first, a second, and c stays third.
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(logical), to++);
    }
    applyColumns();
}

void DataGrid::restoreDefaultView()
{
    userWidths_.clear();
    // Putting each logical column at its own visual place undoes any move; fitted widths stay.
    for (int i = 0; i < columns_.size(); ++i)
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(i), i);
    applyColumns();
}

// A style chosen since the list opened measures anew.
void DataGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // Refits only when the query is open, since there are no rows to measure before that.
    if (query() && query()->Active())
        fitColumns();
}

bool DataGrid::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QRect cell = visualRect(index);
    // The full text shows only when it is wider than the cell, and the tip hides once the cursor
    // leaves the cell's rectangle.
    if (index.isValid() && textWidth(index) > cell.width())
        QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), cell);
    else
        QToolTip::hideText();
    return true;
}

void DataGrid::syncFromQuery(int recNo)
{
    if (syncing_)
        return;
    // syncing_ keeps the currentRowChanged handler from writing the row back to the query.
    syncing_ = true;
    // recNo counts from 1, so it maps to model row recNo - 1; a value of 0 or less clears the
    // selection.
    if (recNo > 0) {
        QModelIndex index = model_->index(recNo - 1, 0);
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter and Return leave the grid and go to the window; other keys work as in any table view.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();  // let the window's default button have it
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace ui
