#include <data/SqlNumber.h>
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

INSTANTIATE_TEST_SUITE_P(DataModule, SqlNumberCases, ::testing::ValuesIn(kSqlNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
