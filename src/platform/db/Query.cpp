#include "Query.h"

#include "Connection.h"
#include "Cursor.h"
#include "Error.h"
#include "Expression.h"
#include "Fetch.h"
#include "Odbc.h"
#include "SqlText.h"

#include <chrono>
#include <optional>
#include <sqlext.h>

namespace db {

namespace {
// The column numbering a server-sorted list's rows in the list's own order.
const char kRowNumber[] = "kirno_row";
}  // namespace

QString Field::name() const
{
    return query_->rows_.column(column_).name();
}

bool Field::isNull() const
{
    return !query_->onRow()
        || query_->rows_.column(column_).isNull(query_->rowAt(query_->position_));
}

#define FIELD_READ(expr, empty)                                                                    \
    if (!query_->onRow())                                                                          \
        return empty;                                                                              \
    const Column& c = query_->rows_.column(column_);                                               \
    uint32_t row = query_->rowAt(query_->position_);                                               \
    return expr;

QString Field::asString() const {
    FIELD_READ(c.display(row), QString())} qint64 Field::asInteger() const
{
    FIELD_READ(c.integer(row), 0)
}
double Field::asFloat() const {FIELD_READ(c.number(row), 0.0)} QDate Field::asDate() const {
    FIELD_READ(c.date(row), QDate())} QDateTime Field::asDateTime() const {
    FIELD_READ(c.dateTime(row), QDateTime())} QVariant Field::value() const {
    FIELD_READ(c.variant(row), QVariant())}

#undef FIELD_READ

QString Field::literal() const
{
    return db::literal(value());
}

Query::Query(Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection), sliceTimer_(new QTimer(this))
{
    if (connection_)
        connect(connection_, &Connection::closing, this, &Query::Close);
    sliceTimer_->setSingleShot(true);
    sliceTimer_->setInterval(0);
    connect(sliceTimer_, &QTimer::timeout, this, &Query::readSliceFromEventLoop);
}

Query::~Query()
{
    // The connection abandons the cursor itself when it goes first.
    if (cursor_) {
        try {
            endCursor();
        } catch (...) {
            // nothing to tell anyone at this point
        }
    }
}

void Query::setSQL(const QString& text)
{
    sql_ = QStringList{text};
}

void Query::Open()
{
    if (active_)
        return;
    QString text = params_.bind(sqlText());
    sortedByServer_ = rowNumbered_ = false;
    if (readInSlices_ && boundValues_.empty() && connection_->canStream()
        && Cursor::canRead(text)) {
        // Rows in their own order, or already in the sort's: taken as they come.
        if (!sortOn() || sort_ == sortGivenBySql_) {
            sortedByServer_ = sortOn();
            openCursor(text);
            return;
        }
        if (openSortedCursor(text))
            return;
    }
    odbc::Statement stmt(*connection_);
    stmt.bind(boundValues_);
    stmt.execDirect(text);
    // A batch may start with statements that return nothing; its first result counts.
    stmt.skipToRows();
    rows_ = fetchAll(stmt);
    stmt.skipRemainingResults();
    showOpened();
}

void Query::openCursor(const QString& text)
{
    rows_ = RowSet();
    connection_->streamStarted(this);
    cursor_ = std::make_unique<Cursor>(*connection_, text,
                                       plannedForFirstScreen_ ? Cursor::Plan::FirstRows
                                                              : Cursor::Plan::WholeResult);
    try {
        if (!cursor_->read(rows_, kFirstScreenRows))
            endCursor();
    } catch (...) {
        dropCursor();
        rows_ = RowSet();
        throw;
    }
    showOpened();
    if (cursor_)
        sliceTimer_->start();
}

// A list with a sort of the client's has the server sort its first screen, each row numbered
// in the list's own order so that equal keys keep it as the client's sort keeps it. What the
// server cannot sort so (a name twice in the result, say) is read whole.
bool Query::openSortedCursor(const QString& text)
{
    try {
        QString order = RowOrder(sort_, Cursor::columnsOf(*connection_, text))
                            .serverOrder(QStringLiteral("kirno_sorted"));
        sortedByServer_ = rowNumbered_ = true;
        openCursor(QStringLiteral("select * from (select *, row_number() over () as %1 from "
                                  "(%2\n) kirno_list) kirno_sorted order by %3, %1")
                       .arg(QLatin1String(kRowNumber), text, order));
        return true;
    } catch (const Error& e) {
        sortedByServer_ = rowNumbered_ = false;
        if (e.connectionLost())
            throw;
        return false;
    }
}

// Once all rows are in, the client's own sort has the last word.
void Query::settleOrder()
{
    if (viewAll_)
        return;
    std::vector<uint32_t> before = view_;
    bool had = onRow();
    uint32_t current = had ? rowAt(position_) : 0;
    rebuildView();
    if (view_ == before || !active_)
        return;
    emit rowsReordered();
    moveTo(had ? positionOf(current) : 0);
}

void Query::showOpened()
{
    try {
        checkRequiredFields();
    } catch (...) {
        dropCursor();
        rows_ = RowSet();
        throw;
    }
    position_ = -1;
    try {
        rebuildView();
    } catch (...) {
        // A filter or sort that no longer fits the columns must not leave a half-open
        // dataset.
        filtered_ = false;
        try {
            rebuildView();
        } catch (...) {
            sort_.clear();
            rebuildView();
        }
    }
    // A filtered first screen may show nothing while later rows would: read on until
    // there is a row to stand on, before anyone sees the query open.
    try {
        while (shownRows() == 0 && cursor_)
            readSlice(sliceRows_);
    } catch (...) {
        rows_ = RowSet();
        throw;
    }
    active_ = true;
    // Grids take the new rows before anyone hears of the current one.
    position_ = shownRows() > 0 ? 0 : -1;
    eof_ = bof_ = position_ < 0;
    emit opened();
    emit currentChanged(RecNo());
}

// Reads one slice and shows its rows; a failure closes the query.
void Query::readSlice(uint32_t count)
{
    if (cursorLost_) {
        Close();
        throw Error(QStringLiteral("Соединение с базой данных потеряно"), QStringLiteral("08003"),
                    true);
    }
    uint32_t firstNew = rows_.rowCount();
    try {
        if (!cursor_->read(rows_, count))
            endCursor();
    } catch (...) {
        dropCursor();
        Close();
        throw;
    }
    expose(firstNew);
    if (!cursor_ && sortedByServer_)
        settleOrder();
}

// Reads until visibleRows rows are shown (all of them when negative).
void Query::readUntil(int visibleRows) const
{
    auto* self = const_cast<Query*>(this);
    while (cursor_ && (visibleRows < 0 || shownRows() < visibleRows))
        self->readSlice(std::max<uint32_t>(sliceRows_, 20000));
}

void Query::readSliceFromEventLoop()
{
    if (!cursor_)
        return;
    // Slices sized to take about a frame, so that typing and scrolling go on meanwhile.
    constexpr double kSliceMs = 15;
    auto start = std::chrono::steady_clock::now();
    try {
        readSlice(sliceRows_);
    } catch (const std::exception& e) {
        auto* error = dynamic_cast<const Error*>(&e);
        emit readFailed(error ? error->message() : QString::fromLocal8Bit(e.what()));
        return;
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sliceRows_ = uint32_t(std::clamp(sliceRows_ * kSliceMs / std::max(ms, 0.1), 500.0, 50000.0));
    if (cursor_)
        sliceTimer_->start();
}

void Query::readRest()
{
    readAll();
}

void Query::abandon()
{
    // Called by the connection as it lets go of the session: no statement may run now; the
    // next slice reports it.
    cursorLost_ = true;
}

// A cursor the connection abandoned has already left its list of streams.
void Query::endCursor()
{
    std::unique_ptr<Cursor> cursor = std::move(cursor_);
    sliceTimer_->stop();
    if (!cursor || cursorLost_)
        return;
    try {
        cursor->close();
    } catch (...) {
        connection_->streamEnded(this);
        throw;
    }
    connection_->streamEnded(this);
    for (int c = 0; c < rows_.columnCount(); ++c)
        rows_.column(c).finish();
}

// Ends the cursor on a failure path, where the first error is the one worth reporting.
void Query::dropCursor()
{
    try {
        endCursor();
    } catch (...) {
        // the session is likely gone; the connection has ended the stream with it
    }
    cursorLost_ = false;
}

// Shows the rows stored from firstNew on, through the filter when there is one.
void Query::expose(uint32_t firstNew)
{
    uint32_t stored = rows_.rowCount();
    if (stored == firstNew)
        return;
    int before = shownRows();
    std::vector<uint32_t> added;
    if (!viewAll_) {
        // Rows come in their order; a sort that wants them is rebuilt once all are in.
        added = filteredRows(firstNew, stored);
        if (added.empty())
            return;
    }
    int after = viewAll_ ? int(stored) : before + int(added.size());
    if (active_)
        emit rowsAboutToBeAppended(before, after - 1);
    if (viewAll_)
        exposed_ = stored;
    else
        view_.insert(view_.end(), added.begin(), added.end());
    if (active_)
        emit rowsAppended();
}

void Query::Refresh()
{
    int recNo = RecNo();
    Close();
    Open();
    if (!IsEmpty())
        setRecNo(recNo);
}

void Query::refreshKeepingPlace()
{
    const bool keyed = hasField(QStringLiteral("id")) && RecNo() > 0;
    const QVariant id = keyed ? FieldByName(QStringLiteral("id")).value() : QVariant();
    Refresh();
    if (keyed && !id.isNull() && Active())
        Locate(QStringLiteral("id"), id);
}

void Query::requireFields(const QObject* user, const QStringList& fields)
{
    std::erase_if(requiredFields_, [user](const auto& entry) { return entry.first == user; });
    if (!fields.isEmpty())
        requiredFields_.emplace_back(user, fields);
}

void Query::checkRequiredFields() const
{
    for (const auto& [user, fields] : requiredFields_)
        for (const QString& field : fields)
            if (rows_.indexOf(field) < 0)
                throw Error(QStringLiteral("%1: в наборе данных %2 нет поля «%3»")
                                .arg(user->objectName(), objectName(), field));
}

void Query::ExecSQL()
{
    QString text = params_.bind(sqlText());
    odbc::Statement stmt(*connection_);
    stmt.execDirect(text);
    stmt.skipRemainingResults();
}

void Query::Close()
{
    if (cursor_)
        dropCursor();
    if (!active_)
        return;
    active_ = false;
    rows_ = RowSet();
    view_.clear();
    viewAll_ = true;
    exposed_ = 0;
    sortedByServer_ = rowNumbered_ = false;
    position_ = -1;
    eof_ = bof_ = true;
    emit closed();
}

int Query::RecordCount() const
{
    if (!active_)
        return 0;
    readAll();
    return shownRows();
}

bool Query::IsEmpty() const
{
    if (!active_)
        return true;
    readUntil(1);
    return shownRows() == 0;
}

int Query::loadedCount() const
{
    return active_ ? shownRows() : 0;
}

int Query::shownRows() const
{
    return viewAll_ ? int(exposed_) : int(view_.size());
}

uint32_t Query::rowAt(int position) const
{
    return viewAll_ ? uint32_t(position) : view_[size_t(position)];
}

bool Query::onRow() const
{
    return active_ && position_ >= 0 && position_ < shownRows();
}

int Query::RecNo() const
{
    return onRow() ? position_ + 1 : 0;
}

// Moves within the rows read so far.
void Query::moveTo(int position)
{
    int count = loadedCount();
    if (count == 0) {
        position_ = -1;
        eof_ = bof_ = true;
    } else {
        position_ = std::clamp(position, 0, count - 1);
        eof_ = bof_ = false;
    }
    emit currentChanged(RecNo());
}

void Query::setRecNo(int recNo)
{
    readUntil(recNo);
    if (loadedCount() == 0)
        return;
    moveTo(recNo - 1);
}

void Query::First()
{
    readUntil(1);
    moveTo(0);
}

void Query::Last()
{
    readAll();
    moveTo(loadedCount() - 1);
}

void Query::Next()
{
    if (active_ && position_ >= loadedCount() - 1)
        readUntil(position_ + 2);
    if (loadedCount() == 0 || position_ >= loadedCount() - 1) {
        eof_ = true;
        return;
    }
    moveTo(position_ + 1);
}

void Query::Prior()
{
    if (loadedCount() == 0 || position_ <= 0) {
        bof_ = true;
        return;
    }
    moveTo(position_ - 1);
}

bool Query::Eof() const
{
    return !active_ || eof_;
}

bool Query::Bof() const
{
    return !active_ || bof_;
}

bool Query::Locate(const QString& field, const QVariant& value)
{
    int index = rows_.indexOf(field);
    if (index < 0)
        throw Error(QStringLiteral("Нет поля «%1»").arg(field));
    const Column& column = rows_.column(index);
    QString wanted = value.toString();
    // A number may come as the text the user sees, with a decimal comma.
    double wantedNumber = value.toDouble();
    if (value.metaType().id() == QMetaType::QString)
        parseNumber(wanted, &wantedNumber);
    // Rows not read yet are read only when the ones read hold no match.
    for (int position = 0;; ++position) {
        if (position >= loadedCount()) {
            readUntil(position + 1);
            if (position >= loadedCount())
                break;
        }
        uint32_t row = rowAt(position);
        bool equal = false;
        switch (column.type()) {
        case FieldType::Text:
            equal = !column.isNull(row) && column.text(row) == wanted;
            break;
        case FieldType::Number:
            equal = !column.isNull(row) && column.number(row) == wantedNumber;
            break;
        default:
            equal = !column.isNull(row) && column.variant(row) == value;
            if (!equal && !column.isNull(row))
                equal = column.display(row) == wanted;
            break;
        }
        if (equal) {
            moveTo(position);
            return true;
        }
    }
    return false;
}

Field Query::FieldByName(const QString& name) const
{
    int index = rows_.indexOf(name);
    if (index < 0)
        throw Error(active_ ? QStringLiteral("Нет поля «%1»").arg(name)
                            : QStringLiteral("Набор данных закрыт (поле «%1»)").arg(name));
    return Field(this, index);
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < rows_.columnCount(); ++i)
        names << rows_.column(i).name();
    return names;
}

void Query::setFilter(const QString& expression)
{
    // A filter that is off shows no row differently; it is checked when switched on.
    if (!filtered_) {
        filter_ = expression;
        return;
    }
    changeView([&] { filter_ = expression; });
}

void Query::setFiltered(bool on)
{
    if (filtered_ != on)
        changeView([&] { filtered_ = on; });
}

void Query::setSort(const QString& expression)
{
    // The rows already stand in this order, or will as they come: nothing to read or sort.
    if (expression == sort_)
        return;
    changeView([&] { sort_ = expression; });
}

// Applies a change of filter or sort; a bad expression leaves the view as it was.
void Query::changeView(const std::function<void()>& change)
{
    QString oldFilter = filter_, oldSort = sort_;
    bool oldFiltered = filtered_;
    change();
    if (!active_)
        return;
    bool had = onRow();
    uint32_t current = had ? rowAt(position_) : 0;
    try {
        // Sorting needs every row; a filter alone goes on over the rows still to come.
        if (sortOn())
            readAll();
        rebuildView();
    } catch (...) {
        filter_ = oldFilter;
        sort_ = oldSort;
        filtered_ = oldFiltered;
        throw;
    }
    emit rowsReordered();
    // A filter that hides every row read so far reads on until there is a row to stand on.
    readUntil(1);
    moveTo(had ? positionOf(current) : 0);
}

// The visible position of a stored row; the first when the view no longer shows it.
int Query::positionOf(uint32_t row) const
{
    for (int p = 0; p < shownRows(); ++p)
        if (rowAt(p) == row)
            return p;
    return 0;
}

// The stored rows first..end-1 the filter lets through, in their stored order.
std::vector<uint32_t> Query::filteredRows(uint32_t first, uint32_t end) const
{
    std::optional<RowFilter> filter;
    if (filterOn())
        filter.emplace(filter_, rows_);
    std::vector<uint32_t> rows;
    rows.reserve(filter ? (end - first) / 4 : end - first);
    for (uint32_t row = first; row < end; ++row)
        if (!filter || filter->matches(row))
            rows.push_back(row);
    return rows;
}

void Query::rebuildView()
{
    if (!filterOn() && !sortOn()) {
        view_.clear();
        view_.shrink_to_fit();
        viewAll_ = true;
        exposed_ = rows_.rowCount();
        return;
    }
    std::vector<uint32_t> view = filteredRows(0, rows_.rowCount());
    if (sortOn()) {
        // Equal keys keep the list's own order, as they do in a list read whole.
        QString order = rowNumbered_ ? sort_ + ", " + QLatin1String(kRowNumber) : sort_;
        RowOrder(order, rows_).sort(view);
    }
    view_ = std::move(view);
    viewAll_ = false;
}

}  // namespace db
