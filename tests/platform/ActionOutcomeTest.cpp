#include "CuttingProxy.h"
#include "DbFixture.h"
#include "Scripted.h"
#include "TestDatabase.h"

#include <QElapsedTimer>
#include <QThread>
#include <db/Command.h>
#include <db/Error.h>
#include <db/FirstRow.h>
#include <ui/Handlers.h>
#include <ui/MessageBox.h>

namespace {

const char kNotSaved[] =
    "Связь с базой данных была потеряна. Действие не сохранено, повторите его.";

// A workstation whose session runs through a relay that can break it at the commit; its actions
// leave their ids as the application's do.
class ActionOutcomeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec("create table t (id integer primary key)");
        exec("grant select, insert, update on t to kirno_user");
        exec("insert into t values (0)");
        proxy = std::make_unique<CuttingProxy>(testdb::host(), testdb::port().toInt());
        client = signedIn(proxy->port());
    }

    void TearDown() override
    {
        client.reset();
        proxy.reset();
        DbTest::TearDown();
    }

    // The login a user signs in with, through `port` on loopback.
    std::unique_ptr<db::Connection> signedIn(int port, db::Connection::Limits limits = {})
    {
        auto connection = std::make_unique<db::Connection>();
        connection->setConnectionString(
            testdb::connectionString(databaseName())
                .replace("SERVER=" + testdb::host() + ";PORT=" + testdb::port() + ";",
                         QStringLiteral("SERVER=127.0.0.1;PORT=%1;").arg(port))
                .replace("UID=" + testdb::user() + ";PWD=" + testdb::password() + ";",
                         "UID=master;PWD=master1;"));
        connection->recordActionsIn("public.action_done");
        connection->setLimits(limits);
        connection->Open();
        return connection;
    }

    void insertInAction(db::Connection& on, int id)
    {
        db::Transaction action(on);
        db::execute(on, "insert into t values (?)", {id});
        action.commit();
    }

    // What the user is told when the action ends so; empty when it says nothing.
    static QString messageOf(const std::function<void()>& action)
    {
        ScriptedMessages messages;
        messages.expect({});
        ui::MessageRunner* previous = ui::setMessageRunner(&messages);
        ui::guarded(action);
        ui::setMessageRunner(previous);
        return messages.shown().empty() ? QString() : messages.lastText();
    }

    std::unique_ptr<CuttingProxy> proxy;
    std::unique_ptr<db::Connection> client;
};

TEST_F(ActionOutcomeTest, ACommitCutOffTellsWhetherTheActionIsSaved)
{
    struct Case {
        const char* name;
        CuttingProxy::Cut cut;
        bool refuseNewSessions;
        QString message;  // empty: saved, the user is told nothing
        const char* rows;
    };
    const Case cases[] = {
        {"the answer to the commit is lost", CuttingProxy::Cut::AfterCommit, false, {}, "0,1"},
        {"the commit is lost", CuttingProxy::Cut::BeforeCommit, false, QString::fromUtf8(kNotSaved),
         "0"},
        {"nobody can tell yet", CuttingProxy::Cut::AfterCommit, true,
         QStringLiteral("Связь с базой данных была потеряна в момент сохранения, и узнать, "
                        "сохранено ли действие, пока нельзя. Прежде чем повторять его, "
                        "проверьте, не сохранено ли оно."),
         "0,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("delete from t where id <> 0");
        proxy->cutAt(c.cut);
        if (c.refuseNewSessions)
            proxy->refuseNewSessions();
        EXPECT_EQ(messageOf([&] { insertInAction(*client, 1); }), c.message);
        EXPECT_TRUE(proxy->cutDone());
        EXPECT_EQ(scalar("select string_agg(id::text, ',' order by id) from t"), c.rows);
        if (c.refuseNewSessions)
            break;
        // the next action runs on a new session of the same login and is saved once
        insertInAction(*client, 2);
        EXPECT_EQ(number("select count(*) from t where id = 2"), 1);
        EXPECT_EQ(scalar("select string_agg(distinct s_user, ',') from action_done"), "master");
    }
}

// A workstation stopped in the middle of an action keeps its locks only so long; another that
// needs the row is told at once that it is busy, and nothing of its action stays.
TEST_F(ActionOutcomeTest, NobodyWaitsForeverForAStoppedWorkstation)
{
    auto stopped = signedIn(proxy->port(), {.lockWaitMs = 5000, .idleInActionMs = 1500});
    auto other = signedIn(proxy->port(), {.lockWaitMs = 300, .idleInActionMs = 120000});
    db::Transaction stoppedAction(*stopped);
    db::execute(*stopped, "update t set id = id where id = 0");

    QElapsedTimer waited;
    waited.start();
    QString busy = messageOf([&] {
        db::Transaction action(*other);
        db::execute(*other, "insert into t values (5)");
        db::execute(*other, "update t set id = 10 where id = 0");
        action.commit();
    });
    EXPECT_EQ(busy, "Запись занята другим рабочим местом, повторите.");
    EXPECT_LT(waited.elapsed(), 3000);
    EXPECT_EQ(number("select count(*) from t where id in (5, 10)"), 0);

    // the server ends the idle action and frees its lock: the other's repeat goes through
    QElapsedTimer freed;
    freed.start();
    while (number("select count(*) from pg_stat_activity where usename = 'master' "
                  "and state = 'idle in transaction'")
               > 0
           && freed.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_EQ(messageOf([&] {
                  db::Transaction action(*other);
                  db::execute(*other, "update t set id = 10 where id = 0");
                  action.commit();
              }),
              "");
    EXPECT_EQ(messageOf([&] { stoppedAction.commit(); }), QString::fromUtf8(kNotSaved));
    EXPECT_EQ(scalar("select string_agg(id::text, ',' order by id) from t"), "10");
}

}  // namespace
