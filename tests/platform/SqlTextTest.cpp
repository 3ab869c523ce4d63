#include <SqlNumber.h>
#include <db/SqlText.h>
#include <gtest/gtest.h>

namespace {

struct SqlNumberCase {
    const char* name;
    const char* text;
    const char* separator;
    const char* expected;
};

const SqlNumberCase kSqlNumberCases[] = {
    {"EmptyIsZero", "", ".", "0"},
    {"EmptyIsZeroWhateverTheSeparator", "", "", "0"},
    {"CommaToPoint", "12,5", ".", "12.5"},
    {"OnlyTheFirstCommaAndPointsStay", "1.234,5", ".", "1.234.5"},
    {"PointToComma", "12.5", ",", "12,5"},
    {"NoSeparatorUnchanged", "7", ".", "7"},
    {"EmptySeparatorRemovesIt", "1,5", "", "15"},
    {"LongerSeparator", "3,25", "::", "3::25"},
    {"FirstPointWhenNoComma", "1.2.3", ",", "1,2.3"},
    {"SignsAndSpacesStay", " -0,5 ", ".", " -0.5 "},
    {"NotANumberGoesThrough", "abc", ".", "abc"},
};

class SqlNumberCases : public ::testing::TestWithParam<SqlNumberCase> {};

TEST_P(SqlNumberCases, WritesTheLiteral)
{
    const SqlNumberCase& c = GetParam();
    EXPECT_EQ(SqlNumber(QString::fromUtf8(c.text), QString::fromUtf8(c.separator)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Platform, SqlNumberCases, ::testing::ValuesIn(kSqlNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlText, QuotedDoublesQuotesAndChangesNothingElse)
{
    EXPECT_EQ(db::quoted("O'Brien"), "'O''Brien'");
    EXPECT_EQ(db::quoted("''"), "''''''");
    EXPECT_EQ(db::quoted(QStringLiteral(" Уголок\\n ")), QStringLiteral("' Уголок\\n '"));
    EXPECT_EQ(db::quoted({}), "''");
}

TEST(SqlText, NumbersShownWithADecimalComma)
{
    EXPECT_EQ(db::numberText(12.5), "12,5");
    EXPECT_EQ(db::numberText(-0.125), "-0,125");
    EXPECT_EQ(db::numberText(1000000), "1000000");
    double value = 0;
    EXPECT_TRUE(db::parseNumber(" 12,5 ", &value));
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_TRUE(db::parseNumber("-3.25", &value));
    EXPECT_DOUBLE_EQ(value, -3.25);
    EXPECT_FALSE(db::parseNumber("", &value));
    EXPECT_FALSE(db::parseNumber("12,5 кг", &value));
}

} // namespace
