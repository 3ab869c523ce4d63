/*
 * Checks db::quoted, which wraps text in single quotes, doubles each inner quote and leaves
 * backslashes and every other character alone, and the number helpers, which write a decimal comma
 * and read either a comma or a dot with spaces around.
 */
#include <db/SqlText.h>
#include <gtest/gtest.h>

namespace {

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
    // Anything left after the number makes the whole text fail, not just the tail.
    EXPECT_FALSE(db::parseNumber("12,5 кг", &value));
}

}  // namespace
