// Receiving finished production into stock on its own: marks and labour, the running costs per
// product and colour, refusals, two workstations at once, and a failure in the middle.
#include <DbFixture.h>
#include <db/Error.h>
#include <db/FirstRow.h>
#include <functional>
#include <plant/requests/RequestDocuments.h>
#include <plant/warehouses/FinishedGoods.h>
#include <plant/warehouses/Receipts.h>

namespace {

// A shop, two finished-goods warehouses, a bracket and a post, black and red paint, one
// request to hang lines on.
class FinishedGoodsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        shop = department("Цех", -1);
        goods = department("Склад ГП", 0);
        goods2 = department("Склад ГП 2", 0);
        bracket = item("Кронштейн");
        post = item("Стойка");
        black = item("RAL 9005");
        red = item("RAL 3020");
        request = number("insert into mnf_app.app_doc(d_mnf) values (current_date) returning id");
        operation = number("insert into mnf_operation.operation(price) values (0) returning id");
    }

    long long department(const char* caption, int type)
    {
        return number(QStringLiteral("insert into cmn_department.department(s_caption, type) "
                                     "values ('%1', %2) returning id")
                          .arg(QString::fromUtf8(caption))
                          .arg(type));
    }

    long long item(const char* marka)
    {
        return number(QStringLiteral("insert into cmn_inventory_items.inventory_items(marka, "
                                     "id_type, id_msm, cost_price) values ('%1', 0, 1, 0) "
                                     "returning id")
                          .arg(QString::fromUtf8(marka)));
    }

    // A finished line (state 3) of `done` pieces, its material cost, marked with `labour`
    // as the window marks it.
    long long line(long long product, long long colour, const char* done, const char* material,
                   const char* labour = nullptr)
    {
        long long id = number(QStringLiteral("insert into mnf_app.app_spec(id_app_doc, id_ii, "
                                             "cnt, done, id_ral, gds_price, state) values (%1, "
                                             "%2, %3, %3, %4, %5, 3) returning id")
                                  .arg(request)
                                  .arg(product)
                                  .arg(QLatin1String(done))
                                  .arg(colour)
                                  .arg(QLatin1String(material)));
        if (labour)
            exec(QStringLiteral("update mnf_app.app_spec set accept_stock=1, job_price=%1 where "
                                "id=%2")
                     .arg(QLatin1String(labour))
                     .arg(id));
        return id;
    }

    void work(long long lineId, const char* rate, const char* pieces)
    {
        exec(QStringLiteral("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, "
                            "data, smena, id_doc_item) select null, id_ii, %1, %2, %3, "
                            "current_date, 1, id from mnf_app.app_spec where id=%4")
                 .arg(operation)
                 .arg(QLatin1String(rate), QLatin1String(pieces))
                 .arg(lineId));
    }

    long long order(long long warehouse) { return plant.receiptOrder(warehouse, shop); }

    void stockRow(long long warehouse, long long product, long long colour, const char* count,
                  const char* price, const char* job, const char* material)
    {
        exec(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, id_ral, count, price, "
                            "job_price, gds_price) values (%1, %2, %3, %4, %5, %6, %7)")
                 .arg(warehouse)
                 .arg(product)
                 .arg(colour)
                 .arg(QLatin1String(count), QLatin1String(price), QLatin1String(job),
                      QLatin1String(material)));
    }

    // A product's stock: "warehouse/colour count price job material" by row, then its cost.
    QString stock(long long product)
    {
        return scalar(
            QStringLiteral("select coalesce(string_agg(d.s_caption || '/' || c.marka || ' ' || "
                           "trim_scale(s.count) || ' ' || trim_scale(s.price) || ' ' || "
                           "trim_scale(s.job_price) || ' ' || trim_scale(s.gds_price), '; ' order "
                           "by s.id), '') || ' | cost ' || (select trim_scale(cost_price) from "
                           "cmn_inventory_items.inventory_items where id=%1) from "
                           "stk_stocks.stock s join cmn_department.department d on "
                           "d.id=s.id_stock join cmn_inventory_items.inventory_items c on "
                           "c.id=s.id_ral where s.id_ii=%1")
                .arg(product));
    }

    // A line's receiving state: "accept_stock job_price id_stock_in | work records' ok".
    QString lineState(long long lineId)
    {
        return scalar(QStringLiteral("select a.accept_stock || ' ' || trim_scale(a.job_price) || "
                                     "' ' || a.id_stock_in || ' |' || coalesce((select "
                                     "string_agg(' ' || s.ok, '' order by s.id) from "
                                     "accounts_dep.smena s where s.id_doc_item=a.id), '') from "
                                     "mnf_app.app_spec a where a.id=%1")
                          .arg(lineId));
    }

    // Everything a receipt may touch.
    QString workingData()
    {
        return scalar("select (select string_agg(t::text, ';' order by id) from "
                      "stk_stocks.stock t) || '#' || (select count(*) from stk_stocks.spec_in) "
                      "|| '#' || (select string_agg(a.accept_stock || ' ' || a.job_price || ' ' "
                      "|| a.id_stock_in, ';' order by id) from mnf_app.app_spec a) || '#' || "
                      "(select string_agg(ok, ';' order by id) from accounts_dep.smena) || '#' || "
                      "(select string_agg(cost_price::text, ';' order by id) from "
                      "cmn_inventory_items.inventory_items) || '#' || (select count(*) from "
                      "stk_stocks.stk_move)");
    }

    long long shop = 0, goods = 0, goods2 = 0, bracket = 0, post = 0, black = 0, red = 0,
              request = 0, operation = 0;
};

TEST_F(FinishedGoodsTest, MarkingTakesTheLabourOfTheWorkRecords)
{
    long long worked = line(bracket, black, "10", "200");
    work(worked, "12.5", "10");
    work(worked, "17.5", "10");
    long long unworked = line(post, 0, "4", "80");
    long long received = line(post, red, "3", "60");
    exec(QStringLiteral("update mnf_app.app_spec set accept_stock=2, job_price=7 where id=%1")
             .arg(received));

    finished::mark(connection(), {worked, unworked, received});
    EXPECT_EQ(lineState(worked), "1 300 0 | no no");
    EXPECT_EQ(lineState(unworked), "1 0 0 |");
    EXPECT_EQ(lineState(received), "2 7 0 |");

    // Marking again changes nothing; taking the mark off resets the labour.
    work(worked, "1", "1");
    finished::mark(connection(), {worked});
    EXPECT_EQ(lineState(worked), "1 300 0 | no no no");
    finished::unmark(connection(), {worked, received});
    EXPECT_EQ(lineState(worked), "0 0 0 | no no no");
    EXPECT_EQ(lineState(received), "2 7 0 |");
}

// Ten pieces with labour 300 and material 200, then ten more with 500 and 200: the costs are
// running averages per unit, kept per product in its colour.
TEST_F(FinishedGoodsTest, TheCostsAreRunningAveragesOfTheProductInItsColour)
{
    // Red brackets at other costs: another colour, so no part of the black ones' average.
    stockRow(goods2, bracket, red, "5", "999", "900", "99");
    long long first = line(bracket, black, "10", "200", "300");
    work(first, "30", "10");
    long long order1 = order(goods);
    EXPECT_EQ(finished::receive(connection(), order1, {first}), 1);
    EXPECT_EQ(stock(bracket),
              "Склад ГП 2/RAL 3020 5 999 900 99; Склад ГП/RAL 9005 10 50 30 20 | cost 50");
    EXPECT_EQ(lineState(first), QStringLiteral("2 300 %1 | ok").arg(order1));
    EXPECT_EQ(scalar(QStringLiteral("select id_gds || ' ' || id_msm || ' ' || trim_scale(cnt_gds) "
                                    "|| ' ' || trim_scale(price) || ' ' || id_app_spec || ' ' || "
                                    "accept from stk_stocks.spec_in where id_stock_in=%1")
                         .arg(order1)),
              QStringLiteral("%1 4 10 500 %2 true").arg(bracket).arg(first));

    // Black brackets held elsewhere count in the average and get the new costs too.
    exec(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, id_ral, count, price, "
                        "job_price, gds_price) values (%1, %2, %3, 0, 50, 30, 20)")
             .arg(goods2)
             .arg(bracket)
             .arg(black));
    long long second = line(bracket, black, "10", "200", "500");
    long long order2 = order(goods);
    EXPECT_EQ(finished::receive(connection(), order2, {second}), 1);
    EXPECT_EQ(stock(bracket),
              "Склад ГП 2/RAL 3020 5 999 900 99; Склад ГП/RAL 9005 20 60 40 20; "
              "Склад ГП 2/RAL 9005 0 60 40 20 | cost 60");
}

TEST_F(FinishedGoodsTest, SeveralLinesOfOneSaveEachGetTheirOwnCosts)
{
    long long brackets = line(bracket, black, "4", "100", "20");
    long long posts = line(post, 0, "2", "30", "10");
    long long unmarkedMeanwhile = line(post, 0, "5", "1");
    long long order1 = order(goods2);
    EXPECT_EQ(finished::receive(connection(), order1, {posts, unmarkedMeanwhile, brackets}), 2);
    EXPECT_EQ(stock(bracket), "Склад ГП 2/RAL 9005 4 30 5 25 | cost 30");
    EXPECT_EQ(stock(post), "Склад ГП 2/ 2 20 5 15 | cost 20");
    EXPECT_EQ(lineState(unmarkedMeanwhile), "0 0 0 |");
}

TEST_F(FinishedGoodsTest, RefusalsWriteNothing)
{
    struct Case {
        const char* name;
        std::function<std::pair<long long, QList<qint64>>()> prepare;  // the order and lines
        QString refusal;
    } const cases[] = {
        {"a line received by another workstation",
         [&] {
             long long l = line(post, red, "3", "60", "9");
             long long r = line(bracket, black, "2", "10", "5");
             exec(QStringLiteral("update mnf_app.app_spec set accept_stock=2 where id=%1").arg(r));
             return std::make_pair(order(goods), QList<qint64>{l, r});
         },
         QString::fromUtf8(finished::kAlreadyReceived).arg("Кронштейн").arg(request)},
        {"an order deleted meanwhile",
         [&] {
             long long o = order(goods);
             exec(QStringLiteral("delete from stk_stocks.stock_in where id=%1").arg(o));
             return std::make_pair(o, QList<qint64>{line(post, red, "3", "60", "9")});
         },
         QString::fromUtf8(finished::kOrderGone)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [orderId, lines] = c.prepare();
        const QString before = workingData();
        EXPECT_EQ(refusalOf([&] { finished::receive(connection(), orderId, lines); }), c.refusal);
        EXPECT_EQ(workingData(), before);
    }
}

// The second storekeeper waits on the line the first holds, then finds it received: the
// pieces are counted once.
TEST_F(FinishedGoodsTest, TwoWorkstationsReceivingOneLineCountItOnce)
{
    long long l = line(bracket, black, "10", "200", "300");
    long long orderA = order(goods);
    long long orderB = order(goods2);
    EXPECT_EQ(race([&](db::Connection& a) { EXPECT_EQ(finished::receive(a, orderA, {l}), 1); },
                   [&](db::Connection& b) { finished::receive(b, orderB, {l}); }),
              QString::fromUtf8(finished::kAlreadyReceived).arg("Кронштейн").arg(request));
    EXPECT_EQ(stock(bracket), "Склад ГП/RAL 9005 10 50 30 20 | cost 50");
    EXPECT_EQ(number("select count(*) from stk_stocks.spec_in"), 1);
}

// Two lines of one product in one colour received at once into a warehouse without its row:
// one row, not two.
TEST_F(FinishedGoodsTest, TwoWorkstationsMakeOneMissingRow)
{
    long long l1 = line(bracket, black, "10", "200", "300");
    long long l2 = line(bracket, black, "10", "200", "500");
    long long orderA = order(goods);
    long long orderB = order(goods);
    EXPECT_EQ(race([&](db::Connection& a) { finished::receive(a, orderA, {l1}); },
                   [&](db::Connection& b) { finished::receive(b, orderB, {l2}); }),
              "");
    EXPECT_EQ(stock(bracket), "Склад ГП/RAL 9005 20 60 40 20 | cost 60");
}

// The storekeeper deletes the empty order another one is receiving into: he waits, then is
// told it has lines, and the received lines stay.
TEST_F(FinishedGoodsTest, AnOrderBeingReceivedIntoIsNotDeleted)
{
    long long l = line(bracket, black, "10", "200", "300");
    long long o = order(goods);
    EXPECT_EQ(race([&](db::Connection& a) { finished::receive(a, o, {l}); },
                   [&](db::Connection& b) { receipts::deleteOrder(b, o); }),
              QString::fromUtf8(receipts::kOrderHasAcceptedLines));
    EXPECT_EQ(number(QStringLiteral("select count(*) from stk_stocks.spec_in where "
                                    "id_stock_in=%1")
                         .arg(o)),
              1);
}

TEST_F(FinishedGoodsTest, AFailureHalfWayLeavesNothingWritten)
{
    long long l1 = line(post, red, "3", "60", "9");
    long long l2 = line(bracket, black, "10", "200", "300");
    work(l2, "30", "10");
    long long o = order(goods);
    const QString before = workingData();
    for (const char* failingAt :
         {"insert on stk_stocks.spec_in", "update on cmn_inventory_items.inventory_items",
          "update on accounts_dep.smena"}) {
        SCOPED_TRACE(failingAt);
        expectFailureAt(QLatin1String(failingAt), [&] {
            finished::receive(connection(), o, {l1, l2});
        });
        EXPECT_EQ(workingData(), before);
    }
}

// Two storekeepers save into the same empty order, each the lines marked on his screen: the
// second waits and finds the order received; his line stays marked for another order.
TEST_F(FinishedGoodsTest, TwoStorekeepersSavingIntoOneOrderReceiveItOnce)
{
    long long brackets = line(bracket, black, "10", "200", "300");
    long long posts = line(post, red, "3", "60", "9");
    long long o = order(goods);
    EXPECT_EQ(race([&](db::Connection& a) { EXPECT_EQ(finished::receive(a, o, {brackets}), 1); },
                   [&](db::Connection& b) { finished::receive(b, o, {posts}); }),
              QString::fromUtf8(finished::kOrderReceived));
    EXPECT_EQ(number(QStringLiteral("select count(*) from stk_stocks.spec_in where "
                                    "id_stock_in=%1")
                         .arg(o)),
              1);
    EXPECT_EQ(lineState(posts), "1 9 0 |");
    EXPECT_EQ(stock(post), " | cost 0");
}

// Marks flipped on rows another storekeeper is receiving: both lock the lines in one order,
// so neither waits for the other in a circle. The receipt takes what was marked when it got
// the lines; the flip then finds the received line received.
TEST_F(FinishedGoodsTest, FlippingMarksWhileTheLinesAreReceived)
{
    const long long brackets = line(bracket, black, "10", "200", "300");
    const long long posts = line(post, red, "3", "60", "9");
    const long long redBrackets = line(bracket, red, "5", "100");
    const long long o = order(goods);
    const auto [receipt, flip] = crossed(
        "select id from mnf_app.app_spec where id = " + QString::number(posts),
        [&](db::Connection& a) {
            EXPECT_EQ(finished::receive(a, o, {brackets, posts, redBrackets}), 2);
        },
        [&](db::Connection& b) { finished::flipMarks(b, {redBrackets}, {brackets}); });
    EXPECT_EQ(receipt.error, "");
    EXPECT_EQ(flip.error, "");
    EXPECT_EQ(lineState(brackets).left(1), "2");
    EXPECT_EQ(lineState(redBrackets), "1 0 0 |");
}

// A request deleted while its lines are received: the delete locks the lines by id too, in
// whatever order the table holds them, and is refused once it has them.
TEST_F(FinishedGoodsTest, DeletingTheRequestOfLinesBeingReceived)
{
    const long long first = line(bracket, black, "10", "200", "300");
    const long long second = line(post, red, "3", "60", "9");
    const long long third = line(bracket, red, "5", "100", "50");
    // Rewritten rows move to the end of the table: it holds the third line first now.
    exec(QStringLiteral("update mnf_app.app_spec set price = 1 where id in (%1, %2)")
             .arg(first)
             .arg(second));
    const long long o = order(goods);
    const auto [receipt, deletion] = crossed(
        "select id from mnf_app.app_spec where id = " + QString::number(second),
        [&](db::Connection& a) {
            EXPECT_EQ(finished::receive(a, o, {first, second, third}), 3);
        },
        [&](db::Connection& b) {
            // The plan of a large table: read in the order it holds the rows.
            for (const char* scan : {"indexscan", "indexonlyscan", "bitmapscan"})
                db::execute(b, QStringLiteral("set enable_%1 = off").arg(QLatin1String(scan)));
            requests::deleteRequest(b, request);
        });
    EXPECT_EQ(receipt.error, "");
    EXPECT_EQ(deletion.error, "");
    EXPECT_EQ(deletion.refusal, QString::fromUtf8(requests::kRequestInWork));
    EXPECT_EQ(
        number("select count(*) from stk_stocks.spec_in where id_stock_in = " + QString::number(o)),
        3);
}

// One choice of rows flips their marks in one go: a failure taking a mark off leaves the
// marks given with it unwritten too.
TEST_F(FinishedGoodsTest, FlippingMarksIsOneAction)
{
    long long unmarked = line(bracket, black, "10", "200");
    work(unmarked, "30", "10");
    long long marked = line(post, red, "3", "60", "9");
    exec("create function public.fail_here() returns trigger language plpgsql as "
         "$$ begin raise exception 'сбой посреди действия'; end $$");
    exec("create trigger fail_here before update on mnf_app.app_spec for each row when "
         "(new.accept_stock = 0) execute function public.fail_here()");
    EXPECT_THROW(finished::flipMarks(connection(), {unmarked}, {marked}), db::Error);
    EXPECT_EQ(lineState(unmarked), "0 0 0 | no");
    EXPECT_EQ(lineState(marked), "1 9 0 |");
    exec("drop trigger fail_here on mnf_app.app_spec");
    finished::flipMarks(connection(), {unmarked}, {marked});
    EXPECT_EQ(lineState(unmarked), "1 300 0 | no");
    EXPECT_EQ(lineState(marked), "0 0 0 |");
}

}  // namespace
