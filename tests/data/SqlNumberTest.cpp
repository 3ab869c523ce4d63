/*
 * Table-driven test of SqlNumber: each case gives a text and a separator, and either the literal
 * expected back or null, in which case SqlNumber must throw Refusal. Every table entry runs once
 * as its own test instance.
 */
#include <data/Refusal.h>
#include <data/SqlNumber.h>
#include <gtest/gtest.h>

namespace {

struct SqlNumberCase {
    const char* name;
    const char* text;
    const char* separator;
    const char* expected;  // null: refused
};

// Cases with a point or comma separator swap whichever of the two the text holds, so "12,5" with
// "." gives "12.5". Empty text becomes "0", but only when the separator itself fits.
const SqlNumberCase kSqlNumberCases[] = {
    {"EmptyIsZero", "", ".", "0"},
    {"CommaToPoint", "12,5", ".", "12.5"},
    {"PointToComma", "12.5", ",", "12,5"},
    {"PointStays", "0.25", ".", "0.25"},
    {"NoSeparatorUnchanged", "7", ".", "7"},
    {"Negative", "-0,5", ".", "-0.5"},
    {"NothingBeforeTheSeparator", ",5", ".", ".5"},
    {"NothingAfterTheSeparator", "5,", ".", "5."},
    {"TwoSeparators", "1.234,5", ".", nullptr},
    {"Spaces", " -0,5 ", ".", nullptr},
    {"Letters", "abc", ".", nullptr},
    {"AMinusAlone", "-", ".", nullptr},
    {"ASeparatorAlone", ",", ".", nullptr},
    {"APlus", "+5", ".", nullptr},
    {"AnExponent", "1e5", ".", nullptr},
    {"SqlAfterTheNumber", "1); delete from ver; --", ".", nullptr},
    {"DigitsOfAnotherScript", "١٢", ".", nullptr},
    {"EmptySeparator", "1,5", "", nullptr},
    {"LongerSeparator", "3,25", "::", nullptr},
    {"SqlAsTheSeparator", "1,5", "0); delete from ver; --", nullptr},
    {"AnySeparatorOfAnEmptyText", "", ";", nullptr},
};

class SqlNumberCases : public ::testing::TestWithParam<SqlNumberCase> {};

TEST_P(SqlNumberCases, WritesTheLiteralOrRefuses)
{
    const SqlNumberCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QString separator = QString::fromUtf8(c.separator);
    if (c.expected) {
        EXPECT_EQ(SqlNumber(text, separator), QString::fromUtf8(c.expected));
        return;
    }
    try {
        SqlNumber(text, separator);
        // Reached only if SqlNumber returned instead of throwing.
        ADD_FAILURE() << "not refused";
    } catch (const Refusal& refusal) {
        // The message names what was refused.
        const bool separatorFits = separator == "." || separator == ",";
        // For "LongerSeparator" the message must contain "::"; for "Letters" it must contain
        // "abc".
        EXPECT_TRUE(refusal.message().contains(separatorFits ? text : separator)) << refusal.what();
    }
}

// Each case's name becomes its test name, so names must stay unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(DataModule, SqlNumberCases, ::testing::ValuesIn(kSqlNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
