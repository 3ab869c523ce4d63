#include "Query.h"

#include "Connection.h"
#include "Error.h"
#include "Expression.h"
#include "Fetch.h"
#include "Odbc.h"
#include "SqlText.h"

#include <numeric>
#include <sqlext.h>

namespace db {

QString Field::name() const
{
    return query_->rows_.column(column_).name();
}

bool Field::isNull() const
{
    return !query_->onRow()
        || query_->rows_.column(column_).isNull(query_->rowAt(query_->position_));
}

#define FIELD_READ(expr, empty)                                                 \
    if (!query_->onRow())                                                       \
        return empty;                                                           \
    const Column& c = query_->rows_.column(column_);                            \
    uint32_t row = query_->rowAt(query_->position_);                            \
    return expr;

QString Field::asString() const { FIELD_READ(c.display(row), QString()) }
qint64 Field::asInteger() const { FIELD_READ(c.integer(row), 0) }
double Field::asFloat() const { FIELD_READ(c.number(row), 0.0) }
QDate Field::asDate() const { FIELD_READ(c.date(row), QDate()) }
QDateTime Field::asDateTime() const { FIELD_READ(c.dateTime(row), QDateTime()) }
QVariant Field::value() const { FIELD_READ(c.variant(row), QVariant()) }

#undef FIELD_READ

QString Field::literal() const
{
    return db::literal(value());
}

Query::Query(Connection* connection, QObject* parent) : QObject(parent), connection_(connection)
{
    if (connection_)
        connect(connection_, &Connection::closing, this, &Query::Close);
}

Query::~Query() = default;

void Query::setSQL(const QString& text)
{
    sql_ = QStringList{text};
}

void Query::Open()
{
    if (active_)
        return;
    QString text = params_.bind(sqlText());
    odbc::Statement stmt(*connection_);
    stmt.execDirect(text);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt.handle(), &columns);
    // A batch may start with statements that return nothing; its first result counts.
    while (columns == 0) {
        SQLRETURN rc = SQLMoreResults(stmt.handle());
        if (rc == SQL_NO_DATA)
            break;
        stmt.check(rc, "SQLMoreResults");
        SQLNumResultCols(stmt.handle(), &columns);
    }
    rows_ = fetchAll(stmt);
    stmt.skipRemainingResults();
    try {
        checkRequiredFields();
    } catch (...) {
        rows_ = RowSet();
        throw;
    }
    active_ = true;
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
    // Grids take the new rows before anyone hears of the current one.
    position_ = RecordCount() > 0 ? 0 : -1;
    eof_ = bof_ = position_ < 0;
    emit opened();
    emit currentChanged(RecNo());
}

void Query::Refresh()
{
    int recNo = RecNo();
    Close();
    Open();
    if (!IsEmpty())
        setRecNo(recNo);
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
    if (!active_)
        return;
    active_ = false;
    rows_ = RowSet();
    view_.clear();
    viewAll_ = true;
    position_ = -1;
    eof_ = bof_ = true;
    emit closed();
}

int Query::RecordCount() const
{
    if (!active_)
        return 0;
    return viewAll_ ? int(rows_.rowCount()) : int(view_.size());
}

uint32_t Query::rowAt(int position) const
{
    return viewAll_ ? uint32_t(position) : view_[size_t(position)];
}

bool Query::onRow() const
{
    return active_ && position_ >= 0 && position_ < RecordCount();
}

int Query::RecNo() const
{
    return onRow() ? position_ + 1 : 0;
}

void Query::moveTo(int position)
{
    int count = RecordCount();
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
    if (RecordCount() == 0)
        return;
    moveTo(recNo - 1);
}

void Query::First()
{
    moveTo(0);
}

void Query::Last()
{
    moveTo(RecordCount() - 1);
}

void Query::Next()
{
    if (RecordCount() == 0 || position_ >= RecordCount() - 1) {
        eof_ = true;
        return;
    }
    moveTo(position_ + 1);
}

void Query::Prior()
{
    if (RecordCount() == 0 || position_ <= 0) {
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
    for (int position = 0; position < RecordCount(); ++position) {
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
        rebuildView();
    } catch (...) {
        filter_ = oldFilter;
        sort_ = oldSort;
        filtered_ = oldFiltered;
        throw;
    }
    int position = 0;
    if (had)
        for (int p = 0; p < RecordCount(); ++p)
            if (rowAt(p) == current) {
                position = p;
                break;
            }
    emit rowsReordered();
    moveTo(position);
}

void Query::rebuildView()
{
    bool filtering = filtered_ && !filter_.trimmed().isEmpty();
    bool sorting = !sort_.trimmed().isEmpty();
    if (!filtering && !sorting) {
        view_.clear();
        view_.shrink_to_fit();
        viewAll_ = true;
        return;
    }
    std::vector<uint32_t> view;
    if (filtering) {
        RowFilter filter(filter_, rows_);
        view.reserve(rows_.rowCount() / 4);
        for (uint32_t row = 0; row < rows_.rowCount(); ++row)
            if (filter.matches(row))
                view.push_back(row);
    } else {
        view.resize(rows_.rowCount());
        std::iota(view.begin(), view.end(), 0u);
    }
    if (sorting)
        RowOrder(sort_, rows_).sort(view);
    view_ = std::move(view);
    viewAll_ = false;
}

} // namespace db
