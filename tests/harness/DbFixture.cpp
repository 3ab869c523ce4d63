/*
 * Gives each test a database recreated from the demo or reference template and a superuser
 * connection to it, with helpers that run SQL there. Further workstations are separate
 * connections. race() and crossed() run actions on them in threads, and take sessions waiting on
 * locks in pg_stat_activity as the sign that a thread is blocked before going on. Refusals and
 * other errors from those threads are collected and read only after the threads are joined.
 */
#include "DbFixture.h"

#include "TestDatabase.h"

#include <QElapsedTimer>
#include <QThread>
#include <data/Refusal.h>
#include <db/Command.h>
#include <db/Error.h>
#include <db/FirstRow.h>
#include <db/Query.h>
#include <thread>

void DbTest::SetUp()
{
    testdb::recreateProcessDatabase(wantsDemo() ? testdb::Template::Demo
                                                : testdb::Template::Reference);
    connection_ = std::make_unique<db::Connection>();
    connection_->setConnectionString(testdb::connectionString(testdb::processDatabase()));
    connection_->Open();
}

void DbTest::TearDown()
{
    if (connection_) {
        // A transaction still open here fails the test before the connection is closed.
        EXPECT_FALSE(connection_->inTransaction()) << "a transaction was left open";
        connection_->Close();
        connection_.reset();
    }
}

QString DbTest::scalar(const QString& sql)
{
    db::Query query(connection_.get());
    query.setSQL(sql);
    query.Open();
    // No row gives an empty string, as NULL does; number() gives 0 instead.
    return query.IsEmpty() ? QString() : query.rows().column(0).display(query.rowAt(0));
}

long long DbTest::number(const QString& sql)
{
    db::Query query(connection_.get());
    query.setSQL(sql);
    query.Open();
    return query.IsEmpty() ? 0 : query.rows().column(0).integer(query.rowAt(0));
}

void DbTest::exec(const QString& sql)
{
    db::Command(connection_.get()).Execute(sql);
}

void DbTest::expectFailureAt(const QString& write, const std::function<void()>& action)
{
    exec("create or replace function public.fail_here() returns trigger language plpgsql as "
         "$$ begin raise exception 'сбой посреди действия'; end $$");
    // For "update on stk_stocks.stock" this creates a row trigger before update on
    // stk_stocks.stock that raises, so the first such write aborts its statement.
    exec(QStringLiteral("create trigger fail_here before %1 for each row execute function "
                        "public.fail_here()")
             .arg(write));
    EXPECT_THROW(action(), db::Error) << write.toStdString();
    // section(' ', 2) keeps the text from the third word on, here "stk_stocks.stock". EXPECT_THROW
    // catches any exception, so the trigger is dropped whether or not the action threw.
    exec("drop trigger fail_here on " + write.section(' ', 2));
}

QString DbTest::contentsOf(std::initializer_list<const char*> tables)
{
    QString all;
    for (const char* table : tables)
        all += scalar(QStringLiteral("select coalesce(string_agg(t::text, ';' order by t::text), "
                                     "'') from %1 t")
                          .arg(QLatin1String(table)))
            + "\n";
    return all;
}

void DbTest::reserveElsewhere(const QString& rows, const QString& reserve)
{
    exec(QStringLiteral(
             "with t as (select s.id, (%2)::numeric as r, coalesce((select sum(l.cnt) from "
             "stk_stocks.spec_out_stock l where l.id_stock_row = s.id and l.id_spec_out <> 0), "
             "0) as lines from stk_stocks.stock s where %1), gone as (delete from "
             "stk_stocks.spec_out_stock l using t where l.id_spec_out = 0 and l.id_stock_row = "
             "t.id and t.r <= t.lines), held as (insert into stk_stocks.spec_out_stock("
             "id_spec_out, id_stock_row, cnt) select 0, id, r - lines from t where r > lines on "
             "conflict (id_spec_out, id_stock_row) do update set cnt = excluded.cnt) update "
             "stk_stocks.stock s set reserve = t.r from t where s.id = t.id")
             .arg(rows, reserve));
}

QString DbTest::databaseName() const
{
    return testdb::processDatabase();
}

std::unique_ptr<db::Connection> DbTest::workstation()
{
    auto other = std::make_unique<db::Connection>();
    other->setConnectionString(testdb::connectionString(databaseName()));
    other->Open();
    return other;
}

std::unique_ptr<db::Connection> DbTest::workstation(const QString& login, const QString& password)
{
    auto other = std::make_unique<db::Connection>();
    // Only the exact UID=…;PWD=…; of testdb::user() is swapped; a string written any other way is
    // left as is and signs in as that user.
    other->setConnectionString(
        testdb::connectionString(databaseName())
            .replace("UID=" + testdb::user() + ";PWD=" + testdb::password() + ";",
                     "UID=" + login + ";PWD=" + password + ";"));
    other->Open();
    return other;
}

bool DbTest::waitForALockWait(db::Connection* on)
{
    db::Query waiting(on ? on : connection_.get());
    waiting.setSQL("select count(*) as n from pg_stat_activity where datname=current_database() "
                   "and wait_event_type='Lock'");
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Close and Open rerun the count on each pass, every 20 ms; a lock wait by any session of
        // this database counts.
        waiting.Close();
        waiting.Open();
        if (waiting.FieldByName("n").asInteger() > 0)
            return true;
        if (timer.elapsed() > 10000) {
            ADD_FAILURE() << "the second workstation never waited for the first";
            return false;
        }
        QThread::msleep(20);
    }
}

QString DbTest::refusalOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Refusal& refusal) {
        return refusal.message();
    }
    // Exceptions other than Refusal reach the caller.
    return {};
}

QString DbTest::race(const std::function<void(db::Connection&)>& first,
                     const std::function<void(db::Connection&)>& second)
{
    // a's transaction stays open while b's action runs on the thread. The lock wait shows that b
    // is blocked behind a, and only then does a commit. refusal and failure are written by the
    // thread and read only after join().
    auto a = workstation();
    auto b = workstation();
    QString refusal;
    std::string failure;
    std::thread other;
    {
        db::Transaction tx(*a);
        first(*a);
        other = std::thread([&] {
            try {
                second(*b);
            } catch (const Refusal& r) {
                refusal = r.message();
            } catch (const std::exception& e) {
                failure = e.what();
            }
        });
        waitForALockWait();
        tx.commit();
    }
    other.join();
    EXPECT_EQ(failure, "");
    return refusal;
}

std::pair<DbTest::Met, DbTest::Met> DbTest::crossed(
    const QString& held, const std::function<void(db::Connection&)>& first,
    const std::function<void(db::Connection&)>& second)
{
    auto holder = workstation();
    auto a = workstation();
    auto b = workstation();
    auto run = [](const std::function<void(db::Connection&)>& action, db::Connection& on,
                  Met& met) {
        try {
            action(on);
        } catch (const Refusal& r) {
            met.refusal = r.message();
        } catch (const std::exception& e) {
            met.error = e.what();
        }
    };
    // Unlike waitForALockWait, this gives up without a failure after ten seconds; it counts
    // through the fixture's connection.
    auto waiting = [this](int sessions) {
        QElapsedTimer timer;
        timer.start();
        while (number("select count(*) from pg_stat_activity where datname = "
                      "current_database() and wait_event_type = 'Lock'")
                   < sessions
               && timer.elapsed() < 10000)
            QThread::msleep(20);
    };
    std::pair<Met, Met> met;
    db::Transaction hold(*holder);
    // held must be a select; for update keeps its rows locked until hold.commit(), so first blocks
    // on reaching them and waiting(1) sees it.
    db::execute(*holder, held + QStringLiteral(" for update"));
    std::thread firstThread([&] { run(first, *a, met.first); });
    waiting(1);
    std::thread secondThread([&] { run(second, *b, met.second); });
    waiting(2);
    hold.commit();
    firstThread.join();
    secondThread.join();
    return met;
}
