/*
 * Checks the client-side filter and sort expressions of db::Query against one fixed six-row result
 * read through the real PostgreSQL driver. One connection and one query are opened once for the
 * whole suite. SetUp clears filter, filtering and sort, so each case starts from all rows in id
 * order. The parameter tables pair expressions with the ids expected to stay visible, or with a
 * db::Error that must leave the view and its current row untouched. The remaining tests cover
 * switching on a stored bad filter, the text of the error, keeping the current row, case-blind
 * stable text sorting and Locate.
 */
#include "TestDatabase.h"

#include <db/Connection.h>
#include <db/Error.h>
#include <db/Query.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Six rows with the column types the windows filter on: integer, text with Cyrillic in both
// cases and a quote, numeric, date, boolean, and a row of nulls.
const char* kRows =
    "select * from (values "
    "(1, 'Уголок 50х5'::varchar(254), 12.5::numeric(28,6), '2024-01-15'::date, true), "
    "(2, 'уголок 63х6', 0, '2024-02-01', false), "
    "(3, 'Швеллер 10', 3, null, true), "
    "(4, 'O''Brien', -1.5, '2023-12-31', false), "
    "(5, null, null, '2024-01-15', null), "
    "(6, 'Лист 2х1000', 1000, '2024-03-01', true)"
    ") as t(id, name, qty, d, flag) order by id";

// Walks the query from First to Eof and collects each visible id in order. The query is left at
// Eof, so callers that check RecNo or the current field must do it before calling this.
QList<int> visibleIds(db::Query& query)
{
    QList<int> ids;
    for (query.First(); !query.Eof(); query.Next())
        ids << query["id"].asInt();
    return ids;
}

// The rows are read once through the real driver; every case filters or sorts them anew.
class ExpressionTest : public ::testing::Test {
protected:
    // Runs once for the suite. The connection is opened before the query is built on it, and the
    // query stays open for every case, which only changes its view of the rows.
    static void SetUpTestSuite()
    {
        connection_ = std::make_unique<db::Connection>();
        connection_->setConnectionString(testdb::connectionString("postgres"));
        connection_->Open();
        query_ = std::make_unique<db::Query>(connection_.get());
        query_->setSQL(kRows);
        query_->Open();
    }

    // The query is released before the connection it was built on.
    static void TearDownTestSuite()
    {
        query_.reset();
        connection_.reset();
    }

    // Each case starts with filtering off, no filter text and no sort, so it sees all six rows in
    // id order whatever the previous case left.
    void SetUp() override
    {
        query_->setFiltered(false);
        query_->setFilter({});
        query_->setSort({});
    }

    // Static, so every case shares the same open query and its six fetched rows.
    static std::unique_ptr<db::Connection> connection_;
    static std::unique_ptr<db::Query> query_;
};

std::unique_ptr<db::Connection> ExpressionTest::connection_;
std::unique_ptr<db::Query> ExpressionTest::query_;

// One view case: name becomes the test's name, an empty filter or sort means none, and ids is the
// exact visible order expected.
struct ViewCase {
    const char* name;
    const char* filter;
    const char* sort;
    QList<int> ids;
};

// Nulls behave as the smallest value. Comparisons skip them: "qty<=0" gives rows 2 (0) and 4
// (-1.5), but not row 5. Sorts put them first ascending and last descending. For example, "d DESC,
// name ASC" gives 6, 2, then the two 15.01.2024 rows with null name first (5, 1), then 4, then 3
// with no date. Dates are written dd.mm.yyyy, and like on a number matches its text with a decimal
// comma.
const ViewCase kViewCases[] = {
    {"PrefixLikeIgnoresCase", "name like 'уг%'", "", {1, 2}},
    {"PrefixLikeOfCapital", "name like 'УГОЛОК 5%'", "", {1}},
    {"AnywhereLike", "name like '%10%'", "", {3, 6}},
    {"SuffixLike", "name like '%х6'", "", {2}},
    {"WholeLike", "name like 'швеллер 10'", "", {3}},
    {"LikeWithOneCharWildcard", "name like 'уголок _3%'", "", {2}},
    {"LikeOnNumberSeesDecimalComma", "qty like '12,5%'", "", {1}},
    {"EqualsText", "name = 'Швеллер 10'", "", {3}},
    {"DoubledQuoteInText", "name = 'O''Brien'", "", {4}},
    {"DoubledQuoteInLike", "name like 'o''b%'", "", {4}},
    {"EqualsNumber", "id=3", "", {3}},
    {"NotEquals", "id<>3", "", {1, 2, 4, 5, 6}},
    {"NotEqualsBang", "id != 3", "", {1, 2, 4, 5, 6}},
    {"Greater", "qty>0", "", {1, 3, 6}},
    {"LessThanNegative", "qty<-1", "", {4}},
    {"GreaterOrEqual", "qty>=3", "", {1, 3, 6}},
    {"LessOrEqualSkipsNull", "qty<=0", "", {2, 4}},
    {"DecimalNumber", "qty=12.5", "", {1}},
    {"TextOrderIgnoresCase", "name>='ш'", "", {3}},
    {"DateEquals", "d='15.01.2024'", "", {1, 5}},
    {"DateFrom", "d>='01.01.2024'", "", {1, 2, 5, 6}},
    {"BooleanTrue", "flag=1", "", {1, 3, 6}},
    {"BooleanFalse", "flag=0", "", {2, 4}},
    {"And", "qty>0 and name like 'у%'", "", {1}},
    {"AndOfThree", "id>1 and id<6 and flag=1", "", {3}},
    {"OrInParentheses", "(id=1 or id=2) and flag=1", "", {1}},
    {"IsNull", "name is null", "", {5}},
    {"KeywordsInCapitals", "ID>4 AND NAME LIKE 'Л%'", "", {6}},
    {"NothingMatches", "name like 'я%'", "", {}},
    {"SortDescending", "", "id DESC", {6, 5, 4, 3, 2, 1}},
    {"SortTextIgnoresCaseNullFirst", "", "name", {5, 4, 6, 1, 2, 3}},
    {"SortTwoKeys", "", "d DESC, name ASC", {6, 2, 5, 1, 4, 3}},
    {"SortNumberThenId", "", "qty ASC, id DESC", {5, 4, 2, 3, 1, 6}},
    {"SortBoolean", "", "flag desc, id desc", {6, 3, 1, 4, 2, 5}},
    {"FilterAndSort", "flag=1", "qty DESC", {6, 1, 3}},
};

// Shares the suite's open query and takes one ViewCase per instance.
class ViewCases : public ExpressionTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewCases, ShowsTheRowsInOrder)
{
    const ViewCase& c = GetParam();
    // The filter text is set before filtering is switched on. With an empty filter and filtering
    // on, all six rows stay visible, as the sort-only cases expect.
    query_->setFilter(QString::fromUtf8(c.filter));
    query_->setFiltered(true);
    query_->setSort(QString::fromUtf8(c.sort));
    EXPECT_EQ(visibleIds(*query_), c.ids);
    // RecordCount counts only the rows that pass the filter, so it must equal the number of
    // expected ids.
    EXPECT_EQ(query_->RecordCount(), c.ids.size());
}

// Each instance is named after its case's name field, so names must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Platform, ViewCases, ::testing::ValuesIn(kViewCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    const char* filter;
    const char* sort;
};

// Each case fills exactly one of filter or sort, and the test picks the setter by whether filter
// is empty.
const MalformedCase kMalformed[] = {
    {"LikeWithoutText", "name like", ""},
    {"LikeWithNumber", "name like 5", ""},
    {"ComparisonWithoutValue", "id =", ""},
    {"UnknownField", "nosuch=1", ""},
    {"UnclosedQuote", "name like 'abc", ""},
    {"DanglingAnd", "id=1 and", ""},
    {"UnknownOperator", "id ! 3", ""},
    {"UnclosedParenthesis", "(id=1", ""},
    {"TwoValues", "id=1 2", ""},
    {"BadDate", "d='35.13.2024'", ""},
    {"SortByUnknownField", "", "nosuch ASC"},
    {"SortDirection", "", "id UP"},
    {"SortTooManyWords", "", "id ASC DESC"},
};

class MalformedCases : public ExpressionTest,
                       public ::testing::WithParamInterface<MalformedCase> {};

// A bad expression is a db::Error and the list stays as it was, on the same row.
TEST_P(MalformedCases, ThrowAndLeaveTheViewAsItWas)
{
    const MalformedCase& c = GetParam();
    query_->setFilter("flag=1");
    query_->setFiltered(true);
    query_->setSort("id DESC");
    // With flag=1 and id DESC the visible rows are 6, 3, 1, so record 2 is id 3. Every case must
    // leave the query on that row.
    query_->setRecNo(2);
    ASSERT_EQ(query_->FieldByName("id").asInt(), 3);

    // An empty filter string marks a sort case.
    if (*c.filter) {
        EXPECT_THROW(query_->setFilter(QString::fromUtf8(c.filter)), db::Error);
        EXPECT_EQ(query_->Filter(), "flag=1");
    } else {
        EXPECT_THROW(query_->setSort(QString::fromUtf8(c.sort)), db::Error);
        EXPECT_EQ(query_->Sort(), "id DESC");
    }
    EXPECT_TRUE(query_->Filtered());
    EXPECT_EQ(query_->RecNo(), 2);
    EXPECT_EQ(query_->FieldByName("id").asInt(), 3);
    // Checked last, because visibleIds moves the current row to the end.
    EXPECT_EQ(visibleIds(*query_), QList<int>({6, 3, 1}));
}

INSTANTIATE_TEST_SUITE_P(Platform, MalformedCases, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

// Filtering is off, so the bad text is stored without complaint. It fails only when filtering is
// switched on, and filtering then stays off with all six rows visible.
TEST_F(ExpressionTest, MalformedFilterIsRejectedWhenSwitchedOn)
{
    query_->setFilter("name like");
    EXPECT_THROW(query_->setFiltered(true), db::Error);
    EXPECT_FALSE(query_->Filtered());
    EXPECT_EQ(query_->RecordCount(), 6);
}

TEST_F(ExpressionTest, ErrorNamesTheExpression)
{
    // Filtering is on before the filter is set, so setFilter parses the text at once and throws
    // there.
    query_->setFiltered(true);
    try {
        query_->setFilter("marka like '%10");
        FAIL() << "no error";
    } catch (const db::Error& e) {
        // The message must quote the whole expression as given, including the unclosed quote.
        EXPECT_TRUE(e.message().contains("marka like '%10")) << e.what();
    }
}

TEST_F(ExpressionTest, ChangingTheFilterKeepsTheCurrentRowWhenItStaysVisible)
{
    // Unfiltered, record 4 is id 4. With id>2 the visible rows are 3, 4, 5, 6, so the same row
    // becomes record 2. With id<3 id 4 is gone, and the view moves to record 1.
    query_->setRecNo(4);  // id 4
    query_->setFilter("id>2");
    query_->setFiltered(true);
    EXPECT_EQ(query_->FieldByName("id").asInt(), 4);
    EXPECT_EQ(query_->RecNo(), 2);
    query_->setFilter("id<3");
    EXPECT_EQ(query_->RecNo(), 1);
    query_->setFiltered(false);
    EXPECT_EQ(query_->RecordCount(), 6);
}

// Texts sharing long prefixes, prefixes of one another, in both cases and alphabets: the
// sorted list is in case-blind order, and equal texts keep their fetched order.
TEST_F(ExpressionTest, TextSortIsCaseBlindAndStable)
{
    // A second query on the shared connection with thirteen texts, including an empty one and one
    // starting with an emoji. Only the sort is checked, not the filter.
    db::Query names(connection_.get());
    names.setSQL("select * from (values (1, 'Уголок стальной 50х5'), (2, 'уголок стальной 50'),"
                 " (3, 'УГОЛОК СТАЛЬНОЙ 50Х5'), (4, 'Уголок стальной 50х5 №2'), (5, 'Ёрш'),"
                 " (6, 'ерш'), (7, 'Abc'), (8, 'abcd'), (9, 'ABC'), (10, ''), (11, '😀 знак'),"
                 " (12, 'уголок стальной 50х5'), (13, 'Ж')) as t(id, name)");
    names.Open();
    names.setSort("name");
    QStringList sorted;
    QList<int> ids;
    for (names.First(); !names.Eof(); names.Next()) {
        sorted << names["name"].asString();
        ids << names["id"].asInt();
    }
    ASSERT_EQ(sorted.size(), 13);
    // Compares each neighbouring pair without case. A result of 0 means equal texts, which must
    // keep rising ids. For example ids 1, 3 and 12 differ only in case and must appear in that
    // order.
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        int order = sorted[i - 1].compare(sorted[i], Qt::CaseInsensitive);
        EXPECT_LE(order, 0) << sorted[i - 1].toStdString() << " / " << sorted[i].toStdString();
        if (order == 0) {
            EXPECT_LT(ids[i - 1], ids[i]) << sorted[i].toStdString();
        }
    }
    // Descending reverses the order: the emoji text comes first and the empty text ends the list.
    names.setSort("name DESC");
    names.First();
    EXPECT_EQ(names["name"].asString(), QStringLiteral("😀 знак"));
    names.Last();
    EXPECT_EQ(names["name"].asString(), QString());
}

TEST_F(ExpressionTest, LocateFindsAmongVisibleRows)
{
    // With id DESC the visible order is 6 down to 1, so O'Brien (id 4) is record 3 and id 6 is
    // record 1. Locate matches qty 12.5 given as a number or as text with a decimal comma. A
    // failed Locate returns false and stays on the current row, and an unknown field throws.
    query_->setSort("id DESC");
    EXPECT_TRUE(query_->Locate("name", QStringLiteral("O'Brien")));
    EXPECT_EQ(query_->RecNo(), 3);
    EXPECT_TRUE(query_->Locate("id", 6));
    EXPECT_EQ(query_->RecNo(), 1);
    EXPECT_TRUE(query_->Locate("qty", 12.5));
    EXPECT_EQ(query_->FieldByName("id").asInt(), 1);
    query_->First();
    EXPECT_TRUE(query_->Locate("qty", QStringLiteral("12,5")));
    EXPECT_EQ(query_->FieldByName("id").asInt(), 1);
    EXPECT_FALSE(query_->Locate("id", 42));
    EXPECT_EQ(query_->FieldByName("id").asInt(), 1);
    EXPECT_THROW(query_->Locate("nosuch", 1), db::Error);
}

}  // namespace
