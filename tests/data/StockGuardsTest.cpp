// What the server refuses to store, whoever sends it: stock below nothing or reserved above
// what it holds, two rows of one item and colour in a warehouse, a reserve that is not the
// sum of its reservations, and a decimal separator other than a point or a comma. Sent from
// a plant login, as a wrong or hostile client would.
#include <DbFixture.h>
#include <db/Command.h>
#include <db/Error.h>
#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Two warehouses and an item; in warehouse A 10 of it, 4 held for an issue line; in B
// another row of 5, nothing held.
class StockGuardsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        a = number("insert into cmn_department.department(s_caption, type) values ('А', 2) "
                   "returning id");
        b = number("insert into cmn_department.department(s_caption, type) values ('Б', 2) "
                   "returning id");
        sheet = number("insert into cmn_inventory_items.inventory_items(marka, id_type, id_msm) "
                       "values ('Лист', 0, 1) returning id");
        issueLine = number(QStringLiteral("insert into stk_stocks.spec_out(id_gds, cnt_gds, "
                                          "id_stock) values (%1, 4, %2) returning id")
                               .arg(sheet)
                               .arg(a));
        db::Transaction tx(connection());
        rowA = number(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, count, "
                                     "reserve) values (%1, %2, 10, 4) returning id")
                          .arg(a)
                          .arg(sheet));
        exec(QStringLiteral("insert into stk_stocks.spec_out_stock(id_spec_out, id_stock_row, "
                            "cnt) values (%1, %2, 4)")
                 .arg(issueLine)
                 .arg(rowA));
        rowB = number(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, count) "
                                     "values (%1, %2, 5) returning id")
                          .arg(b)
                          .arg(sheet));
        tx.commit();
    }

    // The stock rows "count/reserve" and the reservations "row:cnt", in id order.
    QString stock()
    {
        return scalar("select (select string_agg(trim_scale(count) || '/' || trim_scale(reserve), "
                      "' ' order by id) from stk_stocks.stock) || ' | ' || (select "
                      "coalesce(string_agg(id_stock_row || ':' || trim_scale(cnt), ' ' order by "
                      "id), '') from stk_stocks.spec_out_stock)");
    }

    // Runs the statements in one transaction of the storekeeper's login; the SQLSTATE of the
    // error that ended it, "" when it committed.
    QString asStorekeeper(const QStringList& statements)
    {
        auto storekeeper = workstation("sklad", "sklad1");
        try {
            db::Transaction tx(*storekeeper);
            for (const QString& sql : statements)
                db::Command(storekeeper.get()).Execute(sql);
            tx.commit();
        } catch (const db::Error& e) {
            return e.sqlState();
        }
        return {};
    }

    QString row(long long id) const { return QString::number(id); }

    long long a = 0, b = 0, sheet = 0, issueLine = 0, rowA = 0, rowB = 0;
};

TEST_F(StockGuardsTest, APlantLoginCannotStoreWhatMustNeverBeStored)
{
    const QString rows = "update stk_stocks.stock set ";
    struct Case {
        const char* name;
        QStringList statements;
        const char* sqlState;
    } const cases[] = {
        {"count below zero", {rows + "count = -1 where id = " + row(rowB)}, "23514"},
        {"reserve below zero", {rows + "reserve = -1 where id = " + row(rowB)}, "23514"},
        {"reserve above count", {rows + "count = 3 where id = " + row(rowA)}, "23514"},
        {"a second row of the item in its colour in a warehouse",
         {QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, count) values (%1, %2, "
                         "1)")
              .arg(a)
              .arg(sheet)},
         "23505"},
        {"a row moved onto another of the same item and colour",
         {rows + "id_stock = " + row(a) + " where id = " + row(rowB)},
         "23505"},
        {"reserve raised without a reservation",
         {rows + "reserve = reserve + 1 where id = " + row(rowA)},
         "23514"},
        {"a reservation the row does not reserve",
         {QStringLiteral("insert into stk_stocks.spec_out_stock(id_spec_out, id_stock_row, cnt) "
                         "values (%1, %2, 1)")
              .arg(issueLine)
              .arg(rowB)},
         "23514"},
        {"a reservation dropped, the reserve kept",
         {"delete from stk_stocks.spec_out_stock"},
         "23514"},
        {"a reservation grown, the reserve kept",
         {"update stk_stocks.spec_out_stock set cnt = cnt + 1"},
         "23514"},
        {"a reservation moved to another row, the reserves kept",
         {"update stk_stocks.spec_out_stock set id_stock_row = " + row(rowB)},
         "23514"},
        {"the row deleted from under its reservation",
         {"delete from stk_stocks.stock where id = " + row(rowA)},
         "23514"},
    };
    const QString before = stock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(asStorekeeper(c.statements), QLatin1String(c.sqlState));
        EXPECT_EQ(stock(), before);
    }
}

// Checked at commit, not statement by statement: an action changes the reserve and the
// reservations one after the other.
TEST_F(StockGuardsTest, AReserveAndItsReservationsChangedTogetherAreKept)
{
    const QString moveOne = QStringLiteral("update stk_stocks.stock set reserve = reserve + "
                                           "case id when %1 then -1 else 1 end where id in (%1, "
                                           "%2)")
                                .arg(rowA)
                                .arg(rowB);
    EXPECT_EQ(asStorekeeper({moveOne, "update stk_stocks.spec_out_stock set cnt = 3",
                             QStringLiteral("insert into stk_stocks.spec_out_stock(id_spec_out, "
                                            "id_stock_row, cnt) values (%1, %2, 1)")
                                 .arg(issueLine)
                                 .arg(rowB)}),
              "");
    EXPECT_EQ(stock(), QStringLiteral("10/3 5/1 | %1:3 %2:1").arg(rowA).arg(rowB));
    // The same item in another colour is a row of its own.
    EXPECT_EQ(asStorekeeper({QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, "
                                            "id_ral, count) values (%1, %2, %2, 1)")
                                 .arg(a)
                                 .arg(sheet)}),
              "");
}

// The clients raise the build stamp and nothing else of ver; the separator is one of the two
// even for the administrator.
TEST_F(StockGuardsTest, APlantLoginRaisesOnlyTheBuildStamp)
{
    const QString ver = "select d || ' ' || t || ' ' || delim from ver";
    EXPECT_EQ(asStorekeeper({"update ver set d = 20240203, t = 32410"}), "");
    const QString stamped = scalar(ver);
    EXPECT_EQ(stamped, "20240203 32410 .");
    const struct {
        const char* statement;
        const char* sqlState;
    } refused[] = {
        {"update ver set delim = ','", "42501"},
        {"update ver set d = d + 1, delim = '.'", "42501"},
        {"insert into ver(d, t, delim) values (1, 1, '.')", "42501"},
        {"delete from ver", "42501"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.statement);
        EXPECT_EQ(asStorekeeper({r.statement}), QLatin1String(r.sqlState));
    }
    for (const char* delim : {"'1'", "''", "'.;'", "'1); delete from mnf_app.app_doc; --'"}) {
        SCOPED_TRACE(delim);
        EXPECT_THROW(exec(QStringLiteral("update ver set delim = %1").arg(delim)), db::Error);
    }
    exec("update ver set delim = ','");
    EXPECT_EQ(scalar(ver), "20240203 32410 ,");
}

}  // namespace
