#pragma once

#include <QString>
#include <db/Connection.h>
#include <gtest/gtest.h>
#include <memory>

// Each test gets a fresh database copied from a template (schema, reference rows and
// logins; the demo plant with DemoDbTest) and a connection to it as the superuser.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Which template the fresh database is copied from.
    virtual bool wantsDemo() const { return false; }

    db::Connection& connection() { return *connection_; }
    QString scalar(const QString& sql);     // first column of the first row, "" for NULL
    long long number(const QString& sql);   // first column of the first row as an integer
    void exec(const QString& sql);          // throws db::Error on failure
    QString databaseName() const;

private:
    std::unique_ptr<db::Connection> connection_;
};

class DemoDbTest : public DbTest {
protected:
    bool wantsDemo() const override { return true; }
};
