#include "Scripted.h"
#include "TestDatabase.h"

#include <PlantSample.h>
#include <plant/requests/Reservation.h>
#include <plant/shipping/Shipments.h>
#include <plant/shopfloor/WorkRecords.h>
#include <plant/supply/Issue.h>
#include <plant/warehouses/FinishedGoods.h>
#include <plant/warehouses/Receipts.h>
#include <plant/warehouses/Transfers.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <app/Windows.h>
#include <data/TDataModule6.h>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Query.h>
#include <db/SqlText.h>
#include <db/StatementObserver.h>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <ui/Form.h>

// The queries a window runs for one document or one day, explained on a plant of one year:
// none may read a large table from end to end. The queries are taken from the data module
// and the windows as the program creates them, so a new one is checked without listing it.
namespace {

const QString kDatabase = QStringLiteral("kirno_plans_scale1");
const double kLargeTable = 10000;

// One generated plant for every case of the program (each case is a process of its own,
// and two may start at once): the first builds it under a name of its own, then renames.
void ensureScaleDatabase()
{
    auto exists = [] {
        return testdb::adminScalar("select count(*) from pg_database where datname = "
                                   + db::quoted(kDatabase))
            != "0";
    };
    if (exists())
        return;
    testdb::adminScalar("select pg_advisory_lock(7042015)");
    if (!exists()) {
        QString building =
            kDatabase + "_building_" + QString::number(QCoreApplication::applicationPid());
        QProcess generate;
        generate.setProcessChannelMode(QProcess::MergedChannels);
        generate.start(QStringLiteral(KIRNO_SOURCE_DIR "/scripts/generate-plant"),
                       {testdb::host(), testdb::port(), building, testdb::user(), "1"});
        bool done = generate.waitForFinished(300000);
        QString output = QString::fromUtf8(generate.readAll());
        if (!done || generate.exitStatus() != QProcess::NormalExit || generate.exitCode() != 0) {
            testdb::adminScalar("select pg_advisory_unlock(7042015)");
            FAIL() << "generate-plant failed:\n" << output.toStdString();
        }
        {
            db::Connection fresh;
            fresh.setConnectionString(testdb::connectionString(building));
            fresh.Open();
            // The generator writes each line's states in one transaction, splitting index
            // pages that a plant in use fills again after autovacuum; rebuilt, the indexes
            // have the size of a plant in steady use, and the visibility map lets a plan
            // read an index alone.
            db::Command(&fresh).Execute(QStringLiteral("reindex database ") + building);
            db::Command(&fresh).Execute(QStringLiteral("vacuum analyze"));
        }
        testdb::adminExec(
            QStringLiteral("alter database %1 rename to %2").arg(building, kDatabase));
    }
    testdb::adminScalar("select pg_advisory_unlock(7042015)");
}

// The program's default data source, pointed at the generated plant.
void pointDataSourceAtScaleDatabase()
{
    static QTemporaryDir dir;
    QFile given(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(given.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(given.readAll());
    text.replace("Database=" + testdb::processDatabase(), "Database=" + kDatabase);
    QFile ours(dir.filePath("odbc.ini"));
    ASSERT_TRUE(ours.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ours.write(text.toUtf8());
    ours.close();
    qputenv("ODBCINI", QFile::encodeName(ours.fileName()));
}

// The program's windows, created as the program creates them, and the queries they run.
class ApplicationWindows {
public:
    ApplicationWindows()
    {
        previousModals_ = ui::setModalRunner(&modals_);
        previousMessages_ = ui::setMessageRunner(&messages_);
        createApplicationWindows();
    }
    ~ApplicationWindows()
    {
        destroyApplicationWindows();
        ui::setModalRunner(previousModals_);
        ui::setMessageRunner(previousMessages_);
    }

    static std::vector<std::pair<QString, db::Query*>> queries()
    {
        std::vector<std::pair<QString, db::Query*>> queries;
        for (db::Query* q : DataModule6->findChildren<db::Query*>())
            queries.emplace_back("DataModule6." + q->objectName(), q);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<ui::Form*>(widget))
                for (db::Query* q : form->findChildren<db::Query*>())
                    queries.emplace_back(form->objectName() + "." + q->objectName(), q);
        return queries;
    }

private:
    ScriptedModals modals_;
    ScriptedMessages messages_;
    ui::ModalRunner* previousModals_ = nullptr;
    ui::MessageRunner* previousMessages_ = nullptr;
};

class PlansTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ensureScaleDatabase());
        ASSERT_NO_FATAL_FAILURE(pointDataSourceAtScaleDatabase());
        connection_ = std::make_unique<db::Connection>();
        connection_->setConnectionString(testdb::connectionString(kDatabase));
        connection_->Open();
        // Large tables the plan reads from end to end, as "schema.table (rows)".
        db::Command(connection_.get())
            .Execute(QStringLiteral(R"(
create function pg_temp.large_seq_scans(statement text) returns setof text language plpgsql as $$
declare plan json;
begin
    execute 'explain (verbose, format json) ' || statement into plan;
    return query
    with recursive nodes(node) as (
        select plan->0->'Plan'
        union all
        select child from nodes, json_array_elements(coalesce(node->'Plans', '[]')) child)
    select (node->>'Schema') || '.' || (node->>'Relation Name') || ' (' || c.reltuples::bigint || ' rows)'
    from nodes
    join pg_namespace ns on ns.nspname = node->>'Schema'
    join pg_class c on c.relnamespace = ns.oid and c.relname = node->>'Relation Name'
    where node->>'Node Type' = 'Seq Scan' and c.reltuples > )")
                     + QString::number(kLargeTable) + QStringLiteral(";\nend $$"));
    }

    QString scalar(const QString& sql)
    {
        db::Query q(connection_.get());
        q.setSQL(sql);
        q.Open();
        return q.IsEmpty() || q.rows().column(0).isNull(q.rowAt(0))
            ? QString()
            : q.rows().column(0).display(q.rowAt(0));
    }

    // Empty when the plan reads no large table whole.
    QString largeSeqScans(QString statement)
    {
        statement = statement.trimmed();
        while (statement.endsWith(';'))
            statement.chop(1);
        return scalar("select string_agg(s, ', ') from pg_temp.large_seq_scans("
                      + db::quoted(statement) + ") s");
    }

    std::unique_ptr<db::Connection> connection_;
};

TEST_F(PlansTest, ACheckOfTheCheckFindsAWholeTableRead)
{
    EXPECT_EQ(largeSeqScans("select * from accounts_dep.smena where kol_vo = 3;").toStdString(),
              QString("accounts_dep.smena (%1 rows)")
                  .arg(scalar("select reltuples::bigint from pg_class where relname = 'smena'"))
                  .toStdString());
    EXPECT_EQ(largeSeqScans("select * from accounts_dep.smena where id = 3").toStdString(), "");
    EXPECT_EQ(largeSeqScans("select * from cmn_msm.msm").toStdString(), "")
        << "a small table may be read whole";
}

TEST_F(PlansTest, PerDocumentAndPerDayQueriesReadNoLargeTableWhole)
{
    const std::map<QString, QVariant> values = plantSampleValues(*connection_);
    ASSERT_TRUE(values.at("data").toDate().isValid());

    ApplicationWindows windows;
    int checked = 0;
    for (const auto& [name, query] : ApplicationWindows::queries()) {
        QString sql = query->sqlText();
        QStringList names = db::Parameters::namesIn(sql);
        // A list over the whole history, or a report over a period the user chooses, reads
        // what it covers.
        if (names.isEmpty() || names.contains("d_from"))
            continue;
        db::Parameters params;
        bool known = true;
        for (const QString& parameter : names) {
            auto value = values.find(parameter);
            if (value == values.end()) {
                ADD_FAILURE() << name.toStdString() << ": no value for :" << parameter.toStdString()
                              << " in this test";
                known = false;
            } else {
                params.setValue(parameter, value->second);
            }
        }
        if (!known)
            continue;
        ++checked;
        QString scans = largeSeqScans(params.bind(sql));
        EXPECT_EQ(scans.toStdString(), "")
            << name.toStdString() << " reads whole: " << scans.toStdString() << "\n"
            << params.bind(sql).toStdString();
    }
    std::cout << checked << " queries explained\n";
    EXPECT_GE(checked, 30) << "the windows' queries were not found";
}

// A list planned for its first screen gets its first rows for a small part of the work of all
// of them: no sort or total over the whole history before the first row.
TEST_F(PlansTest, ListsPlannedForTheirFirstScreenStartAtOnce)
{
    db::Command(connection_.get()).Execute(QStringLiteral(R"(
create function pg_temp.first_rows_share(statement text) returns float8 language plpgsql as $$
declare plan json;
begin
    perform set_config('cursor_tuple_fraction', '0.001', true);
    execute 'explain (format json) declare kirno_probe no scroll cursor for ' || statement
        into plan;
    return (plan->0->'Plan'->>'Startup Cost')::float8 / (plan->0->'Plan'->>'Total Cost')::float8;
end $$)"));
    const std::map<QString, QVariant> values = plantSampleValues(*connection_);
    ApplicationWindows windows;
    QStringList checked;
    for (const auto& [name, query] : ApplicationWindows::queries()) {
        if (!query->plannedForFirstScreen())
            continue;
        db::Parameters params;
        for (const QString& parameter : db::Parameters::namesIn(query->sqlText()))
            params.setValue(parameter, values.at(parameter));
        QString sql = params.bind(query->sqlText());
        double share = scalar("select pg_temp.first_rows_share(" + db::quoted(sql) + ")")
                           .replace(',', '.')
                           .toDouble();
        EXPECT_LT(share, 0.05) << name.toStdString() << "\n" << sql.toStdString();
        checked << name;
    }
    std::cout << checked.join(", ").toStdString() << "\n";
    EXPECT_GE(checked.size(), 6) << "the lists planned for their first screen were not found";
}

// The statements an action sends for one line, order or stock row: each action runs on a
// real row of the plant in a transaction that is rolled back, and every statement it sent
// (up to a refusal, when the row is not in the state it wants) is explained.
TEST_F(PlansTest, ActionsOnOneRowReadNoLargeTableWhole)
{
    auto id = [&](const QString& sql) { return scalar(sql).toLongLong(); };
    auto lineIn = [&](int state) {
        return id(
            QStringLiteral("select max(id) from mnf_app.app_spec where state = %1").arg(state));
    };
    qint64 worker = id("select max(w_id) from accounts_dep.smena");
    qint64 record = id("select max(id) from accounts_dep.smena");
    qint64 working = id("select max(app_spec_id) from mnf_proc_tech.tp_operation where cnt > done");
    qint64 pending = id(QStringLiteral("select min(id) from mnf_proc_tech.tp_operation where "
                                       "app_spec_id = %1 and cnt > done")
                            .arg(working));
    qint64 stockRow = id("select max(id) from stk_stocks.stock where count - reserve > 1");
    qint64 otherWarehouse = id(QStringLiteral("select min(id_stock) from stk_stocks.stock where "
                                              "id_stock <> (select id_stock from stk_stocks.stock "
                                              "where id = %1)")
                                   .arg(stockRow));
    qint64 materialLine = id("select max(id) from stk_stocks.spec_out where so_state = 0 and "
                             "id_stock_out = 0");
    qint64 shipmentLine = id("select max(id) from stk_stocks.spec_out where so_state = 0 and "
                             "id_stock_out <> 0");
    qint64 receiptLine = id("select max(id) from stk_stocks.spec_in where not accept");
    qint64 receiptOrder = id("select max(id) from stk_stocks.stock_in");
    QDate day = QDate::fromString(
        scalar("select to_char(max(data), 'YYYY-MM-DD') from accounts_dep.smena"), Qt::ISODate);

    const std::vector<std::pair<const char*, std::function<void(db::Connection&)>>> actions{
        {"reservation::takeIntoWork",
         [&](db::Connection& c) { reservation::takeIntoWork(c, lineIn(0)); }},
        {"reservation::orderBlanks",
         [&](db::Connection& c) { reservation::orderBlanks(c, lineIn(1), 1, int(worker)); }},
        {"reservation::orderPurchase",
         [&](db::Connection& c) {
             reservation::orderPurchase(c, lineIn(1), reservation::Purchase::Material, 1);
         }},
        {"reservation::release",
         [&](db::Connection& c) {
             reservation::release(c, {lineIn(1), 1, otherWarehouse, otherWarehouse});
         }},
        {"reservation::clearWork", [&](db::Connection& c) { reservation::clearWork(c, working); }},
        {"work::record",
         [&](db::Connection& c) {
             work::record(c, {working, pending, worker, 1, 0, 8, day, 1});
         }},
        {"work::addMember", [&](db::Connection& c) { work::addMember(c, record, worker); }},
        {"work::divide", [&](db::Connection& c) { work::divide(c, record); }},
        {"work::remove", [&](db::Connection& c) { work::remove(c, record); }},
        {"finished::mark", [&](db::Connection& c) { finished::mark(c, {lineIn(3)}); }},
        {"finished::receive",
         [&](db::Connection& c) { finished::receive(c, receiptOrder, {lineIn(3)}); }},
        {"shipments::toggleConfirmed",
         [&](db::Connection& c) { shipments::toggleConfirmed(c, shipmentLine); }},
        {"shipments::ship", [&](db::Connection& c) { shipments::ship(c, shipmentLine); }},
        {"shipments::deleteLine",
         [&](db::Connection& c) { shipments::deleteLine(c, shipmentLine); }},
        {"transfers::transfer",
         [&](db::Connection& c) { transfers::transfer(c, stockRow, otherWarehouse, 1); }},
        {"issue::issueLine", [&](db::Connection& c) { issue::issueLine(c, materialLine); }},
        {"receipts::acceptLine", [&](db::Connection& c) { receipts::acceptLine(c, receiptLine); }},
        {"receipts::deleteLine", [&](db::Connection& c) { receipts::deleteLine(c, receiptLine); }},
    };

    db::Connection workstation;
    workstation.setConnectionString(testdb::connectionString(kDatabase));
    workstation.Open();
    struct RolledBack {};
    int explained = 0;
    for (const auto& [name, action] : actions) {
        QStringList sent;
        db::StatementObserver previous =
            db::setStatementObserver([&](const QString& sql) { sent << sql; });
        try {
            db::Transaction tx(workstation);
            try {
                action(workstation);
            } catch (const std::exception&) {
                // a refusal: the statements up to it are still worth explaining
            }
            throw RolledBack{};
        } catch (const RolledBack&) {}
        db::setStatementObserver(previous);
        sent.removeDuplicates();
        EXPECT_FALSE(sent.isEmpty()) << name << " sent nothing";
        for (const QString& sql : sent) {
            static const QRegularExpression explainable(
                QStringLiteral("^\\s*(select|insert|update|delete|with)\\b"),
                QRegularExpression::CaseInsensitiveOption);
            if (!explainable.match(sql).hasMatch())
                continue;
            ++explained;
            QString scans = largeSeqScans(sql);
            EXPECT_EQ(scans.toStdString(), "")
                << name << " reads whole: " << scans.toStdString() << "\n"
                << sql.toStdString();
        }
    }
    std::cout << explained << " statements of actions explained\n";
}

}  // namespace
