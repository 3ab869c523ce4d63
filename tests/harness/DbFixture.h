#pragma once

#include "PlantBuilder.h"

#include <QString>
#include <db/Connection.h>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

// Each test gets a fresh database copied from a template (schema, reference rows and
// logins; the demo plant with DemoDbTest) and a connection to it as the superuser.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Which template the fresh database is copied from.
    virtual bool wantsDemo() const { return false; }

    db::Connection& connection() { return *connection_; }
    QString scalar(const QString& sql);    // first column of the first row, "" for NULL
    long long number(const QString& sql);  // first column of the first row as an integer
    void exec(const QString& sql);         // throws db::Error on failure
    QString databaseName() const;
    // Runs the action while the database fails the first write of that kind ("update on
    // stk_stocks.stock"), as a server error part way through would; the action must throw.
    void expectFailureAt(const QString& write, const std::function<void()>& action);
    // Every row of the tables, as one text: equal before and after means nothing was written.
    QString contentsOf(std::initializer_list<const char*> tables);

    // The test's own rows, written through its connection.
    PlantBuilder plant{[this]() -> db::Connection& { return connection(); }};

    // Sets the reserve of the stock rows `rows` selects (a condition on stk_stocks.stock) to
    // `reserve` (a number, or an expression of the row such as "count"): what the lines of
    // the row's own reservations do not hold is held by issue line 0, a line of nobody's, as
    // the database keeps every reserve equal to its reservations.
    void reserveElsewhere(const QString& rows, const QString& reserve);

    // Another workstation: a connection of its own to the test database.
    std::unique_ptr<db::Connection> workstation();
    // The same, signed in with one of the plant's logins ("sklad", "sklad1").
    std::unique_ptr<db::Connection> workstation(const QString& login, const QString& password);
    // Waits, ten seconds at most, until a session of the test database waits for a lock: the
    // moment a race lets the first workstation go on. Polls on `on` (the fixture's connection
    // by default); a failure when nobody waits.
    bool waitForALockWait(db::Connection* on = nullptr);
    // The message of the Refusal an action throws; empty when it goes through.
    static QString refusalOf(const std::function<void()>& action);
    // Two workstations at once: the first acts and keeps its transaction open, the second
    // starts meanwhile and must wait for the first's locks; then the first commits. Returns
    // the second's refusal, empty when it went through; any other error of it fails the test.
    QString race(const std::function<void(db::Connection&)>& first,
                 const std::function<void(db::Connection&)>& second);

    // What a workstation met in crossed(): its refusal, or any other error.
    struct Met {
        QString refusal;
        std::string error;
    };
    // Two workstations whose actions cross: a third holds the rows `held` selects, so that
    // the first stops part way, keeping what it has locked so far; the second starts and
    // waits as well; then the third lets go. Whatever order each locks in, neither may end in
    // a deadlock: both errors are to be empty.
    std::pair<Met, Met> crossed(const QString& held,
                                const std::function<void(db::Connection&)>& first,
                                const std::function<void(db::Connection&)>& second);

private:
    std::unique_ptr<db::Connection> connection_;
};

class DemoDbTest : public DbTest {
protected:
    bool wantsDemo() const override { return true; }
};

// A small plant built over Base (DbTest, AppTest or their demo forms) once Base is set up.
template <typename Base>
class PlantFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!::testing::Test::HasFatalFailure())
            build(this->plant);
    }

    virtual void build(PlantBuilder& plant) = 0;
};
