#pragma once

#include "Connection.h"
#include "Parameters.h"
#include "RowSet.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Cursor;
class Query;

// A field of the query's current row.
class Field {
public:
    Field(const Query* query, int column) : query_(query), column_(column) {}

    QString name() const;
    bool isNull() const;
    QString asString() const;
    qint64 asInteger() const;
    int asInt() const { return int(asInteger()); }
    double asFloat() const;
    bool asBoolean() const { return asInteger() != 0; }
    QDate asDate() const;
    QDateTime asDateTime() const;
    QVariant value() const;
    // The value as an SQL literal: an id as plain digits, never the display text with a
    // decimal comma.
    QString literal() const;

private:
    const Query* query_;
    int column_;
};

// SQL text with named parameters; its rows are read into memory. The client-side filter and
// sort work over an index of the loaded rows. RecNo counts from 1 over the visible rows, 0
// when there are none.
//
// A query that reads in slices (the lists of grids) reads its first screen on Open and the
// rest from the event loop; whatever needs rows not read yet (RecordCount, Last, Locate past
// them, a sort, moving past the last row read) reads them first, so that to its users it
// behaves as if it had read all on Open.
class Query : public QObject, private RowStream {
    Q_OBJECT
public:
    explicit Query(Connection* connection, QObject* parent = nullptr);
    ~Query() override;

    Connection* connection() const { return connection_; }

    QStringList& SQL() { return sql_; }
    QString sqlText() const { return sql_.join('\n'); }
    void setSQL(const QString& text);

    Parameters& params() { return params_; }
    // Values bound to the text's "?" in order (see odbc::Statement::bind); a query with bound
    // values reads whole on Open.
    void setBoundValues(std::vector<QVariant> values) { boundValues_ = std::move(values); }
    void setParam(const QString& name, const QVariant& value) { params_.setValue(name, value); }

    virtual void Open();
    void Close();
    // Reads the rows again and returns to the record number it had.
    void Refresh();
    // Reads the rows again and stays on the row it was on, found by its id; where the list
    // has no id or the row is gone, on the record number it had.
    void refreshKeepingPlace();
    bool Active() const { return active_; }
    // Runs the text without reading a result (for statements and batches).
    void ExecSQL();

    int RecordCount() const;
    bool IsEmpty() const;
    int RecNo() const;
    void setRecNo(int recNo);
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    bool Locate(const QString& field, const QVariant& value);

    Field FieldByName(const QString& name) const;
    Field operator[](const QString& name) const { return FieldByName(name); }
    bool hasField(const QString& name) const { return rows_.indexOf(name) >= 0; }
    int fieldIndex(const QString& name) const { return rows_.indexOf(name); }
    QStringList fieldNames() const;

    QString Filter() const { return filter_; }
    void setFilter(const QString& expression);
    bool Filtered() const { return filtered_; }
    void setFiltered(bool on);
    QString Sort() const { return sort_; }
    void setSort(const QString& expression);

    // Fields a control bound to the query shows; opening without one of them is an error
    // rather than a silently blank column. An empty list drops the user's claim.
    void requireFields(const QObject* user, const QStringList& fields);

    // Reading in slices: the first screen on Open, the rest from the event loop.
    void setReadInSlices(bool on) { readInSlices_ = on; }
    bool readingRows() const { return cursor_ != nullptr; }
    // About what a grid shows at once.
    static constexpr uint32_t kFirstScreenRows = 50;
    // The server plans the list for its first screen rather than for all its rows, so that
    // a list whose order an index gives shows its first rows before the rest is computed.
    // Set list by list where the plan was measured: a join the planner misjudges, planned
    // so, can take many times as long for all rows.
    void setPlannedForFirstScreen(bool on) { plannedForFirstScreen_ = on; }
    bool plannedForFirstScreen() const { return plannedForFirstScreen_; }
    // The sort the SQL's own ORDER BY already gives, compared as the client compares (text
    // case-folded and by code, nulls first): opened with it, the list takes its rows as
    // they come, its first screen at once, and the client's sort keeps their order.
    void setSortGivenBySql(const QString& sort) { sortGivenBySql_ = sort; }
    QString sortGivenBySql() const { return sortGivenBySql_; }

    // Access by visible position (0-based), for grids: the rows read so far.
    const RowSet& rows() const { return rows_; }
    int loadedCount() const;
    uint32_t rowAt(int position) const;
    int currentPosition() const { return position_; }

signals:
    void opened();
    void closed();
    void rowsReordered();  // filter or sort changed the visible rows
    void currentChanged(int recNo);
    // More rows were read; visible positions first..last are new.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();
    // Reading the rest from the event loop failed; the query is closed.
    void readFailed(const QString& message);

private:
    friend class Field;
    void openCursor(const QString& text);
    bool openSortedCursor(const QString& text);
    void settleOrder();
    void readSlice(uint32_t count);
    void readUntil(int visibleRows) const;
    void readAll() const { readUntil(-1); }
    void readSliceFromEventLoop();
    void showOpened();
    void endCursor();
    void dropCursor();
    void expose(uint32_t firstNewRow);
    int shownRows() const;
    bool filterOn() const { return filtered_ && !filter_.trimmed().isEmpty(); }
    bool sortOn() const { return !sort_.trimmed().isEmpty(); }
    int positionOf(uint32_t row) const;
    std::vector<uint32_t> filteredRows(uint32_t first, uint32_t end) const;
    void readRest() override;
    void abandon() override;
    void rebuildView();
    void changeView(const std::function<void()>& change);
    void moveTo(int position);
    bool onRow() const;
    void checkRequiredFields() const;

    Connection* connection_;
    QStringList sql_;
    Parameters params_;
    std::vector<QVariant> boundValues_;
    RowSet rows_;
    bool active_ = false;
    bool eof_ = true;
    bool bof_ = true;
    std::vector<uint32_t> view_;  // empty means all rows in fetched order
    bool viewAll_ = true;
    uint32_t exposed_ = 0;  // rows shown while the view is all rows
    bool readInSlices_ = false;
    bool plannedForFirstScreen_ = false;
    QString sortGivenBySql_;
    std::unique_ptr<Cursor> cursor_;
    bool cursorLost_ = false;      // the session ended before all rows were read
    bool sortedByServer_ = false;  // the rows come in the sort's order; the client's settles it
    bool rowNumbered_ = false;     // sorted by the server, rows numbered in the list's order
    uint32_t sliceRows_ = 2000;
    QTimer* sliceTimer_ = nullptr;
    int position_ = -1;
    QString filter_;
    bool filtered_ = false;
    QString sort_;
    std::vector<std::pair<const QObject*, QStringList>> requiredFields_;
};

}  // namespace db
