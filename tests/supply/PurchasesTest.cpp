/*
 * Calls the purchases functions straight on a database connection against the demo plant, with no
 * windows. SetUp gives each test a fresh request of one supplier with no lines and looks up two
 * demo items. The line helper writes lines of any state, row reads a line back as
 * quantity/need/price/state, and refusal turns a thrown Refusal into its message. Tests check both
 * the call's result and the stored rows, and race sets two connections against each other where
 * two workstations compete.
 */
#include "DbFixture.h"

#include <QString>
#include <db/Connection.h>
#include <db/Query.h>
#include <plant/supply/Purchases.h>

namespace {

// A request of the demo plant's supplier with no lines; numbers are written with a point.
class PurchasesTest : public DemoDbTest {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        request = plant.purchaseRequest(plant.counterpartyNamed("Металлсервис"), 1);
        sheet = plant.itemNamed("Лист г/к 3 мм ст3");
        pipe = plant.itemNamed("Труба профильная 40х20х2");
    }

    qint64 line(qint64 gds, double cnt, double price, int state = 0)
    {
        // State 0 by default; tests pass 1 or 2 to get released or in-stock lines without toggling
        // them.
        return plant.purchaseLine(request, gds, cnt, price, state);
    }

    // Quantity, need, price and state of a line, as one text.
    QString row(qint64 id)
    {
        // The float8 casts print 95.5 as "95.5", so rows compare as texts such as "12/12/95.5/0".
        return scalar(QString("select cnt::float8 || '/' || cnt_need::float8 || '/' || "
                              "gds_price::float8 || '/' || state from "
                              "stk_purchase.purchase_spec where id=%1")
                          .arg(id));
    }

    template <typename Action>
    QString refusal(Action action)
    {
        // Returns empty text when the action throws nothing; only a Refusal is caught, and any
        // other exception reaches the test.
        try {
            action();
        } catch (const Refusal& r) {
            return r.message();
        }
        return {};
    }

    // The lines of the test's request; the demo plant has requests of its own.
    qint64 lines()
    {
        return number(QString("select count(*) from stk_purchase.purchase_spec where "
                              "id_purchase_doc=%1")
                          .arg(request));
    }

    qint64 request = 0;
    qint64 sheet = 0;
    qint64 pipe = 0;
};

TEST_F(PurchasesTest, NewLineNeedsWhatItBuysAndTakesAnItemOnce)
{
    // A new line's need equals its quantity, 12.
    qint64 id = purchases::addLine(connection(), request, sheet, 12, 95.5);
    EXPECT_EQ(row(id), "12/12/95.5/0");
    EXPECT_EQ(refusal([&] { purchases::addLine(connection(), request, sheet, 3, 1); }),
              "Такая позиция есть в спецификации!");
    exec(QString("delete from stk_purchase.purchase_doc where id=%1").arg(request));
    // Adding to a deleted request is refused; the count of 0 also shows that the first line went
    // with the request.
    EXPECT_EQ(refusal([&] { purchases::addLine(connection(), request, pipe, 3, 1); }),
              QString::fromUtf8(purchases::kRequestGone));
    EXPECT_EQ(lines(), 0);
}

TEST_F(PurchasesTest, QuantityNeverBelowTheNeed)
{
    qint64 id = line(sheet, 12, 95);
    // The quantity may rise above the need of 12 (to 15) or equal it, but 10 is refused; the price
    // change leaves the need alone.
    purchases::setQuantity(connection(), id, 15);
    EXPECT_EQ(row(id), "15/12/95/0");
    EXPECT_EQ(refusal([&] { purchases::setQuantity(connection(), id, 10); }),
              "Количество не может быть меньше потребности");
    purchases::setQuantity(connection(), id, 12);
    purchases::setPrice(connection(), id, 101.25);
    EXPECT_EQ(row(id), "12/12/101.25/0");
}

TEST_F(PurchasesTest, ReleaseNeedsAPriceAndTogglesAsShown)
{
    qint64 id = line(sheet, 5, 0);
    // The third argument is the state the caller's list shows; releasing a line priced 0 is
    // refused and leaves it prepared.
    EXPECT_EQ(refusal([&] { purchases::toggleLine(connection(), id, 0); }),
              "Цена не может быть 0!");
    EXPECT_EQ(row(id), "5/5/0/0");
    purchases::setPrice(connection(), id, 7);
    EXPECT_TRUE(purchases::toggleLine(connection(), id, 0));
    EXPECT_EQ(row(id), "5/5/7/1");
    // Another workstation's list still shows it being prepared: the click changes nothing.
    EXPECT_FALSE(purchases::toggleLine(connection(), id, 0));
    EXPECT_EQ(row(id), "5/5/7/1");
    // A shown state of 1 matches, so the line goes back to 0.
    EXPECT_TRUE(purchases::toggleLine(connection(), id, 1));
    EXPECT_EQ(row(id), "5/5/7/0");
}

TEST_F(PurchasesTest, ReleasedLineIsKeptAndPreparedOneDeleted)
{
    qint64 released = line(sheet, 5, 7, 1);
    qint64 prepared = line(pipe, 5, 7, 0);
    EXPECT_EQ(refusal([&] { purchases::deleteLine(connection(), released); }),
              "Невозможно удалить принятую строку спецификации!");
    // Deleting the prepared line returns true, and false once it is gone.
    EXPECT_TRUE(purchases::deleteLine(connection(), prepared));
    EXPECT_FALSE(purchases::deleteLine(connection(), prepared));
    EXPECT_EQ(lines(), 1);
}

TEST_F(PurchasesTest, LineInStockIsFixed)
{
    qint64 id = line(sheet, 5, 7, 2);
    // For a line in state 2, toggle and delete just return false, while price and quantity edits
    // throw kLineInStock.
    EXPECT_FALSE(purchases::toggleLine(connection(), id, 2));
    EXPECT_FALSE(purchases::deleteLine(connection(), id));
    const QString fixed = QString::fromUtf8(purchases::kLineInStock);
    EXPECT_EQ(refusal([&] { purchases::setPrice(connection(), id, 9); }), fixed);
    EXPECT_EQ(refusal([&] { purchases::setQuantity(connection(), id, 9); }), fixed);
    EXPECT_EQ(row(id), "5/5/7/2");
}

TEST_F(PurchasesTest, TwoWorkstationsAddingOneItemMakeOneLine)
{
    // The second waits for the request row until the first commits.
    EXPECT_EQ(race([&](db::Connection& a) { purchases::addLine(a, request, sheet, 5, 7); },
                   [&](db::Connection& b) { purchases::addLine(b, request, sheet, 6, 8); }),
              "Такая позиция есть в спецификации!");
    // Both adds of the same item raced, and only one line was written.
    EXPECT_EQ(lines(), 1);
}

// A request goes with its lines only while all of them are being prepared, as a single line
// does: one released or in stock keeps the whole request.
TEST_F(PurchasesTest, RequestDeletedOnlyWithPreparedLines)
{
    const QString refused = QString::fromUtf8(purchases::kRequestWithReleasedLines);
    auto present = [&] {
        return number(
            QString("select count(*) from stk_purchase.purchase_doc where id=%1").arg(request));
    };
    // This prepared line stays throughout; each pass adds a line in state 1 or 2 that keeps the
    // request, then deletes that line directly.
    line(sheet, 5, 7, 0);
    for (int state : {1, 2}) {
        SCOPED_TRACE(state);
        qint64 fixed = line(pipe, 5, 7, state);
        EXPECT_EQ(refusal([&] { purchases::deleteRequest(connection(), request); }), refused);
        EXPECT_EQ(present(), 1);
        EXPECT_EQ(lines(), 2);
        exec(QString("delete from stk_purchase.purchase_spec where id=%1").arg(fixed));
    }

    // A line released while the request is being deleted: the delete waits and is refused.
    qint64 prepared = line(pipe, 5, 7, 0);
    // The release and the request delete race; the delete is refused and the release stands with
    // state 1.
    EXPECT_EQ(race([&](db::Connection& a) { purchases::toggleLine(a, prepared, 0); },
                   [&](db::Connection& b) { purchases::deleteRequest(b, request); }),
              refused);
    EXPECT_EQ(row(prepared), "5/5/7/1");

    // Back in state 0, the line no longer keeps the request, which is deleted with both its lines;
    // a second delete returns false.
    exec(QString("update stk_purchase.purchase_spec set state=0 where id=%1").arg(prepared));
    EXPECT_TRUE(purchases::deleteRequest(connection(), request));
    EXPECT_EQ(present(), 0);
    EXPECT_EQ(lines(), 0);
    EXPECT_FALSE(purchases::deleteRequest(connection(), request));
}

}  // namespace
