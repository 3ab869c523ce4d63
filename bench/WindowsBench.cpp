#include "WindowsBench.h"

#include "BenchDatabase.h"

#include <QApplication>
#include <PlantSample.h>
#include <QDate>
#include <TDataModule6.h>
#include <Windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <db/Connection.h>
#include <db/Query.h>
#include <limits>
#include <map>
#include <set>
#include <ui/DataGrid.h>
#include <ui/Form.h>

namespace {

constexpr int kTries = 3;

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

double milliseconds(db::Query& query)
{
    query.Close();
    auto start = std::chrono::steady_clock::now();
    query.Open();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int runWindowsBench(const BenchDatabase& target)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "kirno-bench";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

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
    for (const auto& [listName, query] : lists) {
        bool known = true;
        for (const QString& parameter : db::Parameters::namesIn(query->sqlText())) {
            auto value = values.find(parameter);
            if (value == values.end()) {
                std::fprintf(stderr, "# %s: no value for :%s, skipped\n",
                             qPrintable(listName), qPrintable(parameter));
                known = false;
            } else {
                query->setParam(parameter, value->second);
            }
        }
        if (!known || query->sqlText().trimmed().isEmpty())
            continue;
        try {
            double fastest = std::numeric_limits<double>::max();
            for (int i = 0; i < kTries; ++i)
                fastest = std::min(fastest, milliseconds(*query));
            std::printf("open_ms_%s %.1f\n", qPrintable(listName), fastest);
            std::fprintf(stderr, "# %s: %d rows\n", qPrintable(listName), query->RecordCount());
            std::fflush(stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "# %s: %s\n", qPrintable(listName), e.what());
            ++failures;
        }
    }
    destroyApplicationWindows();
    return failures == 0 ? 0 : 1;
}
