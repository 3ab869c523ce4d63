// A new user of the demo plant takes the plates of "Уралтехснаб" the whole way through the
// windows: into work (after bringing the sheet into one warehouse), issued, every operation
// recorded, received into finished goods, put on a shipment request and shipped. Stock, what
// it holds for lines and the movement log agree after every step.
#include "StockAccounts.h"

#include <AppFixture.h>
#include <Gestures.h>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <app/TForm1.h>
#include <catalogues/TForm5.h>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <plant/requests/Reservation.h>
#include <requests/TForm55.h>
#include <shipping/TForm67.h>
#include <shipping/TForm69.h>
#include <shipping/TForm70.h>
#include <shipping/TForm71.h>
#include <shopfloor/TForm11.h>
#include <shopfloor/TForm45.h>
#include <supply/TForm47.h>
#include <supply/TForm57.h>
#include <ui/DataGrid.h>
#include <ui/LookupBox.h>
#include <ui/NumberBox.h>
#include <warehouses/TForm36.h>
#include <warehouses/TForm50.h>
#include <warehouses/TForm51.h>
#include <warehouses/TForm53.h>
#include <warehouses/TForm54.h>
#include <warehouses/TForm73.h>

namespace {

// Drives the application only through its windows. Each helper registers a script for every window
// it expects, inner ones inside the outer script and before the click that opens them, then calls
// the main-form menu handler that opens the outermost window.
class RoadWindowsTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        DemoAppTest::SetUp();
        // Stops if the base setup already failed, so the plates' lookup never runs against a plant
        // that isn't there.
        if (HasFatalFailure())
            return;
        DataModule6->decimal_separator = QStringLiteral(".");
        // The id of the request line in mnf_app.app_spec whose item is the plates. The test
        // refuses to go on while this is still 0.
        plates = number("select a.id from mnf_app.app_spec a join "
                        "cmn_inventory_items.inventory_items ii on ii.id = a.id_ii where "
                        "ii.marka = 'Пластина монтажная П-100'");
    }

    qint64 department(const QString& caption) { return plant.departmentNamed(caption); }

    // Picks the plates' line for `item` with id_stock_out=0, which keeps it apart from the
    // shipment line that the last step finds with id_stock_out<>0.
    qint64 issueLineOf(const QString& item)
    {
        return number(QStringLiteral("select so.id from stk_stocks.spec_out so join "
                                     "cmn_inventory_items.inventory_items ii on ii.id = "
                                     "so.id_gds where so.id_app_spec=%1 and so.id_stock_out=0 "
                                     "and ii.marka='%2'")
                          .arg(plates)
                          .arg(item));
    }

    // An item's stock as "warehouse count/reserve" by row.
    QString stockOf(const QString& item)
    {
        // Lists the rows in stock id order, joined by "; ". trim_scale drops trailing zeros, so a
        // count of 840.000 reads "840".
        return scalar("select string_agg(d.s_caption || ' ' || trim_scale(s.count) || '/' || "
                      "trim_scale(s.reserve), '; ' order by s.id) from stk_stocks.stock s join "
                      "cmn_department.department d on d.id = s.id_stock join "
                      "cmn_inventory_items.inventory_items ii on ii.id = s.id_ii where "
                      "ii.marka='"
                      + item + "'");
    }

    // The plates as "state done accept_stock".
    QString lineState()
    {
        // For example, "3 700 2" after the receipt: state 3, 700 done, accept_stock 2.
        return scalar(QStringLiteral("select state || ' ' || trim_scale(done) || ' ' || "
                                     "accept_stock from mnf_app.app_spec where id=%1")
                          .arg(plates));
    }

    void expectAccountsAgree(const char* step) { expectStockAccountsAgree(connection(), step); }

    // "Производство → Заявки", the plates double-clicked.
    void takeIntoWork(const QString& refusal = {})
    {
        modals.expect<TForm55>("Form55", [&](TForm55& f) {
            // The refusal must be registered before the double-click, because the double-click is
            // what raises the error box.
            ASSERT_TRUE(f.app_spec->Locate("id", plates));
            if (!refusal.isEmpty())
                messages.expect(refusal, ui::mrOk, "Ошибка");
            gestures::doubleClickCurrentRow(*f.DBGridEh1);
            f.Button4->click();
        });
        // Opens the request list, and the script above runs while it is shown.
        Form1->N26Click();
    }

    // The raw stock window, its row of `item` in `from` moved to `to`.
    void transfer(const QString& item, const QString& from, const QString& to,
                  const QString& amount)
    {
        modals.expect<TForm36>("Form36", [&](TForm36& stock) {
            // Makes current the stock row that holds `item` in the `from` warehouse, since the
            // move window acts on the current row.
            ASSERT_TRUE(stock.DBGridEh1->query()->Locate(
                "id",
                number(QStringLiteral("select s.id from stk_stocks.stock s join "
                                      "cmn_inventory_items.inventory_items ii on "
                                      "ii.id=s.id_ii where ii.marka='%1' and "
                                      "s.id_stock=%2")
                           .arg(item)
                           .arg(department(from)))));
            // Registered before Button2 because Button2 is what opens the move window.
            modals.expect<TForm73>("Form73", [&](TForm73& f) {
                f.cb_stock->setKeyValue(department(to));
                gestures::typeOver(f.Edit1, amount);
                f.Button1->click();
            });
            stock.Button2->click();
            stock.Button4->click();
        });
        // Opens the raw stock window, the same entry point `issue` uses.
        Form1->N15Click();
    }

    // "Расход" of the raw stock: each issue line's warehouse chosen, then the line issued.
    void issue(const QString& warehouse)
    {
        modals.expect<TForm36>("Form36", [&](TForm36& stock) {
            // Each issue line gets its warehouse through the cell button "Склад отгрузки", which
            // opens Form57 for the current line.
            modals.expect<TForm47>("Form47", [&](TForm47& issues) {
                // The sheet and the paint are the two materials whose issue lines the plates have.
                for (const char* item : {"Лист г/к 3 мм ст3", "RAL 9005 Чёрный"}) {
                    ASSERT_TRUE(DataModule6->spec_out->Locate("id", issueLineOf(item)));
                    modals.expect<TForm57>("Form57", [&](TForm57& f) {
                        f.LCB_id_stk->setKeyValue(department(warehouse));
                        f.Button1->click();
                    });
                    gestures::clickCellButton(*issues.DBGridEh1, "Склад отгрузки");
                }
                // The loop left the paint's line current, so the sheet's line is made current
                // again before Button1.
                ASSERT_TRUE(DataModule6->spec_out->Locate("id", issueLineOf("Лист г/к 3 мм ст3")));
                issues.Button1->click();
                issues.Button4->click();
            });
            stock.Button3->click();
            stock.Button4->click();
        });
        Form1->N15Click();
    }

    // "Производство" → "Добавить": the plates' pending operation recorded whole.
    void recordPendingOperation(const QString& pieces)
    {
        modals.expect<TForm45>("Form45", [&](TForm45& journal) {
            // The item chooser is opened by Button3 and takes the first worker in
            // DataModule6->workers.
            modals.expect<TForm11>("Form11", [&](TForm11& w) {
                gestures::choose(w.LCB_id_doc, "Пластина монтажная П-100");
                gestures::choose(w.LCB_id_doc_item, "Пластина монтажная П-100");
                modals.expect<TForm5>("Form5", [](TForm5& people) {
                    DataModule6->workers->First();
                    people.Button2->click();
                });
                w.Button3->click();
                gestures::typeOver(w.Edit3, pieces);
                gestures::typeOver(w.Edit6, "8");
                w.Button1->click();
                w.Button2->click();
            });
            journal.Button1->click();
            journal.Button4->click();
        });
        Form1->N18Click();
    }

    // "Склад ГП" → "Приход": a new order from the shop, the plates marked and saved.
    void receive()
    {
        modals.expect<TForm50>("Form50", [&](TForm50& stock) {
            // Form53 is registered only after Form54 has closed, and it opens by double-clicking
            // the orders grid, where the order just created is expected to be the current row.
            modals.expect<TForm51>("Form51", [&](TForm51& orders) {
                modals.expect<TForm54>("Form54", [&](TForm54& header) {
                    header.lcb_dep_from->setKeyValue(department("Производственный цех"));
                    header.lcb_stock->setKeyValue(department("Склад готовой продукции"));
                    header.Button1->click();
                });
                orders.Button1->click();
                modals.expect<TForm53>("Form53", [&](TForm53& receipt) {
                    ASSERT_TRUE(receipt.app_spec_in->Locate("id", plates));
                    gestures::doubleClickCurrentRow(*receipt.DBGridEh1);
                    receipt.Button3->click();
                });
                gestures::doubleClickCurrentRow(*orders.DBGridEh1);
                orders.Button4->click();
            });
            stock.Button1->click();
            stock.Button4->click();
        });
        Form1->N14Click();
    }

    // The demo's shipment request opened from the office's list or the warehouse's.
    void inShipment(TForm67::Mode mode, std::function<void(TForm69&)> script)
    {
        modals.expect<TForm67>("Form67", [&](TForm67& list) {
            // The newest stock_out row is the demo's request, the one the test works on.
            ASSERT_TRUE(
                list.stock_out->Locate("id", number("select max(id) from stk_stocks.stock_out")));
            modals.expect<TForm69>("Form69", script);
            gestures::doubleClickCurrentRow(*list.DBGridEh1);
            list.Button4->click();
        });
        // Office and Warehouse open the same list through different entries, so each step uses the
        // entry of whoever does it.
        if (mode == TForm67::Office)
            Form67->browse();
        else
            Form67->browseWarehouse();
    }

    qint64 plates = 0;
};

TEST_F(RoadWindowsTest, ThePlatesGoFromTheRequestToTheCustomer)
{
    // Without the plates' line nothing below means anything.
    ASSERT_NE(plates, 0);
    expectAccountsAgree("the demo plant");

    // 840 kg of sheet: 800 in "Склад сырья", 200 in "Склад сырья №2".
    takeIntoWork(QString::fromUtf8(reservation::kNotInOneWarehouse)
                     .arg("Лист г/к 3 мм ст3", "840", "Склад сырья", "800"));
    // The refusal left the line untouched: 840 kg are needed, but 800 in "Склад сырья" and 200 in
    // "Склад сырья №2" put no single warehouse at 840.
    EXPECT_EQ(lineState(), "0 0 0");
    // Moving 40 makes the main warehouse 800 + 40 = 840, exactly the line's need, and leaves 200 −
    // 40 = 160 in №2.
    transfer("Лист г/к 3 мм ст3", "Склад сырья №2", "Склад сырья", "40");
    takeIntoWork();
    EXPECT_EQ(lineState(), "1 0 0");
    // The whole 840 is now reserved from one row, and №2's 160 stays free.
    EXPECT_EQ(stockOf("Лист г/к 3 мм ст3"), "Склад сырья 840/840; Склад сырья №2 160/0");
    expectAccountsAgree("taken into work");

    issue("Склад сырья");
    // State 2 after the issue.
    EXPECT_EQ(lineState(), "2 0 0");
    expectAccountsAgree("issued");

    recordPendingOperation("700");  // cutting: the sheet goes
    // Cutting consumed the sheet, so the main row is empty and its reserve is cleared with it. №2
    // is untouched.
    EXPECT_EQ(stockOf("Лист г/к 3 мм ст3"), "Склад сырья 0/0; Склад сырья №2 160/0");
    recordPendingOperation("700");  // drilling
    recordPendingOperation("700");  // painting: 21 kg of black
    // State 3, and 700 done once all three pending operations are recorded.
    EXPECT_EQ(lineState(), "3 700 0");
    // After painting, the paint's main row keeps 1.2 of its 3.2 reserved, and №2's 5 were never
    // touched.
    EXPECT_EQ(stockOf("RAL 9005 Чёрный"), "Склад сырья 3.2/1.2; Склад сырья №2 5/0");
    expectAccountsAgree("worked");

    receive();
    // accept_stock 2 once the plates are received into finished goods.
    EXPECT_EQ(lineState(), "3 700 2");
    expectAccountsAgree("received");

    inShipment(TForm67::Office, [&](TForm69& lines) {
        modals.expect<TForm70>("Form70", [&](TForm70& candidates) {
            candidates.CheckBox1->click();  // every customer's lines
            ASSERT_TRUE(candidates.app_spec->Locate("id", plates));
            modals.expect<TForm71>("Form71", [](TForm71& q) {
                // The quantity offered is all 700 made, because nothing of the line is on a
                // request yet.
                EXPECT_EQ(q.Edit1->text(), "700");
                q.Button1->click();
            });
            candidates.Button1->click();
            // The candidates window may already have closed itself after Button1, so it is closed
            // only if it is still shown.
            if (candidates.isVisible())
                candidates.Button4->click();
        });
        lines.Button1->click();
        lines.Button4->click();
    });
    // State 4 once the line is on a shipment request.
    EXPECT_EQ(lineState(), "4 700 2");
    expectAccountsAgree("on a shipment request");

    inShipment(TForm67::Warehouse, [&](TForm69& lines) {
        // The shipment line is the plates' spec_out row that belongs to a request
        // (id_stock_out<>0), unlike the issue lines.
        ASSERT_TRUE(
            lines.app_spec->Locate("id",
                                   number(QStringLiteral("select id from stk_stocks.spec_out where "
                                                         "id_app_spec=%1 and id_stock_out<>0")
                                              .arg(plates))));
        gestures::doubleClickCurrentRow(*lines.DBGridEh1);  // confirmed
        lines.Button5->click();
        lines.Button4->click();
    });
    // State 5 after shipping, and the whole 700 has left finished goods with no reserve left
    // behind.
    EXPECT_EQ(lineState(), "5 700 2");
    EXPECT_EQ(stockOf("Пластина монтажная П-100"), "Склад готовой продукции 0/0");
    expectAccountsAgree("shipped");
}

}  // namespace
