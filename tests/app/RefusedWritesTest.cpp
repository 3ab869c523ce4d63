// What the user sees when the server refuses what an action wrote (a constraint of the
// database): a clear message in place of the driver's text, and nothing of the action kept.
#include <AppFixture.h>
#include <data/TDataModule6.h>
#include <db/Connection.h>
#include <gtest/gtest.h>
#include <ui/Handlers.h>

namespace {

const QString kChanged = QStringLiteral(
    "Действие отменено: данные изменились на другом рабочем месте (остаток или резерв склада "
    "не сошёлся бы). Ничего не записано: обновите список и повторите.");
const QString kExists = QStringLiteral(
    "Действие отменено: такая запись уже есть — её только что сделали на другом рабочем месте. "
    "Ничего не записано: обновите список и повторите.");
const QString kLinked = QStringLiteral(
    "Действие отменено: запись связана с другими данными, или связанную запись только что "
    "удалили на другом рабочем месте. Ничего не записано.");

// A warehouse holding 5 of an item at 1.
class RefusedWritesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (HasFatalFailure())
            return;
        warehouse = number("insert into cmn_department.department(s_caption, type) values "
                           "('Сырьё', 2) returning id");
        item = number("insert into cmn_inventory_items.inventory_items(marka, id_type, id_msm) "
                      "values ('Лист', 0, 1) returning id");
        row = number(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, count, price) "
                                    "values (%1, %2, 5, 1) returning id")
                         .arg(warehouse)
                         .arg(item));
    }

    QString stock()
    {
        return scalar("select string_agg(trim_scale(count) || '/' || trim_scale(reserve) || '@' "
                      "|| trim_scale(price), ' ' order by id) from stk_stocks.stock");
    }

    long long warehouse = 0, item = 0, row = 0;
};

// Each action writes the row's price first, as a handler's transaction does, and then what the
// server refuses: at once, or at commit.
TEST_F(RefusedWritesTest, TheUserIsToldWhatHappenedAndNothingOfTheActionIsKept)
{
    const QString stockRow = QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, count) "
                                            "values (%1, %2, 1)");
    const struct {
        const char* name;
        QString refused;
        QString message;
    } cases[] = {
        {"stock below nothing",
         QStringLiteral("update stk_stocks.stock set count = count - 6 where id = %1").arg(row),
         kChanged},
        {"a second row of the item in the warehouse", stockRow.arg(warehouse).arg(item), kExists},
        {"a row of an item that is gone", stockRow.arg(warehouse).arg(item + 1000), kLinked},
        {"a reserve that no reservation holds, found at commit",
         QStringLiteral("update stk_stocks.stock set reserve = 1 where id = %1").arg(row),
         kChanged},
    };
    const QString before = stock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.expect(c.message, ui::mrOk, QStringLiteral("Ошибка"));
        ui::guarded([&] {
            db::Transaction tx(*DataModule6->ADO_DB);
            DataModule6->execute(
                QStringLiteral("update stk_stocks.stock set price = 99 where id = %1").arg(row));
            DataModule6->execute(c.refused);
            tx.commit();
        });
        EXPECT_TRUE(messages.allAnswered());
        EXPECT_EQ(stock(), before);
    }
}

}  // namespace
