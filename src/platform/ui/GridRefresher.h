#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QTimer;

namespace db {
class Query;
}

namespace ui {

class DataGrid;

// Re-reads the list a grid shows when another workstation changed a table it reads
// (db::Query::serverChanged): at most once a second, only while the grid is shown and its
// window is the one the user works in (not beneath an editor or a message it opened, so that
// nothing the user has open is moved under them), and keeping the current row, the marked
// rows, the sort, the filter and the scroll position. A list changed while hidden is read
// when shown.
class GridRefresher : public QObject {
    Q_OBJECT
public:
    explicit GridRefresher(DataGrid& grid);

    void watch(db::Query* query);

    // The least time between two re-reads of one list.
    static constexpr int kGapMs = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    void due();
    bool inFront() const;
    void reread();

    DataGrid& grid_;
    QPointer<db::Query> query_;
    QMetaObject::Connection changed_;
    QTimer* timer_;
    QElapsedTimer lastRead_;
};

}  // namespace ui
