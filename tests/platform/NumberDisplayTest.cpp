/*
 * Tests the display helpers for money and quantities and the rule that marks a grid column as
 * money by its field name or caption.
 */
#include <gtest/gtest.h>
#include <ui/NumberDisplay.h>

namespace {

// Kopecks always; a price's parts of a kopeck where it has them, as the database keeps them.
TEST(NumberDisplayTest, SumsReadWithKopecksAndGroupedThousands)
{
    struct Case {
        double value;
        const char* shown;
    };
    // Money always has two decimals and spaces between thousands, rounded so that 0.1+0.2 shows
    // 0,30 and -0.00001 shows 0,00 without a minus. Values with finer parts keep up to four
    // decimals: 150.125 stays 150,125 and 1234.56789 becomes 1 234,5679.
    for (const Case& c :
         {Case{0, "0,00"}, Case{179, "179,00"}, Case{889, "889,00"}, Case{1234.5, "1 234,50"},
          Case{1234567.89, "1 234 567,89"}, Case{-1234.5, "-1 234,50"}, Case{0.1 + 0.2, "0,30"},
          Case{-0.00001, "0,00"}, Case{150.125, "150,125"}, Case{1234.56789, "1 234,5679"}})
        EXPECT_EQ(ui::moneyText(c.value), QString::fromUtf8(c.shown)) << c.value;
}

TEST(NumberDisplayTest, QuantitiesKeepNoTrailingZerosAndNoGrouping)
{
    // Quantities use the comma, drop trailing zeros and have no thousands separator, so 1500 stays
    // 1500.
    EXPECT_EQ(ui::quantityText(12.5), "12,5");
    EXPECT_EQ(ui::quantityText(3), "3");
    EXPECT_EQ(ui::quantityText(1500), "1500");
    EXPECT_EQ(ui::quantityText(0.125), "0,125");
}

TEST(NumberDisplayTest, MoneyColumnsAreKnownByFieldOrCaptionInRoubles)
{
    struct Case {
        const char* field;
        const char* title;
        bool money;
    };
    // In these cases, fields containing price or summa and captions ending "(р.)" are money.
    // Counts, needs, a percentage column named prize and a request number are not.
    for (const Case& c :
         {Case{"price", "Цена", true}, Case{"summa", "Сумма", true}, Case{"gds_price", "МТР", true},
          Case{"job_price_s", "Работа (р.)", true}, Case{"total", "Итого (р.)", true},
          Case{"cnt", "Кол-во", false}, Case{"gds_need", "Потребность", false},
          Case{"prize", "Премия (%)", false}, Case{"id", "№ заявки", false}})
        EXPECT_EQ(ui::isMoneyColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title)),
                  c.money)
            << c.field;
}

}  // namespace
