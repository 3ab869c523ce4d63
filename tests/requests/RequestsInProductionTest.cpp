// The requests-in-production window as the user works it: from the menu and from the
// production journal.
#include "Plant.h"

#include <Gestures.h>
#include <QCheckBox>
#include <QPushButton>
#include <app/TForm1.h>
#include <Waiting.h>
#include <data/TDataModule6.h>
#include <db/ChangeFeed.h>
#include <db/Query.h>
#include <plant/requests/Reservation.h>
#include <plant/warehouses/Transfers.h>
#include <requests/TForm55.h>
#include <shopfloor/TForm45.h>
#include <ui/DataGrid.h>

namespace {

class RequestsInProductionTest : public PlantTest<AppTest> {
protected:
    void SetUp() override
    {
        PlantTest<AppTest>::SetUp();
        // The window calls this hook; tests count how many times it fires.
        Form55->purchaseRequestsChanged = [this] { ++purchaseListRefreshes; };
    }

    // The window from the menu, on one line.
    void onLine(long long l, std::function<void(TForm55&)> script)
    {
        // The script runs with the line current, and Button4 is clicked after it.
        modals.expect<TForm55>("Form55", [=](TForm55& f) {
            ASSERT_TRUE(f.app_spec->Locate("id", l));
            script(f);
            f.Button4->click();
        });
        Form1->N26Click();
    }

    static QString shown(TForm55& f, const QString& field)
    {
        return f.DBGridEh1->cellText(f.DBGridEh1->currentIndex().row(), field);
    }

    int purchaseListRefreshes = 0;
};

TEST_F(RequestsInProductionTest, ACoveredLineIsTakenIntoWorkOnce)
{
    const long long l = line(bracket, 10, black);
    line(bushing, 4);
    onLine(l, [&](TForm55& f) {
        EXPECT_EQ(f.windowTitle(), "Заявки в производство (55)");
        EXPECT_EQ(f.DBGridEh1->columnTitles(),
                  (QStringList{"Изделие", "Заявка", "Основание", "Готово", "Сделать", "Ед. изм.",
                               "Резерв", "Краска", "Потреб. краски", "Склад краска", "ТМЦ",
                               "Потреб. ТМЦ", "Склад ТМЦ", "Принято"}));
        EXPECT_EQ(f.CheckBox1->text(), "Все");
        EXPECT_FALSE(f.Button1->isVisible()) << "only the journal shows it";
        // Taking the line reserves 20 of the 42 free blanks, leaving 22 free, and it marks the
        // line as accepted.
        EXPECT_EQ(shown(f, "stk_gds"), "42");
        gestures::doubleClickCurrentRow(*f.DBGridEh1);
        EXPECT_EQ(f.app_spec->FieldByName("id").asInteger(), l);
        EXPECT_EQ(shown(f, "yesno"), "Да");
        EXPECT_EQ(shown(f, "stk_gds"), "22");
        EXPECT_EQ(shown(f, "stk_ral"), "4");
        // A second double-click on an accepted line is refused.
        messages.expect("Позиция уже в работе!", ui::mrOk, "Ошибка");
        gestures::doubleClickCurrentRow(*f.DBGridEh1);
    });
    EXPECT_TRUE(messages.allAnswered());
    EXPECT_EQ(stockOf(warehouseA, sheet), "30/20");
    EXPECT_EQ(stockOf(warehouseB, sheet), "12/0");
    EXPECT_EQ(stockOf(warehouseA, black), "5/1");
    // Taking the one line wrote two spec_out rows.
    EXPECT_EQ(number("select count(*) from stk_stocks.spec_out"), 2);
    // The window's data set is closed together with the window.
    EXPECT_FALSE(Form55->app_spec->Active());
}

// The planner's list follows another planner: the line they took shows as reserved within a
// second, the free stock of the others drops, and the list stays on the planner's line.
TEST_F(RequestsInProductionTest, TheOpenListFollowsALineTakenElsewhere)
{
    const long long mine = line(bracket, 10, black);
    const long long theirs = line(bracket, 4);
    auto other = workstation();
    onLine(mine, [&](TForm55& f) {
        // The other workstation changes stock only after the change feed is listening, so the
        // change cannot slip past it.
        ASSERT_TRUE(
            processEventsUntil([] { return DataModule6->ADO_DB->changes()->listening(); }));
        EXPECT_EQ(shown(f, "stk_gds"), "42");
        reservation::takeIntoWork(*other, theirs);
        // The other line's 4 brackets take 8 of the 42, leaving 34, and the list must show this
        // within 1000 ms.
        ASSERT_TRUE(processEventsUntil([&] { return shown(f, "stk_gds") == "34"; }, 1000))
            << "the list did not follow within a second";
        // The refresh keeps the current row on the planner's own line.
        EXPECT_EQ(f.app_spec->FieldByName("id").asInteger(), mine);
        EXPECT_EQ(shown(f, "yesno"), "Нет");
        ASSERT_TRUE(f.app_spec->Locate("id", theirs));
        EXPECT_EQ(shown(f, "yesno"), "Да");
    });
}

// The list said the stock covers the line; another workstation took it meanwhile.
TEST_F(RequestsInProductionTest, StockTakenMeanwhileIsRefusedWithTheShortage)
{
    const long long l = line(bracket, 20);
    onLine(l, [&](TForm55& f) {
        // Stock is reserved elsewhere after the list was read, so the list still shows the old
        // figure when the double-click happens.
        reserveElsewhere("id_ii=" + QString::number(sheet), "5");
        const QString before = workingData();
        messages.expect("Недостаточно ТМЦ!", ui::mrOk, "Ошибка");
        gestures::doubleClickCurrentRow(*f.DBGridEh1);
        // The refusal leaves all working data as it was.
        EXPECT_EQ(workingData(), before);
        EXPECT_EQ(shown(f, "stk_gds"), "32") << "the list shows the stock as it is now";
    });
}

TEST_F(RequestsInProductionTest, WhatTheStockLacksIsOrdered)
{
    const long long posts = line(post, 10, black);        // blanks: none in stock; paint 2
    const long long brackets = line(bracket, 30, black);  // 60 kg of 42; paint 3
    reserveElsewhere("id_ii=" + QString::number(black), "2.5");

    onLine(posts, [&](TForm55& f) {
        // The first double-click creates the blanks request, and the second is refused because one
        // exists already.
        messages.expect("Создана заявка на производство заготовок", ui::mrOk, "Сообщение");
        gestures::doubleClickCurrentRow(*f.DBGridEh1);
        messages.expect("Заявка на производство заготовок уже создана", ui::mrOk, "Ошибка");
        gestures::doubleClickCurrentRow(*f.DBGridEh1);
        // The blanks request's line shows, serving the customer request.
        EXPECT_TRUE(f.app_spec->Locate("ii_s_caption", "Заготовка"));
        EXPECT_EQ(shown(f, "ad_id_app_doc"), QString::number(request));
        EXPECT_EQ(shown(f, "cnt_done"), "10");

        ASSERT_TRUE(f.app_spec->Locate("id", brackets));
        // One double-click raises both messages, in this order.
        messages.expect("Создана заявка на закупку МТР", ui::mrOk, "Сообщение");
        messages.expect("Заявка на закупку краски уже создана", ui::mrOk, "Ошибка");
        gestures::doubleClickCurrentRow(*f.DBGridEh1);
    });
    EXPECT_TRUE(messages.allAnswered());
    // One purchase request created means one refresh of the purchase list.
    EXPECT_EQ(purchaseListRefreshes, 1);
    // The shortages, not the needs.
    EXPECT_EQ(scalar("select string_agg(ps.id_gds || '/' || trim_scale(ps.cnt), ',') from "
                     "stk_purchase.purchase_spec ps join stk_purchase.purchase_doc pd on pd.id "
                     "= ps.id_purchase_doc where pd.id_app_spec="
                     + QString::number(brackets)),
              QStringLiteral("%1/18").arg(sheet));
    EXPECT_EQ(number("select count(*) from mnf_app.app_spec where master_id = 0 and id_ii="
                     + QString::number(blank)),
              1);
    // Ordering shortages takes no line into work.
    EXPECT_EQ(number("select count(*) from mnf_app.app_spec where accept"), 0);
}

// Free stock short of the need by less than the shortage's four places: nothing to order and
// nothing to take whole, and the planner is told so.
TEST_F(RequestsInProductionTest, AShortageTooSmallToOrderIsSaid)
{
    const long long l = line(bushing, 84);  // 42 kg of sheet, 42 kg in the warehouses
    // 0.00003 reserved elsewhere leaves the free stock short by less than the 0.0001 a shortage is
    // counted in.
    reserveElsewhere(QStringLiteral("id_ii=%1 and id_stock=%2").arg(sheet).arg(warehouseA),
                     "0.00003");
    const QString before = workingData();
    onLine(l, [&](TForm55& f) {
        messages.expect("Свободного остатка не хватает меньше чем на 0,0001: заявку на такую "
                        "нехватку не создают, а зарезервировать строку целиком нельзя.",
                        ui::mrOk, "Ошибка");
        gestures::doubleClickCurrentRow(*f.DBGridEh1);
    });
    EXPECT_TRUE(messages.allAnswered());
    EXPECT_EQ(workingData(), before);
}

class JournalRequestsTest : public RequestsInProductionTest {
protected:
    // A line in production with 6 pieces cut by one worker in 4 h.
    long long lineWithWork(double pieces)
    {
        const long long l = line(bushing, pieces);
        // State 2 and accepted, with 6 done, matching the work record written below.
        exec(QStringLiteral("update mnf_app.app_spec set state = 2, accept = true, done = 6 "
                            "where id=%1")
                 .arg(l));
        plant.workRecord({.worker = plant.person("Иванов"), .line = l, .pieces = 6, .hours = 4});
        return l;
    }
};

TEST_F(JournalRequestsTest, TheJournalOpensTheListWithClearingWork)
{
    const long long working = lineWithWork(10);
    const long long finished = lineWithWork(6);  // nothing left to make
    // With accept_stock 2 the finished line's goods show as in stock.
    exec("update mnf_app.app_spec set accept_stock = 2 where id=" + QString::number(finished));
    // Queued before the journal's Button7 click below, which opens this window with the clearing
    // button shown.
    modals.expect<TForm55>("Form55", [&](TForm55& f) {
        EXPECT_TRUE(f.Button1->isVisible());
        EXPECT_EQ(f.Button1->text(), "Очистить работы");
        // A line with nothing left to make is listed only after CheckBox1 shows all lines.
        EXPECT_FALSE(f.app_spec->Locate("id", finished)) << "nothing left to make";
        f.CheckBox1->click();
        ASSERT_TRUE(f.app_spec->Locate("id", finished));
        EXPECT_EQ(shown(f, "yesno_stk"), "Да");
        f.Button1->click();  // its goods are in stock: nothing happens, nothing is said

        ASSERT_TRUE(f.app_spec->Locate("id", working));
        EXPECT_EQ(shown(f, "done"), "6");
        // Clearing work resets done to 0 and keeps the current row on the line.
        f.Button1->click();
        EXPECT_EQ(f.app_spec->FieldByName("id").asInteger(), working);
        EXPECT_EQ(shown(f, "done"), "0");
        f.CheckBox1->click();
        f.Button4->click();
    });
    Form45->Button7->click();
    EXPECT_TRUE(messages.shown().empty());
    // Once the window is closed the button is hidden again, so opening the window from the menu
    // does not show it.
    EXPECT_TRUE(Form55->Button1->isHidden());
    EXPECT_FALSE(Form55->app_spec->Active());
    // The cleared line lost its smena records; the finished line kept its one record.
    EXPECT_EQ(number("select count(*) from accounts_dep.smena where id_doc_item="
                     + QString::number(working)),
              0);
    EXPECT_EQ(number("select count(*) from accounts_dep.smena where id_doc_item="
                     + QString::number(finished)),
              1);
}

}  // namespace

namespace {

// The demo plant has a line for each way a double-click can go.
class DemoPlantRequestsTest : public DemoAppTest {
protected:
    long long lineOf(const QString& marka, int cnt)
    {
        // Finds the demo line by item and piece count; the count tells apart lines of the same
        // item.
        return number(QStringLiteral("select a.id from mnf_app.app_spec a join "
                                     "cmn_inventory_items.inventory_items ii on ii.id = a.id_ii "
                                     "where ii.marka = '%1' and a.cnt = %2")
                          .arg(marka)
                          .arg(cnt));
    }

    QString sheetReserves()
    {
        // One reserve per sheet stock row, ordered by row id and joined with commas.
        return scalar("select string_agg(trim_scale(s.reserve)::text, ',' order by s.id) from "
                      "stk_stocks.stock s join cmn_inventory_items.inventory_items ii on ii.id = "
                      "s.id_ii where ii.marka = 'Лист г/к 3 мм ст3'");
    }
};

TEST_F(DemoPlantRequestsTest, EveryWayOfTakingALineIntoWorkIsThere)
{
    const long long plates = lineOf("Пластина монтажная П-100", 700);
    const long long posts = lineOf("Стойка С-40", 250);
    const long long redBrackets = lineOf("Кронштейн КР-1", 200);
    const long long inProduction = lineOf("Кронштейн КР-1", 30);
    ASSERT_TRUE(plates && posts && redBrackets && inProduction);
    // Two sheet stock rows, neither reserved yet.
    EXPECT_EQ(sheetReserves(), "0,0");
    modals.expect<TForm55>("Form55", [&](TForm55& f) {
        // 840 kg of sheet: 800 in the main warehouse, 200 in the yard. The line is issued
        // from one of them, so the planner is told to bring the sheet together first.
        ASSERT_TRUE(f.app_spec->Locate("id", plates));
        messages.expect(QString::fromUtf8(reservation::kNotInOneWarehouse)
                            .arg("Лист г/к 3 мм ст3", "840", "Склад сырья", "800"),
                        ui::mrOk, "Ошибка");
        gestures::doubleClickCurrentRow(*f.DBGridEh1);
        // Moving 40 kg from the second warehouse brings the main one to 800 + 40 = 840, the line's
        // whole need.
        ASSERT_TRUE(transfers::transfer(
            *DataModule6->ADO_DB,
            number("select s.id from stk_stocks.stock s join cmn_inventory_items.inventory_items "
                   "ii on ii.id = s.id_ii join cmn_department.department d on d.id = s.id_stock "
                   "where ii.marka = 'Лист г/к 3 мм ст3' and d.s_caption = 'Склад сырья №2'"),
            number("select id from cmn_department.department where s_caption = 'Склад сырья'"),
            40));
        // Refresh is needed so that the list sees the moved stock before the second try.
        f.app_spec->Refresh();
        ASSERT_TRUE(f.app_spec->Locate("id", plates));
        // This time the line is taken without any message.
        gestures::doubleClickCurrentRow(*f.DBGridEh1);
        ASSERT_TRUE(f.app_spec->Locate("id", posts));
        messages.expect("Создана заявка на закупку МТР", ui::mrOk, "Сообщение");
        gestures::doubleClickCurrentRow(*f.DBGridEh1);
        ASSERT_TRUE(f.app_spec->Locate("id", redBrackets));
        messages.expect("Создана заявка на производство заготовок", ui::mrOk, "Сообщение");
        gestures::doubleClickCurrentRow(*f.DBGridEh1);
        ASSERT_TRUE(f.app_spec->Locate("id", inProduction));
        // Clears the work of the line in production.
        f.Button1->click();
        f.Button4->click();
    });
    Form45->Button7->click();
    EXPECT_TRUE(messages.allAnswered());
    // All 840 kg held in the main warehouse, for the plates' issue line.
    EXPECT_EQ(sheetReserves(), "840,0");
    EXPECT_EQ(number("select count(*) from accounts_dep.smena where id_doc_item="
                     + QString::number(inProduction)),
              0);
    // The 10 blanks the drilling took are back, held for the line.
    EXPECT_EQ(scalar("select trim_scale(count)::text || '/' || trim_scale(reserve)::text from "
                     "stk_stocks.stock s join cmn_inventory_items.inventory_items ii on ii.id = "
                     "s.id_ii where ii.marka = 'Заготовка кронштейна КР-1'"),
              "100/30");
    // No stock row reserves more than it holds.
    EXPECT_EQ(number("select count(*) from stk_stocks.stock where reserve > count"), 0);
}

}  // namespace
