#include "DbFixture.h"

#include "TestDatabase.h"

#include <db/Command.h>
#include <db/Query.h>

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

QString DbTest::databaseName() const
{
    return testdb::processDatabase();
}
