#include "DbFixture.h"
#include "TestDatabase.h"

#include <db/Command.h>
#include <db/Error.h>
#include <db/Query.h>
#include <db/StatementObserver.h>
#include <functional>
#include <stdexcept>

namespace {

class ConnectionTest : public DbTest {
protected:
    // A second session on the same database, to look from outside the first one.
    std::unique_ptr<db::Connection> secondConnection()
    {
        auto other = std::make_unique<db::Connection>();
        other->setConnectionString(testdb::connectionString(databaseName()));
        other->Open();
        return other;
    }

    static long long countOn(db::Connection& connection, const QString& sql)
    {
        db::Query query(&connection);
        query.setSQL(sql);
        query.Open();
        return query.rows().column(0).integer(query.rowAt(0));
    }

    static db::Error errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const db::Error& e) {
            return e;
        }
        ADD_FAILURE() << "no db::Error";
        return db::Error({});
    }
};

TEST_F(ConnectionTest, AConnectionThatCannotOpenIsAClearError)
{
    QString wrongPassword = testdb::connectionString(databaseName());
    wrongPassword.replace("PWD=" + testdb::password() + ";", "PWD=wrong;");
    struct Case {
        const char* name;
        QString connectionString;
        const char* said;
    } const cases[] = {
        {"a missing database", testdb::connectionString("kirno_no_such_database"),
         "kirno_no_such_database"},
        {"a wrong password", wrongPassword, "password authentication failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Connection failed;
        failed.setConnectionString(c.connectionString);
        db::Error e = errorOf([&] { failed.Open(); });
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.said))) << e.what();
        EXPECT_FALSE(e.sqlState().isEmpty());
        EXPECT_FALSE(failed.Connected());
        EXPECT_THROW(db::Command(&failed).Execute("select 1"), db::Error);
    }
}

TEST_F(ConnectionTest, ProviderStringOpensTheDataSource)
{
    db::Connection c;
    c.setConnectionString("Provider=MSDASQL.1;Password=" + testdb::password()
                          + ";Persist Security Info=True;User ID=" + testdb::user()
                          + ";Data Source=kirno_erp_dev");
    c.Open();
    EXPECT_TRUE(c.Connected());
    EXPECT_EQ(countOn(c,
                      "select count(*) from pg_database where datname = current_database()"
                      " and datname = '"
                          + databaseName() + "'"),
              1);
    c.Close();
    EXPECT_FALSE(c.Connected());

    c.setConnectionString("Provider=MSDASQL.1;Password=x;User ID=sys;Data Source=no_such_dsn");
    db::Error e = errorOf([&] { c.Open(); });
    EXPECT_EQ(e.sqlState(), "IM002") << e.what();
}

TEST_F(ConnectionTest, ProviderStringValuesAreEscapedForOdbc)
{
    struct Case {
        QString login, password, odbc;
    } const cases[] = {
        {"ivanov", "a}b", "UID=ivanov;PWD={a}}b}"},
        {"ivanov", "a;b", "UID=ivanov;PWD={a;b}"},
        {"ivanov", "a\"b'c", "UID=ivanov;PWD=a\"b'c"},
        {"ivanov", " a", "UID=ivanov;PWD={ a}"},
        {"ivanov", "", "UID=ivanov;PWD="},
        {"iv}an", "x", "UID=iv}an;PWD=x"},
        {"iv;a'n}", "x", "UID=;PWD=x;pqopt={user='iv;a\\'n}}'}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.login + " " + c.password).toStdString());
        EXPECT_EQ(db::Connection::toOdbcString("Provider=MSDASQL.1;Password="
                                               + db::Connection::adoValue(c.password)
                                               + ";User ID=" + db::Connection::adoValue(c.login)
                                               + ";Data Source=kirno_erp_dev"),
                  "DSN=kirno_erp_dev;" + c.odbc + ";" + db::Connection::keepalives());
    }
}

// Several servers go to libpq as host and port lists (a port per host, 5432 where none is
// named); reports ask the same list for a standby first.
TEST_F(ConnectionTest, ServerListsBecomeLibpqHostLists)
{
    struct Case {
        QString servers, hosts, ports;
    } const cases[] = {
        {"db1,db2", "'db1,db2'", "'5432,5432'"},
        {"10.0.0.1:5433, db2 ,", "'10.0.0.1,db2'", "'5433,5432'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.servers.toStdString());
        const QStringList options = db::Connection::serverListOptions(c.servers);
        EXPECT_EQ(options.value(0), "host=" + c.hosts);
        EXPECT_EQ(options.value(1), "port=" + c.ports);
        EXPECT_TRUE(options.contains("target_session_attrs=read-write"));
        const QString odbc = "DRIVER={PostgreSQL UNICODE};SERVER=;PORT=;"
            + db::Connection::loginAttributes("iv;an", "x", options);
        EXPECT_EQ(db::Connection::toOdbcString(odbc),
                  "DRIVER={PostgreSQL UNICODE};SERVER=;PORT=;UID=;PWD=x;pqopt={user='iv;an' "
                      + options.join(' ') + "}");
        EXPECT_TRUE(db::Connection::toOdbcString(odbc, db::Connection::Target::StandbyFirst)
                        .contains("target_session_attrs=prefer-standby"));
    }
}

struct RejectedCase {
    const char* name;
    std::function<void(db::Connection&)> run;
    const char* sqlState;
    const char* inMessage;
};

void openQuery(db::Connection& c, const QString& sql)
{
    db::Query query(&c);
    query.setSQL(sql);
    query.Open();
}

void execQuery(db::Connection& c, const QString& sql)
{
    db::Query query(&c);
    query.setSQL(sql);
    query.ExecSQL();
}

TEST_F(ConnectionTest, StatementsTheServerRejectsAreErrorsWithTheirSqlState)
{
    exec("create table t (id integer primary key, qty numeric(15,2) check (qty >= 0))");
    exec("insert into t values (1, 1)");
    const RejectedCase cases[] = {
        {"query of a missing table", [](auto& c) { openQuery(c, "select * from no_such_t"); },
         "42P01", "no_such_t"},
        {"syntax", [](auto& c) { openQuery(c, "selec 1"); }, "42601", "selec"},
        {"command", [](auto& c) { db::Command(&c).Execute("insert into t values (1, 2)"); },
         "23505", "t_pkey"},
        {"check", [](auto& c) { db::Command(&c).Execute("update t set qty = -1"); }, "23514",
         "t_qty_check"},
        {"not a number", [](auto& c) { db::Command(&c).Execute("update t set qty = 1,5"); },
         "42601", "syntax"},
        {"exec", [](auto& c) { execQuery(c, "delete from no_such_t"); }, "42P01", "no_such_t"},
        {"second statement of a command",
         [](auto& c) { db::Command(&c).Execute("update t set qty = 3; delete from no_such_t"); },
         "42P01", "no_such_t"},
        {"second statement of an exec",
         [](auto& c) { execQuery(c, "update t set qty = 4; delete from no_such_t"); }, "42P01",
         "no_such_t"},
        {"second statement of an opened batch",
         [](auto& c) { openQuery(c, "select 1 as x; delete from no_such_t"); }, "42P01",
         "no_such_t"},
    };
    for (const RejectedCase& c : cases) {
        SCOPED_TRACE(c.name);
        db::Error e = errorOf([&] { c.run(connection()); });
        EXPECT_EQ(e.sqlState(), c.sqlState) << e.what();
        EXPECT_TRUE(e.message().contains(c.inMessage)) << e.what();
        EXPECT_EQ(scalar("select qty from t"), "1") << "nothing of a failed batch stays";
    }
    EXPECT_FALSE(connection().inTransaction());
}

// The server ends a client's session (an administrator, a restart, the network). The
// clients here sign in as "master", as a user does after the sign-in.
class LostSessionTest : public ConnectionTest {
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        exec("create table t (id integer)");
        exec("grant select, insert on t to kirno_user");
        client = std::make_unique<db::Connection>();
        client->setConnectionString(
            testdb::connectionString(databaseName())
                .replace("UID=" + testdb::user() + ";PWD=" + testdb::password() + ";",
                         "UID=master;PWD=master1;"));
        client->setLimits({});  // as the application's connection
        client->Open();
    }

    void TearDown() override
    {
        client.reset();
        ConnectionTest::TearDown();
    }

    long long clientPid() { return countOn(*client, "select pg_backend_pid()"); }

    void endSession(long long pid)
    {
        exec(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(pid));
    }

    void insert(int id)
    {
        db::Command(client.get()).Execute(QStringLiteral("insert into t values (%1)").arg(id));
    }

    QString rows() { return scalar("select string_agg(id::text, ',' order by id) from t"); }

    std::unique_ptr<db::Connection> client;
};

// Whatever statement meets the ended session fails with one error that says so; the next
// runs on a new session of the same login, and what a query had read stays.
TEST_F(LostSessionTest, FailsOnceAndTheNextStatementRunsOnANewSessionOfTheSameLogin)
{
    exec("insert into t values (1), (2)");
    db::Query list(client.get());
    list.setSQL("select id from t order by id");
    list.Open();
    const std::pair<const char*, std::function<void()>> statements[] = {
        {"command", [&] { insert(3); }},
        {"exec", [&] { execQuery(*client, "insert into t values (3)"); }},
        {"query", [&] { openQuery(*client, "select 3 as x"); }},
    };
    for (const auto& [name, run] : statements) {
        SCOPED_TRACE(name);
        long long pid = clientPid();
        endSession(pid);
        db::Error e = errorOf(run);
        EXPECT_TRUE(e.connectionLost()) << e.what();
        // what psqlODBC reports for the first statement after pg_terminate_backend
        EXPECT_EQ(e.sqlState(), "57P01") << e.what();
        EXPECT_TRUE(client->Connected());
        EXPECT_EQ(list.RecordCount(), 2);

        EXPECT_NE(clientPid(), pid);
        EXPECT_EQ(countOn(*client, "select (current_user = 'master')::int"), 1);
    }
    insert(4);
    EXPECT_EQ(rows(), "1,2,4");
}

// Inside a transaction: the server undid the rows the scope wrote. The rest of the action
// must not run on a new session, where it would be saved without its beginning; the scope
// ends with the same error, and the next action works. The session may also end while the
// scope waits (a modal window), found out only by its commit.
TEST_F(LostSessionTest, InsideATransactionNothingStaysAndTheNextActionWorks)
{
    for (bool atCommit : {false, true}) {
        SCOPED_TRACE(atCommit ? "found out by the commit" : "found out by a statement");
        db::Error e = errorOf([&] {
            db::Transaction tx(*client);
            insert(1);
            endSession(clientPid());
            if (atCommit) {
                tx.commit();
                return;
            }
            EXPECT_TRUE(errorOf([&] { insert(2); }).connectionLost());
            EXPECT_FALSE(client->Connected());
            // a caller that swallows the error and goes on
            EXPECT_TRUE(errorOf([&] { insert(3); }).connectionLost());
            tx.commit();
        });
        EXPECT_TRUE(e.connectionLost()) << e.what();
        EXPECT_FALSE(client->inTransaction());
        EXPECT_TRUE(client->Connected());
        EXPECT_EQ(rows(), "");

        insert(4);
        EXPECT_EQ(rows(), "4") << "the next action is saved at once";
        exec("delete from t");
    }
}

// The server does not take the session back yet (a restart in progress): each use tries
// again and fails the same clear way, until it does.
TEST_F(LostSessionTest, SessionThatCannotBeReopenedYetIsTriedAgainOnTheNextUse)
{
    testdb::adminExec("alter database " + databaseName() + " with allow_connections false");
    endSession(clientPid());
    EXPECT_TRUE(errorOf([&] { insert(1); }).connectionLost());
    EXPECT_FALSE(client->Connected());
    EXPECT_TRUE(errorOf([&] { insert(2); }).connectionLost());
    EXPECT_TRUE(errorOf([&] { db::Transaction tx(*client); }).connectionLost());
    EXPECT_FALSE(client->inTransaction());

    testdb::adminExec("alter database " + databaseName() + " with allow_connections true");
    insert(3);
    EXPECT_TRUE(client->Connected());
    EXPECT_EQ(rows(), "3");
}

// The new session ends too, while the connection is still setting it up (a restart that cuts
// the sessions once more, an administrator): the connection is left neither open nor closed
// for good. The next use opens a session again.
TEST_F(LostSessionTest, SessionLostWhileItIsSetUpIsOpenedAgainOnTheNextUse)
{
    bool armed = true;
    const db::StatementObserver previous = db::setStatementObserver([&](const QString& sql) {
        if (armed && sql.contains("lock_timeout")) {
            armed = false;
            testdb::adminExec("select pg_terminate_backend(pid, 5000) from pg_stat_activity "
                              "where usename = 'master'");
        }
    });
    endSession(clientPid());
    EXPECT_TRUE(errorOf([&] { insert(1); }).connectionLost());
    db::setStatementObserver(previous);
    EXPECT_FALSE(armed) << "the new session was set up";

    insert(2);
    EXPECT_TRUE(client->Connected());
    EXPECT_EQ(countOn(*client, "select (current_user = 'master')::int"), 1);
    EXPECT_EQ(rows(), "2");
}

// Closing the connection in the middle of an action (a reconnect) cannot keep half of it.
TEST_F(ConnectionTest, ClosingInsideATransactionKeepsNothingAndSaysSo)
{
    exec("create table t (id integer)");
    EXPECT_THROW(
        {
            db::Transaction tx(connection());
            exec("insert into t values (1)");
            connection().Close();
            connection().Open();
            exec("insert into t values (2)");
            tx.commit();
        },
        db::Error);
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_EQ(number("select count(*) from t"), 0);

    EXPECT_THROW(
        {
            db::Transaction tx(connection());
            exec("insert into t values (3)");
            connection().Close();
            tx.commit();
        },
        db::Error);
    connection().Open();
    exec("insert into t values (4)");
    EXPECT_EQ(number("select count(*) from t"), 1) << "the next action is not doomed";
}

TEST_F(ConnectionTest, ClosedConnectionIsAClearError)
{
    db::Connection closed;
    db::Error e = errorOf([&] { openQuery(closed, "select 1"); });
    EXPECT_EQ(e.sqlState(), "08003");
    EXPECT_THROW(db::Transaction tx(closed), db::Error);
    EXPECT_FALSE(closed.inTransaction());
}

TEST_F(ConnectionTest, TransactionRollsBackOnAnErrorInTheMiddle)
{
    exec("create table t (id integer primary key)");
    EXPECT_THROW(
        {
            db::Transaction tx(connection());
            exec("insert into t values (1)");
            exec("insert into t values (2)");
            exec("insert into t values (1)");
            exec("insert into t values (3)");
        },
        db::Error);
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_EQ(number("select count(*) from t"), 0);

    // Back in autocommit: a single statement is seen at once from outside.
    exec("insert into t values (4)");
    auto other = secondConnection();
    EXPECT_EQ(countOn(*other, "select count(*) from t"), 1);
}

TEST_F(ConnectionTest, TransactionKeepsWhatItCommitsAndNothingElse)
{
    exec("create table t (id integer)");
    auto other = secondConnection();
    {
        db::Transaction tx(connection());
        exec("insert into t values (1)");
        exec("insert into t values (2)");
        EXPECT_TRUE(connection().inTransaction());
        EXPECT_EQ(countOn(*other, "select count(*) from t"), 0);
        tx.commit();
        EXPECT_FALSE(connection().inTransaction());
    }
    EXPECT_EQ(countOn(*other, "select count(*) from t"), 2);

    // An early return, or any way out but commit(), keeps nothing.
    auto leftEarly = [&] {
        db::Transaction tx(connection());
        exec("insert into t values (3)");
        return;
    };
    leftEarly();
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_EQ(countOn(*other, "select count(*) from t"), 2);
}

TEST_F(ConnectionTest, NestedScopesJoinTheOutermost)
{
    exec("create table t (id integer)");
    auto other = secondConnection();
    {
        db::Transaction outer(connection());
        exec("insert into t values (1)");
        {
            db::Transaction inner(connection());
            exec("insert into t values (2)");
            inner.commit();
        }
        EXPECT_EQ(countOn(*other, "select count(*) from t"), 0) << "the inner scope committed";
        outer.commit();
    }
    EXPECT_EQ(countOn(*other, "select count(*) from t"), 2);

    EXPECT_THROW(
        {
            db::Transaction outer(connection());
            exec("insert into t values (3)");
            {
                db::Transaction inner(connection());
                exec("insert into t values (4)");
                inner.commit();
            }
            throw std::runtime_error("the action fails after the inner scope");
        },
        std::runtime_error);
    EXPECT_EQ(countOn(*other, "select count(*) from t"), 2);
}

// An inner step failed and its caller went on: the outer scope cannot commit half an
// action, and must say so rather than end as if all was written.
TEST_F(ConnectionTest, FailedInnerScopeDoomsTheOuterOne)
{
    exec("create table t (id integer)");
    EXPECT_THROW(
        {
            db::Transaction outer(connection());
            exec("insert into t values (1)");
            try {
                db::Transaction inner(connection());
                exec("insert into t values (2)");
                exec("insert into no_such_t values (3)");
                inner.commit();
            } catch (const db::Error&) {}
            outer.commit();
        },
        db::Error);
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_EQ(number("select count(*) from t"), 0);
    exec("insert into t values (5)");
    EXPECT_EQ(number("select count(*) from t"), 1);
}

// A failed statement whose error was shown and swallowed (a nested window's handler) while
// a scope is open: the scope cannot commit the rest as if all was written.
TEST_F(ConnectionTest, StatementFailedInsideAScopeDoomsIt)
{
    exec("create table t (id integer primary key)");
    for (bool goesOn : {false, true}) {
        SCOPED_TRACE(goesOn ? "another statement after the failure" : "the scope just ends");
        EXPECT_THROW(
            {
                db::Transaction tx(connection());
                exec("insert into t values (1)");
                try {
                    exec("insert into t values (1)");
                } catch (const db::Error&) {}
                if (goesOn)
                    exec("insert into t values (2)");
                tx.commit();
            },
            db::Error);
        EXPECT_FALSE(connection().inTransaction());
        EXPECT_EQ(number("select count(*) from t"), 0);
    }
    exec("insert into t values (5)");
    EXPECT_EQ(number("select count(*) from t"), 1);
}

}  // namespace
