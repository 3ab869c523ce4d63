/*
 * Keeps a grid's list up to date with changes made on the server: the grid's query reports
 * serverChanged, and a single-shot timer schedules a reread. The reread waits while the grid is
 * hidden, and while its window is behind another modal window or the connection is inside a
 * transaction. Reads are spaced at least kGapMs apart. The reread keeps the rows on screen, the
 * marked rows and the scroll position.
 */
#include "GridRefresher.h"

#include "DataGrid.h"
#include "Form.h"
#include "Handlers.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <db/Query.h>

namespace ui {

namespace {
// How often a list waiting for its window to come to the front looks again.
constexpr int kWaitForFrontMs = 200;
}  // namespace

// Owned by the grid as its QObject child; it also watches the grid's show events.
GridRefresher::GridRefresher(DataGrid& grid) : QObject(&grid), grid_(grid), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    // A coarse timer may fire up to 5% early, inside the second between two reads.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &GridRefresher::due);
    grid_.installEventFilter(this);
}

void GridRefresher::watch(db::Query* query)
{
    // Only the previous query's serverChanged link is cut, so one refresher never follows two
    // queries.
    disconnect(changed_);
    query_ = query;
    if (!query)
        return;
    changed_ = connect(query, &db::Query::serverChanged, this, &GridRefresher::schedule);
    // A change reported before watch() began is still picked up.
    if (query->changedOnServer())
        schedule();
}

bool GridRefresher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &grid_ && event->type() == QEvent::Show && query_ && query_->changedOnServer())
        schedule();
    return QObject::eventFilter(watched, event);
}

void GridRefresher::schedule()
{
    if (timer_->isActive())
        return;
    // The next read comes kGapMs after the last one: a read 300 ms ago waits kGapMs − 300 ms. No
    // read yet, or one long past, means at once.
    qint64 wait = lastRead_.isValid() ? kGapMs - lastRead_.elapsed() : 0;
    timer_->start(int(std::clamp<qint64>(wait, 0, kGapMs)));
}

void GridRefresher::due()
{
    if (!query_ || !query_->Active() || !query_->changedOnServer())
        return;
    // Nothing is rescheduled here: eventFilter schedules again when the grid is shown.
    if (!grid_.isVisible())
        return;  // the show event brings it back
    if (!inFront()) {
        // Checks again every kWaitForFrontMs until the window is in front.
        timer_->start(kWaitForFrontMs);
        return;
    }
    reread();
}

// Not beneath another window, not inside a handler's message box or an action.
bool GridRefresher::inFront() const
{
    QWidget* window = grid_.window();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window)
        return false;
    Form* front = Form::frontmost();
    if (front && front != window)
        return false;
    // A query without a connection counts as in front once both window checks pass.
    return !query_->connection() || !query_->connection()->inTransaction();
}

void GridRefresher::reread()
{
    db::Query& query = *query_;
    const int top = grid_.verticalScrollBar()->value();
    const int left = grid_.horizontalScrollBar()->value();
    const int bottomRow = grid_.rowAt(grid_.viewport()->height() - 1);
    // Rows down to the one at the viewport's bottom edge: a bottom row of 24 rereads 25. With no
    // row there, the scroll top plus the visible count is used.
    const int shownRows = bottomRow >= 0 ? bottomRow + 1 : top + grid_.visibleRowCount();
    // Marked rows are known again by their ids.
    auto idAt = [&query](int row) {
        int id = query.fieldIndex(QStringLiteral("id"));
        // Rows here count from 0, so a RecNo is passed minus one.
        return id < 0 ? QString() : query.rows().column(id).display(query.rowAt(row));
    };
    QSet<QString> marked;
    const QVector<int> selected = grid_.selectedRecNos();
    // Only multi-row marks are saved, and only where the query has an id field.
    if (selected.size() > 1 && query.hasField(QStringLiteral("id")))
        for (int recNo : selected)
            marked.insert(idAt(recNo - 1));
    // Timed from the start of the read, so schedule() spaces the next read from this one.
    lastRead_.restart();
    guarded([&] { query.reread(shownRows); });
    if (!query.Active())
        return;
    if (!marked.isEmpty()) {
        QItemSelection selection;
        const int lastColumn = grid_.model()->columnCount() - 1;
        for (int row = 0; row < query.loadedCount(); ++row)
            if (marked.contains(idAt(row)))
                selection.select(grid_.model()->index(row, 0),
                                 grid_.model()->index(row, lastColumn));
        grid_.selectionModel()->select(selection, QItemSelectionModel::Select);
    }
    // Lays out the new rows first, so the scroll bars have their ranges back before their values
    // are restored.
    grid_.doItemsLayout();
    grid_.verticalScrollBar()->setValue(top);
    grid_.horizontalScrollBar()->setValue(left);
}

}  // namespace ui
