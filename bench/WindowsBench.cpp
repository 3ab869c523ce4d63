#include "WindowsBench.h"

#include "BenchDatabase.h"

#include <QApplication>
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

// A real document or day of the plant for each parameter name the windows use: the newest
// request line and what hangs on it, the busiest day and its month.
std::map<QString, QVariant> plantValues(db::Connection& connection)
{
    auto scalar = [&](const QString& sql) {
        db::Query q(&connection);
        q.setSQL(sql);
        q.Open();
        return q.IsEmpty() || q.rows().column(0).isNull(q.rowAt(0))
            ? QString()
            : q.rows().column(0).display(q.rowAt(0));
    };
    auto id = [&](const QString& sql) { return QVariant(scalar(sql).toLongLong()); };
    QVariant line = id("select max(id) from mnf_app.app_spec");
    QString ofLine = " from mnf_app.app_spec where id = " + line.toString();
    QVariant item = id("select id_ii" + ofLine);
    QDate day = QDate::fromString(
        scalar("select to_char(data, 'YYYY-MM-DD') from accounts_dep.smena group by data "
               "order by count(*) desc limit 1"),
        Qt::ISODate);
    if (!day.isValid())
        day = QDate::currentDate();
    QVariant stockRow = id("select max(id) from stk_stocks.stock");
    QVariant process = id("select max(id) from mnf_proc_tech.proc_tech where id_inventory_items = "
                          + item.toString());
    return {
        {"data", day},
        {"d_from", QDate(day.year(), day.month(), 1)},
        {"d_to", QDate(day.year(), day.month(), day.daysInMonth())},
        {"month", day.month()},
        {"year", day.year()},
        {"shift", 1},
        {"OK", QStringLiteral("ta")},
        {"s_name", scalar("select s_name from adm_user.users order by id limit 1")},
        {"s_id", id("select max(id) from accounts_dep.smena")},
        {"id_app_spec", line},
        {"app_spec_id", line},
        {"id_app_doc", id("select id_app_doc" + ofLine)},
        {"id_ii", item},
        {"ii_id1", item},
        {"ii_id2", item},
        {"id_gds", id("select id_gds" + ofLine)},
        {"ii_id", id("select id_gds" + ofLine)},
        {"id_ral", id("select id_ral" + ofLine)},
        {"id_proc_tech", process},
        {"id_pt", process},
        {"id_stock_in", id("select max(id) from stk_stocks.stock_in")},
        {"id_stock_out", id("select max(id) from stk_stocks.stock_out")},
        {"id_purchase_doc", id("select max(id) from stk_purchase.purchase_doc")},
        {"id", stockRow},
        {"id_stock", id("select id_stock from stk_stocks.stock where id = " + stockRow.toString())},
    };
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
