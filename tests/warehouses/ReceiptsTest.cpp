// Accepting receipt lines into stock on its own: the running average, refusals, two
// workstations at once, and a failure in the middle.
#include <DbFixture.h>
#include <QDate>
#include <functional>
#include <plant/warehouses/Receipts.h>

namespace {

// Two raw-material warehouses, a supplier and one item "Лист" nobody holds yet.
class ReceiptsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Each fixture row is inserted fresh, and its id is kept in the fields below for the
        // helpers to use.
        warehouseA = number("insert into cmn_department.department(s_caption, type) values "
                            "('Сырьё А', 2) returning id");
        warehouseB = number("insert into cmn_department.department(s_caption, type) values "
                            "('Сырьё Б', 2) returning id");
        supplier = number("insert into cmn_contractor.jur_person(s_caption, s_full_caption) "
                          "values ('Поставщик', 'ООО «Поставщик»') returning id");
        sheet = number("insert into cmn_inventory_items.inventory_items(marka, id_type, id_msm, "
                       "cost_price) values ('Лист', 0, 1, 0) returning id");
    }

    // Each call makes a new receipt order from the fixture supplier into the given warehouse.
    long long order(long long warehouse) { return plant.receiptOrder(warehouse, supplier); }

    // Quantity and price are pasted into the SQL as literal text; purchaseLine defaults to 0 when
    // the line is tied to no purchase line.
    long long line(long long order, const char* quantity, const char* price,
                   long long purchaseLine = 0)
    {
        return number(QStringLiteral("insert into stk_stocks.spec_in(id_stock_in, id_gds, "
                                     "id_msm, cnt_gds, price, id_purchase_spec) values (%1, %2, "
                                     "1, %3, %4, %5) returning id")
                          .arg(order)
                          .arg(sheet)
                          .arg(QLatin1String(quantity), QLatin1String(price))
                          .arg(purchaseLine));
    }

    // A stock row of the sheet item is inserted directly, so a case can start with known holdings.
    void stockRow(long long warehouse, const char* count, const char* price)
    {
        exec(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, count, price) values "
                            "(%1, %2, %3, %4)")
                 .arg(warehouse)
                 .arg(sheet)
                 .arg(QLatin1String(count), QLatin1String(price)));
    }

    // The item's stock, warehouse by warehouse, "count@price", then the catalogue's cost.
    QString stock()
    {
        // Stock rows are ordered by warehouse id; warehouse A is labelled A and any other
        // warehouse B. Values are rounded to 4 places and cast to float8, so trailing zeros drop,
        // and 12.50 prints as 12.5.
        return scalar(
            QStringLiteral("select coalesce(string_agg(case id_stock when %1 then 'A' else 'B' "
                           "end || ':' || round(count, 4)::float8 || '@' || "
                           "round(price, 4)::float8, ' ' order by id_stock), '') || ' cost ' || "
                           "(select round(cost_price, 4)::float8 from "
                           "cmn_inventory_items.inventory_items where id=%2) from "
                           "stk_stocks.stock where id_ii=%2")
                .arg(warehouseA)
                .arg(sheet));
    }

    QString accepted(long long lineId)
    {
        // The flag is cast to int, so an accepted line reads "1" and an open line "0".
        return scalar(
            QStringLiteral("select accept::int from stk_stocks.spec_in where id=%1").arg(lineId));
    }

    long long warehouseA = 0, warehouseB = 0, supplier = 0, sheet = 0;
};

TEST_F(ReceiptsTest, RunningAverageOverEveryWarehouse)
{
    struct Case {
        const char* name;
        const char* rowA;  // "count@price" held before in A, or null
        const char* rowB;
        long long into;  // 0: warehouse A, 1: B
        const char* quantity;
        const char* price;
        const char* expected;
    };
    // The average weights every warehouse's row: for example, 30 at 10 in B plus 10 at 20 gives
    // (300 + 200) / 40 = 12.5, and every row and the cost take that price. The fourth case gives
    // (300 + 200 + 150) / 50 = 13, and the last gives (1.5 + 1.5) / 0.75 = 4.
    const Case cases[] = {
        {"first delivery: the line's price", nullptr, nullptr, 0, "10", "20", "A:10@20 cost 20"},
        {"10 at 20 beside 30 at 10 elsewhere", nullptr, "30@10", 0, "10", "20",
         "A:10@12.5 B:30@12.5 cost 12.5"},
        {"two warehouses at one price: not doubled", "30@10", "10@10", 0, "40", "10",
         "A:70@10 B:10@10 cost 10"},
        {"rows that differ: weighted by count", "30@10", "10@20", 1, "10", "15",
         "A:30@13 B:20@13 cost 13"},
        {"rows held at nothing: the line's price", "0@50", nullptr, 0, "4", "7.5",
         "A:4@7.5 cost 7.5"},
        {"fractions of a unit", "0.5@3", nullptr, 0, "0.25", "6", "A:0.75@4 cost 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All stock rows are cleared before each case, but orders and lines from earlier cases
        // stay in the table.
        exec("delete from stk_stocks.stock");
        if (c.rowA) {
            QStringList parts = QString::fromLatin1(c.rowA).split('@');
            stockRow(warehouseA, parts[0].toLatin1(), parts[1].toLatin1());
        }
        if (c.rowB) {
            QStringList parts = QString::fromLatin1(c.rowB).split('@');
            stockRow(warehouseB, parts[0].toLatin1(), parts[1].toLatin1());
        }
        long long l = line(order(c.into == 0 ? warehouseA : warehouseB), c.quantity, c.price);
        receipts::acceptLine(connection(), l);
        EXPECT_EQ(stock(), QLatin1String(c.expected));
        EXPECT_EQ(accepted(l), "1");
    }
}

TEST_F(ReceiptsTest, AcceptanceMarksThePurchaseLineItCameFrom)
{
    // Two purchase lines of the same item are made; only the one the receipt line names may become
    // accepted.
    long long doc = number("insert into stk_purchase.purchase_doc(d_in, id_jur_person) values "
                           "(current_date, 0) returning id");
    long long purchase = number(QStringLiteral("insert into stk_purchase.purchase_spec("
                                               "id_purchase_doc, id_gds, cnt) values (%1, %2, 5) "
                                               "returning id")
                                    .arg(doc)
                                    .arg(sheet));
    long long other = number(QStringLiteral("insert into stk_purchase.purchase_spec("
                                            "id_purchase_doc, id_gds, cnt) values (%1, %2, 5) "
                                            "returning id")
                                 .arg(doc)
                                 .arg(sheet));
    receipts::acceptLine(connection(), line(order(warehouseA), "5", "10", purchase));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(accept::text, ',' order by id) from "
                                    "stk_purchase.purchase_spec where id in (%1, %2)")
                         .arg(purchase)
                         .arg(other)),
              "true,false");
}

TEST_F(ReceiptsTest, RefusalsWriteNothing)
{
    long long o = order(warehouseA);
    long long done = line(o, "5", "10");
    receipts::acceptLine(connection(), done);
    // After the accepted line, every count of the item is set to zero, so an order line of 0 units
    // meets zero held stock and has no price to average from.
    long long zeroNothingHeld = line(order(warehouseB), "0", "10");
    exec(QStringLiteral("update stk_stocks.stock set count=0 where id_ii=%1").arg(sheet));
    // The line is inserted and then deleted, so its id names a line that no longer exists.
    long long gone = line(o, "1", "1");
    exec(QStringLiteral("delete from stk_stocks.spec_in where id=%1").arg(gone));
    struct Case {
        long long line;
        const char* refusal;
    } const cases[] = {
        {done, "Строка спецификации уже принята на склад!"},
        {gone, "Строка спецификации не найдена: её удалили."},
        {zeroNothingHeld,
         "Цену ТМЦ нельзя рассчитать: количество строки и остаток ТМЦ на "
         "складах равны нулю. Строка не принята."},
    };
    // Each refusal must leave the stock and cost exactly as they were, and the zero line stays
    // open.
    const QString before = stock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(refusalOf([&] { receipts::acceptLine(connection(), c.line); }),
                  QString::fromUtf8(c.refusal));
        EXPECT_EQ(stock(), before);
    }
    EXPECT_EQ(accepted(zeroNothingHeld), "0");
}

TEST_F(ReceiptsTest, DeletesRefuseAcceptedLines)
{
    long long o = order(warehouseA);
    long long open = line(o, "1", "1");
    long long done = line(o, "5", "10");
    receipts::acceptLine(connection(), done);
    // Neither the accepted line nor its order can be deleted, so both of the order's lines remain.
    EXPECT_EQ(refusalOf([&] { receipts::deleteLine(connection(), done); }),
              "Невозможно удалить принятую строку спецификации!");
    EXPECT_EQ(refusalOf([&] { receipts::deleteOrder(connection(), o); }),
              "У ордера есть принятые строки спецификации!\nУдаление невозможно.");
    EXPECT_EQ(number(QStringLiteral("select count(*) from stk_stocks.spec_in where "
                                    "id_stock_in=%1")
                         .arg(o)),
              2);
    // The open line deletes on its own, and deleting the other order removes both of its lines and
    // the order row.
    receipts::deleteLine(connection(), open);
    long long other = order(warehouseB);
    line(other, "1", "1");
    line(other, "2", "2");
    receipts::deleteOrder(connection(), other);
    EXPECT_EQ(number(QStringLiteral("select count(*) from stk_stocks.spec_in where "
                                    "id_stock_in in (%1, %2)")
                         .arg(o)
                         .arg(other)),
              1);
    EXPECT_EQ(
        number(QStringLiteral("select count(*) from stk_stocks.stock_in where id=%1").arg(other)),
        0);
}

// Two workstations accept at the same moment: the second waits for the first's locks, then
// decides on what the first wrote.
TEST_F(ReceiptsTest, TwoWorkstationsAtOnce)
{
    stockRow(warehouseB, "30", "10");
    struct Case {
        const char* name;
        bool sameLine;
        const char* refusal;
        const char* expected;
    } const cases[] = {
        {"the same line: accepted once", true, "Строка спецификации уже принята на склад!",
         "A:10@12.5 B:30@12.5 cost 12.5"},
        // 30@10 + 10@20 -> 12.5; then 40@12.5 + 10@20 -> 14
        {"two lines of the item: both counted", false, "", "A:20@14 B:30@14 cost 14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears warehouse A and resets every price to 10, because the previous case
        // left B's row at the averaged price.
        exec("delete from stk_stocks.stock where id_stock=" + QString::number(warehouseA));
        exec("update stk_stocks.stock set price=10");
        long long o = order(warehouseA);
        long long first = line(o, "10", "20");
        long long second = c.sameLine ? first : line(o, "10", "20");
        // race runs both acceptances on two connections and returns the refusal raised, or an
        // empty string when both succeed.
        EXPECT_EQ(race([&](db::Connection& a) { receipts::acceptLine(a, first); },
                       [&](db::Connection& b) { receipts::acceptLine(b, second); }),
                  QString::fromUtf8(c.refusal));
        EXPECT_EQ(stock(), QLatin1String(c.expected));
    }
}

TEST_F(ReceiptsTest, AFailureHalfWayLeavesNothingWritten)
{
    stockRow(warehouseB, "30", "10");
    long long l = line(order(warehouseA), "10", "20");
    const QString before = stock();
    // The failure is forced at each write of the acceptance in turn; because nothing is kept, the
    // same open line can be reused for the next point.
    for (const char* failingAt : {"insert on stk_stocks.stock", "update on stk_stocks.spec_in",
                                  "update on cmn_inventory_items.inventory_items"}) {
        SCOPED_TRACE(failingAt);
        expectFailureAt(QLatin1String(failingAt), [&] { receipts::acceptLine(connection(), l); });
        EXPECT_EQ(stock(), before);
        EXPECT_EQ(accepted(l), "0");
    }
}

// The first two deliveries of an item nobody holds, accepted at once: the second waits for
// the first and adds to the row it made, at the average of both prices.
TEST_F(ReceiptsTest, TwoFirstDeliveriesOfANewItemMakeOneRow)
{
    long long first = line(order(warehouseA), "10", "20");
    long long second = line(order(warehouseA), "10", "30");
    EXPECT_EQ(race([&](db::Connection& a) { receipts::acceptLine(a, first); },
                   [&](db::Connection& b) { receipts::acceptLine(b, second); }),
              "");
    // 10 at 20 plus 10 at 30 gives one row of 20 at (200 + 300) / 20 = 25.
    EXPECT_EQ(stock(), "A:20@25 cost 25");
}

// Purchase lines taken into an order are released again when their receipt lines go, alone
// or with the whole order; a line taken into another order stays in stock.
TEST_F(ReceiptsTest, DeletingReceiptLinesReleasesThePurchaseLinesTheyCameFrom)
{
    long long doc = number("insert into stk_purchase.purchase_doc(d_in, id_jur_person) values "
                           "(current_date, 0) returning id");
    // Each purchase line is created with state 2; a deleted receipt line sets its purchase line
    // back to state 1.
    auto taken = [&] {
        return number(QStringLiteral("insert into stk_purchase.purchase_spec(id_purchase_doc, "
                                     "id_gds, cnt, gds_price, state) values (%1, %2, 5, 10, 2) "
                                     "returning id")
                          .arg(doc)
                          .arg(sheet));
    };
    long long alone = taken(), withOrder = taken(), elsewhere = taken();
    long long o = order(warehouseA);
    long long lineAlone = line(o, "5", "10", alone);
    line(o, "5", "10", withOrder);
    // A line with no purchase line keeps the order non-empty after the first line is deleted.
    line(o, "1", "1");
    line(order(warehouseB), "5", "10", elsewhere);
    auto states = [&] {
        return scalar(QStringLiteral("select string_agg(state || '/' || accept, ' ' order by id) "
                                     "from stk_purchase.purchase_spec where id in (%1, %2, %3)")
                          .arg(alone)
                          .arg(withOrder)
                          .arg(elsewhere));
    };
    receipts::deleteLine(connection(), lineAlone);
    // Only the purchase line behind the deleted receipt line is released; deleting the order then
    // releases its other one, while the line in warehouse B's order keeps state 2.
    EXPECT_EQ(states(), "1/false 2/false 2/false");
    receipts::deleteOrder(connection(), o);
    EXPECT_EQ(states(), "1/false 1/false 2/false");
}

// The warehouse of an order names where its accepted lines went: it stays once one is
// accepted; the rest of the header changes, and an order without accepted lines may move.
TEST_F(ReceiptsTest, AnOrdersWarehouseStaysOnceALineIsAccepted)
{
    // Every header carries a fixed date, so the stored date shows whether a change was written.
    auto header = [&](long long id, long long warehouse, const char* document) {
        ReceiptOrder o;
        o.id = id;
        o.date = QDate(2031, 4, 2);
        o.accompanyingDocument = QString::fromUtf8(document);
        o.supplierId = supplier;
        o.warehouseId = warehouse;
        return o;
    };
    auto stored = [&](long long id) {
        return scalar(
            QStringLiteral("select id_department || ' ' || id_accomp_doc || ' ' || "
                           "to_char(date_in, 'YYYY-MM-DD') from stk_stocks.stock_in where id=%1")
                .arg(id));
    };
    long long accepted = order(warehouseA);
    receipts::acceptLine(connection(), line(accepted, "5", "10"));
    long long open = order(warehouseA);
    line(open, "5", "10");
    const QString before = stored(accepted);
    EXPECT_EQ(
        refusalOf([&] { receipts::changeOrder(connection(), header(accepted, warehouseB, "7")); }),
        "У ордера есть принятые строки спецификации!\nСклад изменить нельзя.");
    EXPECT_EQ(stored(accepted), before);
    // Keeping the same warehouse lets the document number change even though a line is accepted.
    receipts::changeOrder(connection(), header(accepted, warehouseA, "0077"));
    EXPECT_EQ(stored(accepted), QStringLiteral("%1 0077 2031-04-02").arg(warehouseA));
    // An order with no accepted lines may move to another warehouse, and an empty document number
    // is stored as "0".
    receipts::changeOrder(connection(), header(open, warehouseB, ""));
    EXPECT_EQ(stored(open), QStringLiteral("%1 0 2031-04-02").arg(warehouseB));

    // A header change for an order that has been deleted is refused with its own message.
    exec(QStringLiteral("delete from stk_stocks.stock_in where id=%1").arg(open));
    EXPECT_EQ(refusalOf([&] { receipts::changeOrder(connection(), header(open, warehouseA, "")); }),
              "Приходный ордер не найден: его удалили.");

    // A line accepted while the header is being changed: the change waits and is refused.
    long long racing = order(warehouseA);
    long long l = line(racing, "5", "10");
    EXPECT_EQ(
        race([&](db::Connection& a) { receipts::acceptLine(a, l); },
             [&](db::Connection& b) { receipts::changeOrder(b, header(racing, warehouseB, "")); }),
        "У ордера есть принятые строки спецификации!\nСклад изменить нельзя.");
    // The warehouse is the first space-separated field of the stored header, and it must still be
    // A.
    EXPECT_EQ(stored(racing).section(' ', 0, 0), QString::number(warehouseA));
}

}  // namespace
