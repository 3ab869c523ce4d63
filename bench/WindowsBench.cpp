#include "WindowsBench.h"

#include "BenchDatabase.h"
#include "OffscreenApplication.h"

#include <PlantSample.h>
#include <QApplication>
#include <QDate>
#include <algorithm>
#include <app/Windows.h>
#include <chrono>
#include <cstdio>
#include <data/TDataModule6.h>
#include <db/Connection.h>
#include <db/Query.h>
#include <limits>
#include <map>
#include <set>
#include <ui/DataGrid.h>
#include <ui/Form.h>

namespace {

constexpr int kTries = 5;

// The plant's sample values, with the busiest day's month as the reports' period.
std::map<QString, QVariant> plantValues(db::Connection& connection)
{
    std::map<QString, QVariant> values = plantSampleValues(connection);
    QDate day = values["data"].toDate();
    if (!day.isValid())
        day = QDate::currentDate();
    values["data"] = day;
    values["month"] = day.month();
    values["year"] = day.year();
    values["d_from"] = QDate(day.year(), day.month(), 1);
    values["d_to"] = QDate(day.year(), day.month(), day.daysInMonth());
    return values;
}

struct OpenTimes {
    double firstScreen = 0;  // Open returned: the grid has its first screen
    double whole = 0;        // every row read
};

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

OpenTimes openTimes(db::Query& query)
{
    query.Close();
    OpenTimes times;
    auto start = std::chrono::steady_clock::now();
    query.Open();
    times.firstScreen = since(start);
    query.RecordCount();
    times.whole = since(start);
    return times;
}

// What the values of the loaded rows take at their plainest: 4 or 8 bytes an integer as
// stored, 8 a number or moment, 4 a date, 1 a boolean, the UTF-8 bytes of a text.
double rawBytesPerRow(const db::RowSet& rows)
{
    double total = 0;
    for (int c = 0; c < rows.columnCount(); ++c) {
        const db::Column& column = rows.column(c);
        switch (column.type()) {
        case db::FieldType::Integer: {
            bool wide = false;
            for (uint32_t r = 0; r < rows.rowCount() && !wide; ++r)
                wide = column.integer(r) != qint64(int32_t(column.integer(r)));
            total += (wide ? 8.0 : 4.0) * rows.rowCount();
            break;
        }
        case db::FieldType::Number:
        case db::FieldType::DateTime:
            total += 8.0 * rows.rowCount();
            break;
        case db::FieldType::Date:
            total += 4.0 * rows.rowCount();
            break;
        case db::FieldType::Boolean:
            total += 1.0 * rows.rowCount();
            break;
        case db::FieldType::Text:
            for (uint32_t r = 0; r < rows.rowCount(); ++r)
                total += column.text(r).toUtf8().size();
            break;
        }
    }
    return rows.rowCount() ? total / rows.rowCount() : 0;
}

}  // namespace

int runWindowsBench(const BenchDatabase& target)
{
    const auto application = offscreenApplication();

    // The data module made first on the bench's database: the start-up then keeps it.
    DataModule6 = new TDataModule6(target.odbcConnectionString());
    createApplicationWindows();
    std::map<QString, QVariant> values = plantValues(*DataModule6->ADO_DB);

    // Each window's lists are the queries its grids show.
    std::vector<std::pair<QString, db::Query*>> lists;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<ui::Form*>(widget);
        if (!form)
            continue;
        std::set<db::Query*> seen;
        for (ui::DataGrid* grid : form->findChildren<ui::DataGrid*>()) {
            db::Query* query = grid->query();
            if (!query || !seen.insert(query).second)
                continue;
            // A query made in code may be unnamed; its grid then names the list.
            QString list = !query->objectName().isEmpty() ? query->objectName()
                : !grid->objectName().isEmpty()           ? grid->objectName()
                                                          : QStringLiteral("list");
            lists.emplace_back(form->objectName() + "_" + list, query);
        }
    }
    std::sort(lists.begin(), lists.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    int failures = 0;
    // A list read whole within a tenth of a second shows at once either way: the
    // first-screen figure is of the lists that take longer.
    constexpr double kNoticeableMs = 100;
    double worstFirstScreen = 0;
    QString worstFirstScreenList, largestList;
    int largestRows = -1;
    double largestBytes = 0, largestRawBytes = 0;
    for (const auto& [listName, query] : lists) {
        bool known = true;
        for (const QString& parameter : db::Parameters::namesIn(query->sqlText())) {
            auto value = values.find(parameter);
            if (value == values.end()) {
                std::fprintf(stderr, "# %s: no value for :%s, skipped\n", qPrintable(listName),
                             qPrintable(parameter));
                known = false;
            } else {
                query->setParam(parameter, value->second);
            }
        }
        if (!known || query->sqlText().trimmed().isEmpty())
            continue;
        // A list its window opens sorted (its SQL orders it so) is read with that sort.
        if (!query->sortGivenBySql().isEmpty())
            query->setSort(query->sortGivenBySql());
        try {
            OpenTimes best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
            for (int i = 0; i < kTries; ++i) {
                OpenTimes times = openTimes(*query);
                best.firstScreen = std::min(best.firstScreen, times.firstScreen);
                best.whole = std::min(best.whole, times.whole);
            }
            int rows = query->RecordCount();
            std::printf("open_ms_%s %.1f\n", qPrintable(listName), best.whole);
            std::printf("first_screen_ms_%s %.1f\n", qPrintable(listName), best.firstScreen);
            std::fprintf(stderr, "# %s: %d rows\n", qPrintable(listName), rows);
            std::fflush(stdout);
            if (best.whole >= kNoticeableMs && best.firstScreen / best.whole > worstFirstScreen) {
                worstFirstScreen = best.firstScreen / best.whole;
                worstFirstScreenList = listName;
            }
            if (rows > largestRows) {
                largestRows = rows;
                largestList = listName;
                largestBytes = double(query->rows().memoryBytes()) / std::max(rows, 1);
                largestRawBytes = rawBytesPerRow(query->rows());
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "# %s: %s\n", qPrintable(listName), e.what());
            ++failures;
        }
    }
    std::printf("worst_first_screen_vs_open %.4f\n", worstFirstScreen);
    std::printf("bytes_per_row %.1f\n", largestBytes);
    std::printf("raw_bytes_per_row %.1f\n", largestRawBytes);
    std::fprintf(stderr, "# worst first screen: %s; largest list: %s, %d rows\n",
                 qPrintable(worstFirstScreenList), qPrintable(largestList), largestRows);
    destroyApplicationWindows();
    return failures == 0 ? 0 : 1;
}
