/*
 * Tests receipt_from_purchases::take, which copies purchase lines in state 1 into a receipt
 * order's lines and moves them to state 2. SetUp builds one supplier request and two receipt
 * orders in the same warehouse, so the orders differ only by id. The helpers read back a purchase
 * line's state, an order's receipt lines as one joined string, and how many receipt lines point at
 * the request in any order. The tests cover skipped ids with their reasons, a deleted order, two
 * connections racing for the same lines, and a rollback when a write fails half-way.
 */
#include "DbFixture.h"

#include <QString>
#include <db/Connection.h>
#include <db/Error.h>
#include <db/Query.h>
#include <plant/supply/ReceiptFromPurchases.h>

namespace {

// Two receipt orders to the raw-material warehouse and a request of the demo plant's supplier.
class ReceiptFromPurchasesTest : public DemoDbTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that plant and the connection exist before the demo rows
        // are looked up.
        DemoDbTest::SetUp();
        const qint64 supplier = plant.counterpartyNamed("Металлсервис");
        request = plant.purchaseRequest(supplier, 1);
        const qint64 raw = plant.departmentNamed("Склад сырья");
        orderA = plant.receiptOrder(raw, supplier, "A-1");
        orderB = plant.receiptOrder(raw, supplier, "B-2");
    }

    // Adds a line to the fixture's request: state 1 is what take accepts, while state 0 is refused
    // and named in the first test.
    qint64 line(const QString& marka, double cnt, double price, int state)
    {
        return plant.purchaseLine(request, plant.itemNamed(marka), cnt, price, state);
    }

    QString state(qint64 line)
    {
        return scalar(
            QString("select state from stk_purchase.purchase_spec where id=%1").arg(line));
    }

    // The receipt lines of an order: item, unit, quantity, price, purchase line, accepted.
    QString receiptLines(qint64 order)
    {
        // Joins the order's lines in si.id order, that is in the order take wrote them; an order
        // without lines reads as "" (see orderB below). The float8 casts make quantities and
        // prices read as 12.5 and 30 in the expectations.
        return scalar(QString("select string_agg(ii.marka || '|' || m.s_identification || '|' || "
                              "si.cnt_gds::float8 || '|' || si.price::float8 || '|' || "
                              "si.id_purchase_spec || '|' || si.accept, '; ' order by si.id) "
                              "from stk_stocks.spec_in si join "
                              "cmn_inventory_items.inventory_items ii on ii.id=si.id_gds join "
                              "cmn_msm.msm m on m.id=si.id_msm where si.id_stock_in=%1")
                          .arg(order));
    }

    qint64 receiptCount()
    {
        // Counts receipt lines in every order, so a line taken twice, once into each order, would
        // show here as an extra row.
        return number(QString("select count(*) from stk_stocks.spec_in where id_purchase_spec "
                              "in (select id from stk_purchase.purchase_spec where "
                              "id_purchase_doc=%1)")
                          .arg(request));
    }

    qint64 request = 0;
    qint64 orderA = 0;
    qint64 orderB = 0;
};

TEST_F(ReceiptFromPurchasesTest, ReleasedLinesBecomeOpenReceiptLinesOthersAreNamed)
{
    qint64 sheet = line("Лист г/к 3 мм ст3", 12.5, 95.25, 1);
    qint64 pipe = line("Труба профильная 40х20х2", 30, 120, 1);
    qint64 prepared = line("Круг ст45 ф20", 4, 50, 0);
    const QString unit = scalar("select m.s_identification from cmn_msm.msm m join "
                                "cmn_inventory_items.inventory_items ii on ii.id_msm=m.id "
                                "where ii.marka='Лист г/к 3 мм ст3'");
    const QString pipeUnit = scalar("select m.s_identification from cmn_msm.msm m join "
                                    "cmn_inventory_items.inventory_items ii on ii.id_msm=m.id "
                                    "where ii.marka='Труба профильная 40х20х2'");

    // The ids are pipe, a state-0 line, sheet, an id with no row, and sheet again: taken is 2, not
    // 3, so the duplicate is taken once. The expected lines show sheet before pipe, so the writes
    // do not follow the order in which the ids were passed.
    auto outcome =
        receipt_from_purchases::take(connection(), orderA, {pipe, prepared, sheet, 999999, sheet});
    EXPECT_EQ(outcome.taken, 2);
    EXPECT_EQ(receiptLines(orderA),
              QString("Лист г/к 3 мм ст3|%1|12.5|95.25|%2|false; "
                      "Труба профильная 40х20х2|%3|30|120|%4|false")
                  .arg(unit)
                  .arg(sheet)
                  .arg(pipeUnit)
                  .arg(pipe));
    EXPECT_EQ(state(sheet), "2");
    EXPECT_EQ(state(pipe), "2");
    EXPECT_EQ(state(prepared), "0");
    // The state-0 line is named with its item and request number, and the missing id gets its own
    // wording; the duplicate sheet is not listed.
    EXPECT_EQ(outcome.skipped,
              QStringList({QString("Круг ст45 ф20 (заявка № %1)").arg(request),
                           "строка заявки 999999 удалена"}));
    EXPECT_TRUE(outcome.message().contains(QString("Круг ст45 ф20 (заявка № %1)").arg(request)));

    // Taken once: asking again into another order takes nothing.
    outcome = receipt_from_purchases::take(connection(), orderB, {sheet, pipe});
    EXPECT_EQ(outcome.taken, 0);
    EXPECT_EQ(outcome.skipped.size(), 2);
    EXPECT_EQ(receiptLines(orderB), "");
    // Still 2 across both orders: nothing was copied into orderB.
    EXPECT_EQ(receiptCount(), 2);
}

TEST_F(ReceiptFromPurchasesTest, OrderDeletedMeanwhileTakesNothing)
{
    qint64 sheet = line("Лист г/к 3 мм ст3", 5, 7, 1);
    // The order row is deleted directly, as another workstation would, before take runs.
    exec(QString("delete from stk_stocks.stock_in where id=%1").arg(orderA));
    try {
        receipt_from_purchases::take(connection(), orderA, {sheet});
        ADD_FAILURE() << "taken into a deleted order";
    } catch (const Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(receipt_from_purchases::kOrderGone));
    }
    // The refusal leaves the line released and writes no receipt line.
    EXPECT_EQ(state(sheet), "1");
    EXPECT_EQ(receiptCount(), 0);
}

// Two storekeepers pick the same lines into their orders at the same moment: the second waits
// for the first, then finds them taken and names them.
TEST_F(ReceiptFromPurchasesTest, TwoWorkstationsTakeALineOnce)
{
    qint64 sheet = line("Лист г/к 3 мм ст3", 5, 7, 1);
    qint64 pipe = line("Труба профильная 40х20х2", 6, 8, 1);
    receipt_from_purchases::Outcome second;
    // Connection b passes the ids reversed, yet its skipped list below still comes out sheet
    // first, in the same order as writing.
    EXPECT_EQ(race(
                  [&](db::Connection& a) {
                      EXPECT_EQ(receipt_from_purchases::take(a, orderA, {sheet, pipe}).taken, 2);
                  },
                  [&](db::Connection& b) {
                      second = receipt_from_purchases::take(b, orderB, {pipe, sheet});
                  }),
              "");
    EXPECT_EQ(second.taken, 0);
    // A line already taken is named in the same form as a state-0 line, because it is no longer in
    // state 1.
    EXPECT_EQ(second.skipped,
              QStringList({QString("Лист г/к 3 мм ст3 (заявка № %1)").arg(request),
                           QString("Труба профильная 40х20х2 (заявка № %1)").arg(request)}));
    EXPECT_EQ(
        number(QString("select count(*) from stk_stocks.spec_in where id_stock_in=%1").arg(orderA)),
        2);
    EXPECT_EQ(receiptCount(), 2);
}

// A failure at any write of the second line leaves the first line untaken as well.
TEST_F(ReceiptFromPurchasesTest, FailureHalfWayWritesNothing)
{
    qint64 sheet = line("Лист г/к 3 мм ст3", 5, 7, 1);
    qint64 pipe = line("Труба профильная 40х20х2", 6, 8, 1);
    // A trigger function that always raises, so that each write can be made to fail in turn.
    exec("create function public.fail_here() returns trigger language plpgsql as "
         "$$ begin raise exception 'сбой посреди действия'; end $$");
    // The larger id is the line written last, given the sheet-first writing seen above, so when
    // the trigger fires the other line's writes have already been done.
    const QString second = QString::number(std::max(sheet, pipe));
    struct Case {
        const char* event;
        QString condition;
    };
    // The first case fails the receipt line insert, the second the update of the purchase line's
    // state.
    for (const Case& c : {Case{"insert on stk_stocks.spec_in", "new.id_purchase_spec=" + second},
                          Case{"update on stk_purchase.purchase_spec", "old.id=" + second}}) {
        SCOPED_TRACE(c.event);
        // For "insert on stk_stocks.spec_in", section(' ', 2) gives "stk_stocks.spec_in", the
        // table that drop trigger needs.
        QString event = QLatin1String(c.event);
        exec(QString("create trigger fail_here before %1 for each row when (%2) execute "
                     "function public.fail_here()")
                 .arg(event, c.condition));
        EXPECT_THROW(receipt_from_purchases::take(connection(), orderA, {sheet, pipe}), db::Error);
        // Dropped before the next case: otherwise the insert trigger would still fire during the
        // update case and hide whether the update failure rolls back.
        exec("drop trigger fail_here on " + event.section(' ', 2));
        // No receipt line and both lines still in state 1, so the first line's finished writes
        // were undone as well.
        EXPECT_EQ(receiptCount(), 0);
        EXPECT_EQ(state(sheet), "1");
        EXPECT_EQ(state(pipe), "1");
    }
}

}  // namespace
