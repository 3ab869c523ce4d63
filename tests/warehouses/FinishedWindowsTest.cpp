// The finished-goods stock list, its receipt orders, the transfer window and the movement log
// as the storekeeper uses them.
#include "Gestures.h"

#include <app/TForm1.h>
#include <warehouses/TForm36.h>
#include <warehouses/TForm50.h>
#include <warehouses/TForm51.h>
#include <warehouses/TForm53.h>
#include <warehouses/TForm54.h>
#include <warehouses/TForm73.h>
#include <warehouses/TForm74.h>

#include <AppFixture.h>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <plant/warehouses/FinishedGoods.h>
#include <plant/warehouses/Receipts.h>
#include <plant/warehouses/Transfers.h>
#include <ui/DataGrid.h>
#include <ui/LookupBox.h>
#include <ui/NumberBox.h>
#include <ui/NumberDisplay.h>

namespace {

// Fixture for the finished-goods windows. Each test queues a script for each window it expects on
// `modals`, and a reply for each message box on `messages`, before the click or menu handler that
// opens it. Each script runs while its window is shown, so the checks on that window sit inside
// the script.
class FinishedWindowsTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        DemoAppTest::SetUp();
        // Returning here after a fatal failure in the base set-up keeps the rest of set-up from
        // running after the test has already failed.
        if (HasFatalFailure())
            return;
        // The tests type amounts with a point, such as "5.5" in the transfer test, so the data
        // module's separator is set to match.
        DataModule6->decimal_separator = QStringLiteral(".");
    }

    // The stock window is opened through the main form's menu handler, and the queued script runs
    // while it is shown.
    void inStock(std::function<void(TForm50&)> script)
    {
        modals.expect<TForm50>("Form50", std::move(script));
        Form1->N14Click();
    }

    // Warehouses and the workshop are looked up by caption in the demo plant, so no test depends
    // on a fixed id.
    qint64 department(const QString& caption) { return plant.departmentNamed(caption); }

    // The finished stock of a product: "warehouse count/reserve" by row.
    QString held(const QString& marka)
    {
        // Every stock row of the product in a department of type 0 or 1 is listed in row id order
        // as caption, count and reserve, with trailing zeros trimmed, joined by "; ". For example,
        // 6.5 held with 4 reserved reads "Склад готовой продукции 6.5/4". The raw-material test
        // expects "" when no such row exists.
        return scalar("select string_agg(d.s_caption || ' ' || trim_scale(s.count) || '/' || "
                      "trim_scale(s.reserve), '; ' order by s.id) from stk_stocks.stock s join "
                      "cmn_department.department d on d.id=s.id_stock join "
                      "cmn_inventory_items.inventory_items ii on ii.id=s.id_ii where ii.marka='"
                      + marka + "' and d.type in (0, 1)");
    }

    // Tests call this right after a Locate on the grid's dataset and expect the current row to be
    // the located one.
    static QString currentCell(const ui::DataGrid& grid, const QString& field)
    {
        return grid.cellText(grid.currentIndex().row(), field);
    }

    // The log test compares this background colour, taken from column 0, row by row against the
    // colour for that row's kind.
    static QColor rowColour(const ui::DataGrid& grid, int row)
    {
        return grid.model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
    }
};

// A new order from the shop, the finished brackets marked and received, then the order only
// shown and never deleted.
TEST_F(FinishedWindowsTest, ReceivingFinishedLinesIntoANewOrder)
{
    // The test marks, unmarks and finally receives the lowest-id bracket line that is in state 3
    // and not yet accepted into stock (accept_stock 0).
    const qint64 brackets = number(
        "select min(a.id) from mnf_app.app_spec a join cmn_inventory_items.inventory_items ii on "
        "ii.id=a.id_ii where ii.marka='Кронштейн КР-1' and a.state=3 and a.accept_stock=0");
    // The expected job price is the sum of price times quantity over the shift records for the
    // line, trimmed so that it compares as text with job_price.
    const QString labour = scalar(QStringLiteral("select trim_scale(sum(cena*kol_vo)) from "
                                                 "accounts_dep.smena where id_doc_item=%1")
                                      .arg(brackets));
    // This reads accept_stock and job_price as one string: "1 " plus the labour sum while the line
    // is marked, "0 0" once unmarked, and "2 " plus the labour sum after the receipt is saved.
    auto lineState = [&] {
        return scalar(QStringLiteral("select accept_stock || ' ' || trim_scale(job_price) from "
                                     "mnf_app.app_spec where id=%1")
                          .arg(brackets));
    };
    // The held snapshot taken before the receipt is compared at the end to show that receiving
    // changed the brackets' stock.
    const QString before = held("Кронштейн КР-1");
    qint64 order = 0;
    inStock([&](TForm50& stock) {
        EXPECT_EQ(stock.Caption(), "Склад ГП (50)");
        modals.expect<TForm51>("Form51", [&](TForm51& orders) {
            EXPECT_EQ(orders.Caption(), "Приход ГП (51)");
            modals.expect<TForm54>("Form54", [&](TForm54& header) {
                EXPECT_EQ(header.DateT->date(), QDate::currentDate());
                // The first OK, pressed with both lookups empty, is expected to be refused with
                // this error. Only the second click, after both departments are set, creates the
                // order.
                messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
                header.Button1->click();
                header.lcb_dep_from->setKeyValue(department("Производственный цех"));
                header.lcb_stock->setKeyValue(department("Склад готовой продукции"));
                header.Button1->click();
            });
            // This click opens the header window, which runs the script queued just above.
            orders.Button1->click();
            // The newest order on top.
            order = orders.stock_in->FieldByName("id").asInteger();
            // The order just made must be the highest id in the table, and the top row's two
            // captions confirm that both departments were saved on it.
            EXPECT_EQ(number("select max(id) from stk_stocks.stock_in"), order);
            EXPECT_EQ(orders.DBGridEh1->cellText(0, "jp_caption"), "Производственный цех");
            EXPECT_EQ(orders.DBGridEh1->cellText(0, "dep_caption"), "Склад готовой продукции");

            // On the first opening nothing is received yet, so the line grid is shown and the grid
            // of received lines is hidden.
            modals.expect<TForm53>("Form53", [&](TForm53& receipt) {
                EXPECT_FALSE(receipt.DBGridEh1->isHidden());
                EXPECT_TRUE(receipt.DBGridEh2->isHidden());
                EXPECT_EQ(receipt.DBEditEh1->text(), "Производственный цех");
                EXPECT_EQ(receipt.DBEditEh3->text(), "Склад готовой продукции");
                // A "-" in the plus column means the line is unmarked.
                ASSERT_TRUE(receipt.app_spec_in->Locate("id", brackets));
                EXPECT_EQ(currentCell(*receipt.DBGridEh1, "plus"), "-");
                EXPECT_EQ(currentCell(*receipt.DBGridEh1, "ral_s_caption"), "RAL 9005 Чёрный");
                EXPECT_EQ(currentCell(*receipt.DBGridEh1, "job_price_s"),
                          ui::moneyText(labour.toDouble()));
                // A double click marks the row. The database line moves to accept_stock 1 with the
                // labour sum as job_price at once, before any save.
                gestures::doubleClickCurrentRow(*receipt.DBGridEh1);
                EXPECT_EQ(currentCell(*receipt.DBGridEh1, "plus"), "+");
                EXPECT_EQ(lineState(), "1 " + labour);
                // Button1 toggles the current line: this click clears the mark back to "0 0", and
                // the next one marks it again before Button3 saves.
                receipt.Button1->click();
                EXPECT_EQ(currentCell(*receipt.DBGridEh1, "plus"), "-");
                EXPECT_EQ(lineState(), "0 0");
                receipt.Button1->click();
                receipt.Button3->click();
            });
            // Opening the order's row runs the receipt script queued above. After it returns, the
            // saved line is at accept_stock 2 and keeps its job price.
            gestures::doubleClickCurrentRow(*orders.DBGridEh1);
            EXPECT_EQ(lineState(), "2 " + labour);

            // Received: only shown.
            modals.expect<TForm53>("Form53", [&](TForm53& receipt) {
                // A received order opens read-only: the line grid and the three editing buttons
                // are hidden, and only the received line of 20 and the close button remain.
                EXPECT_TRUE(receipt.DBGridEh1->isHidden());
                for (QPushButton* b : {receipt.Button1, receipt.Button2, receipt.Button3})
                    EXPECT_TRUE(b->isHidden());
                EXPECT_EQ(columnTexts(*receipt.DBGridEh2, "marka"), QStringList{"Кронштейн КР-1"});
                EXPECT_EQ(columnTexts(*receipt.DBGridEh2, "cnt_gds"), QStringList{"20"});
                receipt.Button4->click();
            });
            // The cell button opens the order again and runs the second receipt script. The error
            // is queued only after it, so it answers Button3, the delete, which the accepted line
            // blocks.
            gestures::clickCellButton(*orders.DBGridEh1, "");
            messages.expect(QString::fromUtf8(receipts::kOrderHasAcceptedLines), ui::mrOk,
                            "Ошибка");
            orders.Button3->click();
            orders.Button4->click();
        });
        // Button1 opens the receipt orders window and runs its queued script. When that window
        // closes, the stock list is searched for the brackets by item id.
        stock.Button1->click();
        // The stock list shows the received brackets.
        ASSERT_TRUE(stock.stock->Locate("id_ii",
                                        number("select id from "
                                               "cmn_inventory_items.inventory_items "
                                               "where marka='Кронштейн КР-1'")));
        EXPECT_EQ(currentCell(*stock.DBGridEh1, "d_caption"), "Склад готовой продукции");
        stock.Button4->click();
    });
    // Exactly one spec_in row is expected for the single line that was marked and saved.
    EXPECT_NE(held("Кронштейн КР-1"), before);
    EXPECT_EQ(number(QStringLiteral("select count(*) from stk_stocks.spec_in where "
                                    "id_stock_in=%1")
                         .arg(order)),
              1);
}

// Another storekeeper received the marked line a moment ago: saving says so, writes nothing
// and shows the list as it stands.
TEST_F(FinishedWindowsTest, ALineReceivedElsewhereMeanwhile)
{
    // The order is made directly through the plant helper, and its receipt window is opened
    // without going through the orders list.
    const qint64 order = plant.receiptOrder(department("Склад готовой продукции"),
                                            department("Производственный цех"));
    // Any finished line not yet received will do.
    const qint64 line = number("select min(a.id) from mnf_app.app_spec a where a.state=3 and "
                               "a.accept_stock=0");
    // Every stock row is captured as text, so the end of the test can show that nothing in stock
    // moved.
    const QString stock = scalar("select string_agg(t::text, ';' order by id) from "
                                 "stk_stocks.stock t");
    modals.expect<TForm53>("Form53", [&](TForm53& receipt) {
        ASSERT_TRUE(receipt.app_spec_in->Locate("id", line));
        receipt.Button1->click();
        EXPECT_EQ(currentCell(*receipt.DBGridEh1, "plus"), "+");
        // The other workstation is simulated here: the line is set to received behind the open
        // window, after it was marked.
        exec(QStringLiteral("update mnf_app.app_spec set accept_stock=2 where id=%1").arg(line));
        // The expected error is the kAlreadyReceived template filled with the line's marka and its
        // request id.
        messages.expect(QString::fromUtf8(finished::kAlreadyReceived)
                            .arg(scalar(QStringLiteral("select ii.marka from "
                                                       "cmn_inventory_items.inventory_items ii "
                                                       "join mnf_app.app_spec a on a.id_ii=ii.id "
                                                       "where a.id=%1")
                                            .arg(line)),
                                 scalar(QStringLiteral("select id_app_doc from mnf_app.app_spec "
                                                       "where id=%1")
                                            .arg(line))),
                        ui::mrOk, "Ошибка");
        // After the save is refused, the line received elsewhere is expected to be gone from the
        // window's list.
        receipt.Button3->click();
        EXPECT_FALSE(receipt.app_spec_in->Locate("id", line));
        receipt.Button4->click();
    });
    // openOrder takes the order id, its date and both department captions, and shows the window
    // that runs the queued script.
    Form53->openOrder(
        {order, QDate::currentDate(), "Производственный цех", "Склад готовой продукции"});
    // An unchanged stock table and no spec_in rows for the order show that the refused save wrote
    // nothing.
    EXPECT_EQ(scalar("select string_agg(t::text, ';' order by id) from stk_stocks.stock t"), stock);
    EXPECT_EQ(number(QStringLiteral("select count(*) from stk_stocks.spec_in where "
                                    "id_stock_in=%1")
                         .arg(order)),
              0);
}

// An empty order goes after its question; an order marked but cancelled keeps its marks.
TEST_F(FinishedWindowsTest, CancellingKeepsTheMarksAndAnEmptyOrderCanGo)
{
    // A new order with no lines received yet.
    const qint64 order = plant.receiptOrder(department("Склад готовой продукции"),
                                            department("Производственный цех"));
    inStock([&](TForm50& stock) {
        modals.expect<TForm51>("Form51", [&](TForm51& orders) {
            ASSERT_TRUE(orders.stock_in->Locate("id", order));
            modals.expect<TForm53>("Form53", [&](TForm53& receipt) {
                // Button2 marks every line, so no "-" may remain in the plus column. Button4 then
                // closes the window without saving.
                receipt.Button2->click();
                EXPECT_EQ(columnTexts(*receipt.DBGridEh1, "plus").filter("-"), QStringList());
                receipt.Button4->click();
            });
            // The double click opens the receipt window and runs the script above.
            gestures::doubleClickCurrentRow(*orders.DBGridEh1);
            // With nothing received on it, the order is deleted once this question is answered
            // Yes.
            messages.expect("Удалить заявку?", ui::mrYes, "Удаление");
            orders.Button3->click();
            EXPECT_FALSE(orders.stock_in->Locate("id", order));
            orders.Button4->click();
        });
        // Button1 opens the orders window and runs its script, then Button4 closes the stock list.
        stock.Button1->click();
        stock.Button4->click();
    });
    // No completed line may still be at accept_stock 0. This shows that the marks set by Button2
    // were written when marked and outlived the cancelled window.
    EXPECT_EQ(number("select count(*) from mnf_app.app_spec where state>2 and done>0 and "
                     "accept_stock=0"),
              0);
    EXPECT_EQ(
        number(QStringLiteral("select count(*) from stk_stocks.stock_in where id=%1").arg(order)),
        0);
}

// Posts kept in the finished-goods warehouse go in part to the blanks warehouse; the window
// says what is wrong before anything is written.
TEST_F(FinishedWindowsTest, TransferringFromTheFinishedGoodsList)
{
    // The posts the demo plant received: 12 held, 4 of them reserved.
    const qint64 row =
        number(QStringLiteral("select s.id from stk_stocks.stock s join "
                              "cmn_inventory_items.inventory_items ii on ii.id=s.id_ii where "
                              "ii.marka='Стойка С-40' and s.id_stock=%1")
                   .arg(department("Склад готовой продукции")));
    // With count set to 12 and 4 reserved elsewhere, the balance is 12 - 4 = 8.
    exec(QStringLiteral("update stk_stocks.stock set count=12 where id=%1").arg(row));
    reserveElsewhere(QStringLiteral("id=%1").arg(row), "4");
    inStock([&](TForm50& stock) {
        ASSERT_TRUE(stock.stock->Locate("id", row));
        EXPECT_EQ(currentCell(*stock.DBGridEh1, "balance"), "8");
        // The transfer window is opened by the stock list's Button2 further down.
        modals.expect<TForm73>("Form73", [&](TForm73& transfer) {
            EXPECT_EQ(transfer.Caption(), "Перемещение (73)");
            EXPECT_EQ(transfer.Tag, TForm73::FromFinishedGoods);
            EXPECT_EQ(transfer.GroupBox1->title(), "Стойка С-40");
            EXPECT_EQ(transfer.DBEditEh1->text(), "Склад готовой продукции");
            // The available 8 appears both as the source balance and as the default quantity.
            EXPECT_EQ(transfer.DBEditEh2->text(), "8");
            EXPECT_EQ(transfer.Edit1->text(), "8");
            // From the finished-goods list only the blanks warehouse is expected among the checked
            // targets; the raw-material warehouse and the workshop must not be offered.
            QStringList offered;
            for (int i = 0; i < transfer.cb_stock->count(); ++i)
                offered << transfer.cb_stock->itemText(i);
            EXPECT_TRUE(offered.contains("Склад заготовок"));
            EXPECT_FALSE(offered.contains("Склад сырья"));
            EXPECT_FALSE(offered.contains("Производственный цех"));

            // The window checks three cases in turn, each refused with its own message: no target
            // chosen, the source chosen as target, and a quantity above the balance.
            messages.expect(QString::fromUtf8(transfers::kNoWarehouse), ui::mrOk, "Ошибка");
            transfer.Button1->click();
            transfer.cb_stock->setKeyValue(department("Склад готовой продукции"));
            // The third field shows the chosen target's balance: 8 for the source itself, and
            // empty for the blanks warehouse, which holds none of the posts.
            EXPECT_EQ(transfer.DBEditEh3->text(), "8");
            messages.expect(QString::fromUtf8(transfers::kSameWarehouse), ui::mrOk, "Ошибка");
            transfer.Button1->click();
            transfer.cb_stock->setKeyValue(department("Склад заготовок"));
            EXPECT_EQ(transfer.DBEditEh3->text(), "");
            // 9 is more than the 8 available.
            gestures::typeOver(transfer.Edit1, "9");
            messages.expect(QString::fromUtf8(transfers::kNotEnough), ui::mrOk, "Ошибка");
            transfer.Button1->click();
            // 5.5 is within the balance and goes through: 12 - 5.5 = 6.5 stays with the reserve of
            // 4, and the blanks warehouse gets 5.5 with no reserve.
            gestures::typeOver(transfer.Edit1, "5.5");
            transfer.Button1->click();
        });
        stock.Button2->click();
        // The grid shows the remaining count with a comma, while the database text checked below
        // uses a point.
        EXPECT_EQ(currentCell(*stock.DBGridEh1, "count"), "6,5");
        stock.Button4->click();
    });
    EXPECT_EQ(held("Стойка С-40"), "Склад готовой продукции 6.5/4; Склад заготовок 5.5/0");
}

// From the raw-material list the sheet goes to the yard, which holds it already.
TEST_F(FinishedWindowsTest, TransferringFromTheRawMaterialList)
{
    // The raw-material list is opened by the main form's N15Click near the end of the test.
    modals.expect<TForm36>("Form36", [&](TForm36& stock) {
        ASSERT_TRUE(stock.DBGridEh1->query()->Locate(
            "id",
            number(QStringLiteral("select s.id from stk_stocks.stock s join "
                                  "cmn_inventory_items.inventory_items ii on "
                                  "ii.id=s.id_ii where ii.marka='Лист г/к 3 мм ст3' and "
                                  "s.id_stock=%1")
                       .arg(department("Склад сырья")))));
        // Button2 of the raw-material list opens the transfer window, which runs this script.
        modals.expect<TForm73>("Form73", [&](TForm73& transfer) {
            EXPECT_EQ(transfer.Tag, TForm73::FromMaterials);
            EXPECT_EQ(transfer.GroupBox1->title(), "Лист г/к 3 мм ст3");
            QStringList offered;
            for (int i = 0; i < transfer.cb_stock->count(); ++i)
                offered << transfer.cb_stock->itemText(i);
            // From raw material, the second raw warehouse and the blanks warehouse are expected as
            // targets, and finished goods is not.
            EXPECT_TRUE(offered.contains("Склад сырья №2"));
            EXPECT_TRUE(offered.contains("Склад заготовок"));
            EXPECT_FALSE(offered.contains("Склад готовой продукции"));
            transfer.cb_stock->setKeyValue(department("Склад сырья №2"));
            // The target already holds 200 of the sheet.
            EXPECT_EQ(transfer.DBEditEh3->text(), "200");
            // Moving 50 leaves 750 at the source and brings the target to 200 + 50 = 250.
            gestures::typeOver(transfer.Edit1, "50");
            transfer.Button1->click();
        });
        stock.Button2->click();
        EXPECT_EQ(stock.DBGridEh1->cellText(stock.DBGridEh1->currentIndex().row(), "count"), "750");
        stock.Button4->click();
    });
    Form1->N15Click();
    // An empty held result means neither sheet row is in a department of type 0 or 1. The query
    // after it lists every row of the sheet in id order: source 750, then target 250.
    EXPECT_EQ(held("Лист г/к 3 мм ст3"), "");
    EXPECT_EQ(scalar("select string_agg(trim_scale(count)::text, ' ' order by id) from "
                     "stk_stocks.stock where id_ii=(select id from "
                     "cmn_inventory_items.inventory_items where marka='Лист г/к 3 мм ст3')"),
              "750 250");
}

// Every movement, or one warehouse's; receipts on green, issues on pink.
TEST_F(FinishedWindowsTest, TheMovementLogListsAllOrOneWarehouse)
{
    // Its last movement an issue; all it holds is reserved, so what goes out came in first.
    for (const char* change : {"count+1", "count-1"})
        exec(QStringLiteral("update stk_stocks.stock set count=%1 where id_stock=%2")
                 .arg(QLatin1String(change))
                 .arg(department("Склад сырья №2")));
    // The log is opened by the main form's N33Click at the end of the test.
    modals.expect<TForm74>("Form74", [&](TForm74& log) {
        EXPECT_EQ(log.Caption(), "Движение МТР (74)");
        // The log starts on all warehouses: the box is ticked and the warehouse choice is
        // disabled.
        EXPECT_TRUE(log.CheckBox1->isChecked());
        EXPECT_FALSE(log.cb_stock->isEnabled());
        const QStringList kinds = columnTexts(*log.DBGridEh1, "yesno");
        EXPECT_TRUE(kinds.contains("Приход"));
        EXPECT_TRUE(kinds.contains("Расход"));
        // Each row's background is checked against its kind, with one colour for "Приход" and the
        // other for any other kind. The row index is printed on a failure.
        for (int r = 0; r < kinds.size(); ++r)
            EXPECT_EQ(rowColour(*log.DBGridEh1, r),
                      ui::bgrColor(kinds[r] == "Приход" ? 15663086 : 15658751))
                << r;
        EXPECT_TRUE(columnTexts(*log.DBGridEh1, "s_caption").contains("Склад сырья"));

        // Unticking the box enables the warehouse choice.
        log.CheckBox1->click();
        EXPECT_TRUE(log.cb_stock->isEnabled());
        // No warehouse chosen yet: unticked, every row stays listed.
        EXPECT_EQ(columnTexts(*log.DBGridEh1, "yesno").size(), kinds.size());
        // Once a warehouse is chosen, every listed row must name it, and its newest row is
        // expected to be the issue added at the top of the test.
        log.cb_stock->setKeyValue(department("Склад сырья №2"));
        const QStringList warehouses = columnTexts(*log.DBGridEh1, "s_caption");
        EXPECT_FALSE(warehouses.isEmpty());
        EXPECT_EQ(warehouses.filter("Склад сырья №2").size(), warehouses.size());
        EXPECT_EQ(columnTexts(*log.DBGridEh1, "yesno").last(), "Расход");

        // Ticking the box again brings back the full list of the first look.
        log.CheckBox1->click();
        EXPECT_EQ(columnTexts(*log.DBGridEh1, "yesno").size(), kinds.size());
        log.Button4->click();
    });
    Form1->N33Click();
}

}  // namespace
