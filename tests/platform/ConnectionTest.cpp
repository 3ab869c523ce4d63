#include "DbFixture.h"

#include <db/Error.h>
#include <db/Query.h>

TEST_F(DbTest, CyrillicAndQuotesRoundTrip)
{
    exec("create table t (id serial primary key, name varchar(254))");
    exec("insert into t (name) values ('Уголок 50''х5 «Ст3»')");
    db::Query q(&connection());
    q.setSQL("select id, name from t");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q["name"].asString(), QStringLiteral("Уголок 50'х5 «Ст3»"));
}
