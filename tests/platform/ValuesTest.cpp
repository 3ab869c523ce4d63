/*
 * Checks how values move between Qt types and the server through db::Query, db::Table,
 * db::Parameters and the execute and FirstRow helpers: literals built with db::quoted, values
 * bound to "?", named parameters written out as literals, the display text of each type, nulls,
 * and where the current row lands after close, open, filter and sort. Tests that write create
 * table t on the DbTest connection; the others select constant rows.
 */
#include "DbFixture.h"

#include <db/Command.h>
#include <db/Error.h>
#include <db/FirstRow.h>
#include <db/Parameters.h>
#include <db/Query.h>
#include <db/SqlText.h>
#include <db/Table.h>
#include <limits>

namespace {

class ValuesTest : public DbTest {
protected:
    // Opens sql, expects exactly one row and returns field as display text.
    QString readBack(const QString& sql, const QString& field)
    {
        db::Query query(&connection());
        query.setSQL(sql);
        query.Open();
        EXPECT_EQ(query.RecordCount(), 1);
        return query[field].asString();
    }
};

TEST_F(ValuesTest, TypedTextRoundTripsThroughInsertAndSelect)
{
    // Each text probes one hazard: inner quotes, a lone pair of quotes, backslashes with SQL after
    // them, a character outside the basic plane, colon names, and a null string.
    const QString texts[] = {
        QStringLiteral("Уголок 50'х5 «Ст3»"),
        QStringLiteral("''"),
        QStringLiteral("C:\\temp\\новый; drop table t; --"),
        QStringLiteral("ёЁ й ґ € 😀 (после смайлика)"),
        QStringLiteral(":name and ::int look like parameters"),
        QString(),
    };
    exec("create table t (id serial primary key, name varchar(254))");
    // Each text goes in as a quoted literal, one row apiece, so ids follow array order.
    for (const QString& text : texts)
        exec("insert into t (name) values (" + db::quoted(text) + ")");

    db::Query query(&connection());
    query.setSQL("select name from t order by id");
    query.Open();
    ASSERT_EQ(query.RecordCount(), int(std::size(texts)));
    for (const QString& text : texts) {
        EXPECT_EQ(query["name"].asString(), text);
        query.Next();
    }
    // A hand-written literal with the quote doubled finds the stored row, so quoted follows the
    // server's own literal rules.
    EXPECT_EQ(number("select count(*) from t where name = 'Уголок 50''х5 «Ст3»'"), 1);
}

// Values bound to "?" travel apart from the text: typed text is never read as SQL, numbers keep
// their decimal digits, and each type reaches the server as what it is.
TEST_F(ValuesTest, BoundValuesReachTheServerAsTheyAre)
{
    exec("create table t (id bigint, amount numeric, name varchar(254), day date)");
    // Each case holds four bound values and the row as the server stores it, fields joined by '|'
    // with nulls as empty text.
    const struct {
        const char* name;
        QVariant id, amount, text, day;
        const char* stored;
    } cases[] = {
        {"plain", qint64(5000000000), 0.1, QStringLiteral("Лист"), QDate(2026, 3, 12),
         "5000000000|0.1|Лист|2026-03-12"},
        {"text that would be SQL", 1, 12.5, QStringLiteral("x'); drop table t; -- ?"), QDate(),
         "1|12.5|x'); drop table t; -- ?|"},
        {"a colon name and quotes", 2, 1e-7, QStringLiteral(":name ''"), QDate(2024, 2, 29),
         "2|0.0000001|:name ''|2024-02-29"},
        {"nulls", QVariant(), QVariant(), QVariant(), QVariant(), "|||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec("delete from t");
        // 5000000000 needs a 64-bit integer, 0.1 and 1e-7 come back as 0.1 and 0.0000001 after
        // trim_scale, and the ? inside the second text stays text.
        db::execute(connection(), "insert into t values (?, ?, ?, ?)",
                    {c.id, c.amount, c.text, c.day});
        // Looks the row up again by a bound key; is not distinct from lets the all-null case match
        // its null id.
        const db::FirstRow row(connection(),
                               "select concat_ws('|', coalesce(id::text, ''), coalesce("
                               "trim_scale(amount)::text, ''), coalesce(name, ''), coalesce("
                               "day::text, '')) as stored from t where id is not distinct from ?",
                               {c.id});
        ASSERT_TRUE(row.found());
        EXPECT_EQ(row.text("stored"), QString::fromUtf8(c.stored));
    }
    // Each case deletes before inserting, so one row remains, and the drop table in the second
    // text never ran.
    EXPECT_EQ(number("select count(*) from t"), 1) << "the table is still there";
    // A NaN double bound for a numeric column is reported as db::Error.
    EXPECT_THROW(db::execute(connection(), "insert into t (amount) values (?)",
                             {std::numeric_limits<double>::quiet_NaN()}),
                 db::Error);
}

// Texts longer than the buffer bound for their column are read whole, in any block.
TEST_F(ValuesTest, TextLongerThanTheBoundBufferIsReadWhole)
{
    // 9005 characters in body at id 400, 300 in the unsized note at id 401, and 200 emoji in
    // caption at id 401.
    QString longText = QString(9000, QChar(0x0416)) + QStringLiteral("конец");
    QString wideVarchar = QString(300, QChar(0x044F));
    QString emoji;
    for (int i = 0; i < 200; ++i)
        emoji += QStringLiteral("😀");
    exec("create table t (id integer, body text, note varchar, caption varchar(254))");
    // 700 rows; body and note are filled for all, caption stays null except at id 401.
    exec("insert into t select i, 'строка ' || i, 'заметка' from generate_series(1, 700) i");
    exec("update t set body = " + db::quoted(longText) + " where id = 400");
    exec("update t set note = " + db::quoted(wideVarchar) + " where id = 401");
    exec("update t set caption = " + db::quoted(emoji) + " where id = 401");

    db::Query query(&connection());
    query.setSQL("select id, body, note, caption from t order by id");
    query.Open();
    ASSERT_EQ(query.RecordCount(), 700);
    // RecNo is one-based, so 400 is id 400.
    query.setRecNo(400);
    EXPECT_EQ(query["body"].asString(), longText);
    // The next row still reads its own body, so the long value did not run over into it.
    query.Next();
    EXPECT_EQ(query["body"].asString(), QStringLiteral("строка 401"));
    EXPECT_EQ(query["note"].asString(), wideVarchar);
    EXPECT_EQ(query["caption"].asString(), emoji) << "254 characters, 400 UTF-16 units";
    // The last row lies well past the first block read.
    query.Last();
    EXPECT_EQ(query["body"].asString(), QStringLiteral("строка 700"));
}

TEST_F(ValuesTest, ValuesReadAsTheClientShowsThem)
{
    db::Query query(&connection());
    query.setSQL("select 42 as i, 9000000000::bigint as big, 1234.5::numeric(28,6) as money, "
                 "-0.25::numeric(15,2) as neg, 7::numeric(10,0) as id_num, true as yes, "
                 "false as no, '2024-02-29'::date as d, '2024-02-29 13:45:10'::timestamp as ts, "
                 "'2024-02-29 00:00'::timestamp as midnight");
    query.Open();
    EXPECT_EQ(query["i"].asString(), "42");
    EXPECT_EQ(query["big"].asInteger(), 9000000000LL);
    // numeric(28,6) shows without its trailing zeros and with a decimal comma.
    EXPECT_EQ(query["money"].asString(), "1234,5");
    EXPECT_DOUBLE_EQ(query["money"].asFloat(), 1234.5);
    EXPECT_EQ(query["neg"].asString(), "-0,25");
    EXPECT_EQ(query["id_num"].asInteger(), 7);
    EXPECT_EQ(query["id_num"].asString(), "7");
    // Booleans read as 1 and 0 in text and as true and false through asBoolean.
    EXPECT_EQ(query["yes"].asString(), "1");
    EXPECT_EQ(query["no"].asString(), "0");
    EXPECT_TRUE(query["yes"].asBoolean());
    EXPECT_FALSE(query["no"].asBoolean());
    EXPECT_EQ(query["d"].asString(), "29.02.2024");
    EXPECT_EQ(query["d"].asDate(), QDate(2024, 2, 29));
    // A timestamp shows its time only when it has one; midnight reads as a date alone.
    EXPECT_EQ(query["ts"].asString(), "29.02.2024 13:45:10");
    EXPECT_EQ(query["midnight"].asString(), "29.02.2024");
}

TEST_F(ValuesTest, NullsOfEveryType)
{
    db::Query query(&connection());
    query.setSQL("select null::integer as i, null::varchar(254) as s, null::numeric(28,6) as n, "
                 "null::date as d, null::boolean as b, null::text as t, 5 as five");
    query.Open();
    // Each null type gives the same readings: isNull, empty text, zero and an invalid QVariant.
    for (const char* field : {"i", "s", "n", "d", "b", "t"}) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(query[field].isNull());
        EXPECT_EQ(query[field].asString(), QString());
        EXPECT_EQ(query[field].asInteger(), 0);
        EXPECT_FALSE(query[field].value().isValid());
    }
    EXPECT_FALSE(query["five"].isNull());
}

TEST_F(ValuesTest, ParametersBesideCastsQuotesAndComments)
{
    db::Query query(&connection());
    // Appended lines must be joined by line breaks, or the -- comment closing the second line
    // would swallow the from clause.
    query.SQL() << "select :n::integer * 2 as doubled, ':quoted' as q1, 'it''s :x' as q2,"
                << "  \"a:b\".v as v, :typed::text as typed, :day as day, :none as none -- :c"
                << "from (select 1 as v) \"a:b\"";
    // Only real parameters count, in order of appearance: the ::integer and ::text casts,
    // ':quoted' and 'it''s :x', the "a:b" identifier and :c in the comment are left out.
    EXPECT_EQ(db::Parameters::namesIn(query.sqlText()), QStringList({"n", "typed", "day", "none"}));
    // "N" sets :n, so names match without regard to case.
    query.setParam("N", 21);
    // A value holding a quote and :n goes in as one literal and is not expanded again.
    query.setParam("typed", QStringLiteral("O'Brien :n"));
    query.setParam("day", QDate(2024, 3, 8));
    // An invalid QVariant arrives as SQL null.
    query.setParam("none", QVariant());
    query.Open();
    EXPECT_EQ(query["doubled"].asInteger(), 42);
    EXPECT_EQ(query["q1"].asString(), ":quoted");
    EXPECT_EQ(query["q2"].asString(), "it's :x");
    EXPECT_EQ(query["typed"].asString(), "O'Brien :n");
    EXPECT_EQ(query["day"].asString(), "08.03.2024");
    EXPECT_TRUE(query["none"].isNull());
}

TEST_F(ValuesTest, MissingParameterIsAnErrorNamingIt)
{
    db::Query query(&connection());
    query.setSQL("select * from cmn_msm.msm where id = :id_msm");
    try {
        query.Open();
        FAIL() << "opened without its parameter";
    } catch (const db::Error& e) {
        // The error names the parameter with its colon, and the query is left closed.
        EXPECT_TRUE(e.message().contains(":id_msm")) << e.what();
    }
    EXPECT_FALSE(query.Active());
}

TEST_F(ValuesTest, ParameterValuesAsLiterals)
{
    db::Parameters params;
    params.setValue("a", true);
    params.setValue("b", 2.5);
    params.setValue("c", -7);
    params.setValue("d", QString("x'y"));
    // Each value becomes a literal of its type; ::e is a cast and arr[1:2] a slice, so neither is
    // taken for a parameter.
    EXPECT_EQ(params.bind(":a,:b,:c,:d,::e,arr[1:2]"), "true,2.5,-7,'x''y',::e,arr[1:2]");
    // A date box left empty gives no date at all, not text the server cannot read.
    params.setValue("day", QDate());
    params.setValue("moment", QDateTime());
    EXPECT_EQ(params.bind(":day, :moment"), "NULL, NULL");
    params.setValue("inf", std::numeric_limits<double>::infinity());
    params.setValue("nan", std::numeric_limits<double>::quiet_NaN());
    // Infinity and NaN are written as quoted float8 literals.
    EXPECT_EQ(params.bind(":inf :nan"), "'Infinity'::float8 'NaN'::float8");
}

// The refresh pattern: remember RecNo, close, open, put it back; filter and sort stay on.
TEST_F(ValuesTest, RecNoKeptAcrossCloseAndOpen)
{
    exec("create table t (id integer, name varchar(254))");
    exec("insert into t select i, 'Деталь ' || i from generate_series(1, 10) i");
    db::Query query(&connection());
    query.setSQL("select id, name from t order by id");
    query.Open();
    query.setFilter("id>2");
    query.setFiltered(true);
    query.setSort("id DESC");
    // id>2 keeps ids 3 to 10 and the descending sort gives 10, 9, 8, so row 3 is id 8.
    query.setRecNo(3);
    ASSERT_EQ(query["id"].asInt(), 8);

    int recNo = query.RecNo();
    exec("update t set name = 'Изменено' where id = 8");
    query.Close();
    // Closed, the query has no current row and no fields.
    EXPECT_EQ(query.RecNo(), 0);
    EXPECT_THROW(query.FieldByName("id"), db::Error);
    // Filter and sort outlive Close, so the reopened result again has 8 rows in the same order,
    // and row 3 is id 8 with its new name.
    query.Open();
    if (!query.IsEmpty())
        query.setRecNo(recNo);
    EXPECT_EQ(query.RecNo(), 3);
    EXPECT_EQ(query["id"].asInt(), 8);
    EXPECT_EQ(query["name"].asString(), "Изменено");
    EXPECT_EQ(query.RecordCount(), 8);

    // Now only ids 3 and 4 pass the filter, shown as 4, 3; asking for row 3 lands on row 2, id 3.
    exec("delete from t where id > 4");
    query.Close();
    query.Open();
    query.setRecNo(recNo);
    EXPECT_EQ(query.RecNo(), 2) << "a row number past the end lands on the last row";
    EXPECT_EQ(query["id"].asInt(), 3);
}

// A filter or sort set for other columns must not leave the dataset half open.
TEST_F(ValuesTest, ExpressionsThatNoLongerFitAreDroppedOnOpen)
{
    db::Query query(&connection());
    int opened = 0;
    // Counts each Open that completes.
    QObject::connect(&query, &db::Query::opened, [&] { ++opened; });
    query.setSQL("select 1 as id, 'а' as name union all select 2, 'б'");
    query.setFilter("name like 'б%'");
    query.setFiltered(true);
    query.setSort("name DESC");
    query.Open();
    ASSERT_EQ(query.RecordCount(), 1);
    query.Close();

    // The new SQL has no name column, so the old filter and sort no longer apply.
    query.setSQL("select 7 as id union all select 8");
    query.Open();
    EXPECT_TRUE(query.Active());
    // Open dropped them and still succeeded: both rows, in the order the SQL gives, with the first
    // current.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(query.RecNo(), 1);
    EXPECT_EQ(query["id"].asInt(), 7);
}

TEST_F(ValuesTest, NavigationOverAnEmptyResult)
{
    db::Query query(&connection());
    query.setSQL("select 1 as id where false");
    query.Open();
    // An empty result is at Eof with RecNo 0, and moving does not change that.
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.RecNo(), 0);
    query.setRecNo(1);
    query.Next();
    EXPECT_EQ(query.RecNo(), 0);
    // A field of the empty result reads as null instead of throwing.
    EXPECT_TRUE(query["id"].isNull());
}

TEST_F(ValuesTest, TableEditAndPostWritesTheCurrentRow)
{
    exec("create table t (id integer, s_caption varchar(254), n numeric(15,2))");
    exec("insert into t values (1, 'один', 1), (2, 'два', 2)");
    db::Table table(&connection());
    table.setTableName("t");
    // Rows come in id order, so RecNo 2 is id 2.
    table.setOrderBy("id");
    table.Open();
    table.setRecNo(2);
    table.Edit();
    table.setValue("s_caption", QStringLiteral("д'ва"));
    table.setValue("n", 2.75);
    // Post writes the edited row and keeps it current; the server reads back n with a decimal
    // comma, and row 1 is untouched.
    table.Post();
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(table["s_caption"].asString(), "д'ва");
    EXPECT_EQ(scalar("select n from t where id = 2"), "2,75");
    EXPECT_EQ(scalar("select s_caption from t where id = 1"), "один");
    // After Post the table is no longer editing, so setValue throws until Edit is called again.
    EXPECT_THROW(table.setValue("s_caption", "x"), db::Error);
}

}  // namespace
