#pragma once

#include <QString>
#include <db/Connection.h>
#include <functional>
#include <gtest/gtest.h>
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

    // Another workstation: a connection of its own to the test database.
    std::unique_ptr<db::Connection> workstation();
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
