/*
 * Tests the main window's menu. It checks the item texts and their order, and that each item opens
 * its window with that window's data sets open while shown and closed after. It also checks that a
 * clerk's login opens the windows outside the catalogues without messages, and what the
 * clear-database item removes, keeps, and rolls back. Modal windows are answered by the modals
 * script and messages by the messages script, each expected before the action that raises it.
 * ClearDatabaseTest counts working and catalogue tables around each run.
 */
#include "ShellTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <app/Program.h>
#include <app/TForm1.h>
#include <app/TForm23.h>
#include <catalogues/TForm26.h>
#include <catalogues/TForm28.h>
#include <catalogues/TForm3.h>
#include <catalogues/TForm30.h>
#include <catalogues/TForm32.h>
#include <catalogues/TForm34.h>
#include <catalogues/TForm35.h>
#include <catalogues/TForm5.h>
#include <data/TDataModule6.h>
#include <gtest/gtest.h>
#include <processes/TForm4.h>
#include <processes/TForm8.h>
#include <requests/TForm41.h>
#include <requests/TForm46.h>
#include <requests/TForm55.h>
#include <shipping/TForm67.h>
#include <shopfloor/TForm45.h>
#include <supply/TForm59.h>
#include <supply/TForm60.h>
#include <ui/LookupBox.h>
#include <warehouses/TForm36.h>
#include <warehouses/TForm50.h>
#include <warehouses/TForm74.h>

namespace {

using MainMenuTest = DemoShellTest;

// "-" for a separator, "(hidden)" after an item that is not visible.
QStringList entries(const QList<QAction*>& actions)
{
    // Separators become "-" and invisible items gain " (hidden)", so a hidden item cannot pass as
    // a shown one.
    QStringList texts;
    for (QAction* a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + (a->isVisible() ? "" : " (hidden)"));
    return texts;
}

TEST_F(MainMenuTest, MenuItemsInTheirOrder)
{
    // The top-level entries of the menu bar, in order.
    EXPECT_EQ(entries(Form1->MainMenu1->actions()),
              QStringList({"Справочники", "Снабжение", "Склады", "Производство", "Маркетинг",
                           "Отчеты", "База"}));
    // The entries of the submenu behind a top-level action.
    auto items = [](QAction* submenu) { return entries(submenu->menu()->actions()); };
    EXPECT_EQ(items(Form1->N2),
              QStringList({"Подразделения", "Персонал", "Должности", "Роли", "Контрагенты", "-",
                           "Вид номенклатуры", "ТМЦ", "Операции", "Техпроцессы", "-",
                           "Администрарование"}));
    EXPECT_EQ(items(Form1->N29), QStringList({"Потребность", "Закупка"}));
    EXPECT_EQ(items(Form1->N13),
              QStringList({"Склад сырья и заготовок", "Склад ГП и заготовок", "Движение"}));
    EXPECT_EQ(items(Form1->N18), QStringList({"Номенклатура", "Заявки", "Табель"}));
    EXPECT_EQ(items(Form1->N16),
              QStringList({"Заявки в производство", "Заявки на отгрузку", "Табель по времени"}));
    EXPECT_EQ(items(Form1->N7), QStringList({"Сводные отчеты"}));
    EXPECT_EQ(items(Form1->N12), QStringList({"Очистить базу", "Выход"}));
    // N27 is looked up by its object name, which must stay "N27".
    EXPECT_EQ(Form1->N27->objectName(), QStringLiteral("N27"));
    EXPECT_EQ(Form1->Caption(), QStringLiteral("KIRNO.ERP"));
    // The picture on the main window keeps its size of 176 by 102.
    EXPECT_EQ(Form1->Image1->pixmap().size(), QSize(176, 102));
}

// Every item prepares its window before showing it, and undoes that after.
TEST_F(MainMenuTest, EveryItemOpensItsWindow)
{
    // The item is a pointer to member, so the list is built before the signed-in menu exists and
    // is read off it later. The form is the name the modal script waits for; whileShown runs while
    // the window is up, and afterwards runs once it has closed.
    struct Step {
        QAction* TForm1::*item;
        const char* form;
        std::function<void(ui::Form&)> whileShown;
        std::function<void()> afterwards;
    };
    // DataModule6 is read at each call, not captured once.
    auto dm = [] { return DataModule6; };
    std::vector<Step> steps = {
        {&TForm1::N19, "Form30", [&](ui::Form&) { EXPECT_TRUE(dm()->department->Active()); },
         [&] { EXPECT_FALSE(dm()->department->Active()); }},
        {&TForm1::N1, "Form5",
         [&](ui::Form& f) {
             // Tag 0 is the value these windows are opened with from the menu; Form67 below
             // expects 32 instead.
             EXPECT_EQ(f.Tag, 0);
             EXPECT_TRUE(dm()->workers->Active());
         },
         [&] { EXPECT_FALSE(dm()->workers->Active()); }},
        {&TForm1::N8, "Form26", [&](ui::Form&) { EXPECT_TRUE(dm()->staffpos->Active()); },
         [&] { EXPECT_FALSE(dm()->staffpos->Active()); }},
        {&TForm1::N21, "Form32", [&](ui::Form&) { EXPECT_TRUE(dm()->role->Active()); },
         [&] { EXPECT_FALSE(dm()->role->Active()); }},
        {&TForm1::N24, "Form34",
         [&](ui::Form& f) {
             EXPECT_EQ(f.Tag, 0);
             EXPECT_TRUE(dm()->jur_person->Active());
             // From the menu, Form34 shows its two buttons and hides its check box.
             EXPECT_TRUE(Form34->Button1->isVisible());
             EXPECT_TRUE(Form34->Button3->isVisible());
             EXPECT_FALSE(Form34->CheckBox1->isVisible());
         },
         [&] {
             EXPECT_FALSE(dm()->jur_person->Active());
             // After closing, the check box is visible to its form again, so another caller finds
             // it shown.
             EXPECT_TRUE(Form34->CheckBox1->isVisibleTo(Form34));
         }},
        {&TForm1::N9, "Form28", [&](ui::Form&) { EXPECT_TRUE(dm()->nomenclature->Active()); },
         [&] { EXPECT_FALSE(dm()->nomenclature->Active()); }},
        {&TForm1::N3, "Form3",
         [&](ui::Form& f) {
             EXPECT_EQ(f.Tag, 0);
             EXPECT_TRUE(Form3->Button1->isVisible());
             EXPECT_TRUE(Form3->Button3->isVisible());
         },
         [&] { EXPECT_FALSE(dm()->inventory_items->Active()); }},
        {&TForm1::N6, "Form8",
         [&](ui::Form& f) {
             EXPECT_EQ(f.Tag, 0);
             EXPECT_TRUE(dm()->operation_type->Active());
             EXPECT_TRUE(Form8->Button1->isVisible());
             EXPECT_TRUE(Form8->Button3->isVisible());
         },
         [&] { EXPECT_FALSE(dm()->operation_type->Active()); }},
        {&TForm1::N4, "Form4",
         [&](ui::Form& f) {
             EXPECT_EQ(f.Tag, 0);
             EXPECT_TRUE(dm()->proc_tech->Active());
             EXPECT_TRUE(Form4->Button1->isVisible());
             EXPECT_TRUE(Form4->Button3->isVisible());
         },
         [&] { EXPECT_FALSE(dm()->proc_tech->Active()); }},
        {&TForm1::N20, "Form35",
         [&](ui::Form& f) {
             EXPECT_EQ(f.Tag, 0);
             EXPECT_TRUE(dm()->role->Active());
             EXPECT_TRUE(Form35->Button1->isVisible());
             EXPECT_TRUE(Form35->Button3->isVisible());
         },
         [&] { EXPECT_FALSE(dm()->role->Active()); }},
        {&TForm1::N30, "Form59", [&](ui::Form&) { EXPECT_TRUE(Form59->gds_needed->Active()); },
         [&] { EXPECT_FALSE(Form59->gds_needed->Active()); }},
        {&TForm1::N31, "Form60", [&](ui::Form&) { EXPECT_TRUE(Form60->purchase_doc->Active()); },
         [&] { EXPECT_FALSE(Form60->purchase_doc->Active()); }},
        {&TForm1::N15, "Form36",
         [&](ui::Form& f) {
             EXPECT_EQ(f.Tag, 0);
             EXPECT_TRUE(dm()->stock->Active());
             // The stock list is opened sorted by caption.
             EXPECT_EQ(dm()->stock->Sort(), QStringLiteral("ii_caption ASC"));
             EXPECT_TRUE(Form36->Button1->isVisible());
             EXPECT_TRUE(Form36->Button3->isVisible());
         },
         [&] { EXPECT_FALSE(dm()->stock->Active()); }},
        {&TForm1::N14, "Form50", [&](ui::Form&) { EXPECT_TRUE(Form50->stock->Active()); },
         [&] { EXPECT_FALSE(Form50->stock->Active()); }},
        {&TForm1::N33, "Form74",
         [&](ui::Form&) {
             EXPECT_TRUE(Form74->stocks->Active());
             EXPECT_TRUE(Form74->stock->Active());
             // Form74 opens with no stock chosen (key -1) and its check box ticked.
             EXPECT_EQ(Form74->cb_stock->KeyValue(), -1);
             EXPECT_TRUE(Form74->CheckBox1->isChecked());
         },
         [&] {
             EXPECT_FALSE(Form74->stocks->Active());
             EXPECT_FALSE(Form74->stock->Active());
         }},
        {&TForm1::N25, "Form46", [&](ui::Form&) { EXPECT_TRUE(Form46->app_spec->Active()); },
         [&] { EXPECT_FALSE(Form46->app_spec->Active()); }},
        {&TForm1::N26, "Form55", [&](ui::Form&) { EXPECT_TRUE(Form55->app_spec->Active()); },
         [&] { EXPECT_FALSE(Form55->app_spec->Active()); }},
        {&TForm1::N27, "Form45", [&](ui::Form&) {}, [&] {}},
        {&TForm1::N17, "Form41",
         [&](ui::Form& f) {
             EXPECT_EQ(f.Tag, 0);
             EXPECT_TRUE(dm()->app_doc->Active());
             // Requests are sorted newest first, then by person.
             EXPECT_EQ(dm()->app_doc->Sort(), QStringLiteral("d_date DESC, s_person_caption ASC"));
             EXPECT_TRUE(Form41->Button1->isVisible());
             EXPECT_TRUE(Form41->Button3->isVisible());
         },
         [&] {
             EXPECT_FALSE(dm()->app_doc->Active());
             // Closing the requests window also leaves the stock data set closed.
             EXPECT_FALSE(dm()->stock->Active());
         }},
        {&TForm1::N32, "Form67",
         [&](ui::Form& f) {
             // Form67 is opened with Tag 32.
             EXPECT_EQ(f.Tag, 32);
             EXPECT_TRUE(Form67->stock_out->Active());
         },
         [&] { EXPECT_FALSE(Form67->stock_out->Active()); }},
    };

    // An empty service code signs in; after the block the test expects the program ended.
    signInWithServiceCode(QString(), [&](TForm1& menu) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.form);
            // What a caller opens is open before the window's own activation runs.
            modals.expect(QString::fromLatin1(step.form), [&](ui::Form& f) {
                step.whileShown(f);
                f.Close();
            });
            (menu.*step.item)->trigger();
            // The expected window must actually have been shown, and no message raised.
            EXPECT_TRUE(modals.allShown());
            EXPECT_TRUE(messages.shown().empty())
                << (messages.shown().empty() ? "" : messages.lastText().toStdString());
            step.afterwards();
        }
    });
    EXPECT_TRUE(app::programEnded());
}

TEST_F(MainMenuTest, ClerkOpensEveryMenuOutsideTheCatalogues)
{
    signIn(QStringLiteral("zulmira"), QStringLiteral("zulmira1"), [&](TForm1& menu) {
        // Only menu items outside the catalogues, opened with a clerk's login.
        for (auto [item, form] :
             std::vector<std::pair<QAction*, const char*>>{{menu.N30, "Form59"},
                                                           {menu.N31, "Form60"},
                                                           {menu.N15, "Form36"},
                                                           {menu.N14, "Form50"},
                                                           {menu.N33, "Form74"},
                                                           {menu.N25, "Form46"},
                                                           {menu.N26, "Form55"},
                                                           {menu.N27, "Form45"},
                                                           {menu.N17, "Form41"},
                                                           {menu.N32, "Form67"}}) {
            // Each window is closed as soon as it opens; any message shown fails the test after
            // the loop.
            modals.expect(QString::fromLatin1(form), [](ui::Form& f) { f.Close(); });
            item->trigger();
        }
    });
    EXPECT_TRUE(messages.shown().empty())
        << (messages.shown().empty() ? "" : messages.lastText().toStdString());
}

// The finished-goods stock's "Отгрузка" opens the shipment requests for the storekeeper.
TEST_F(MainMenuTest, FinishedGoodsStockOpensTheShipmentsOfTheWarehouse)
{
    signIn(QStringLiteral("sklad"), QStringLiteral("sklad1"), [&](TForm1& menu) {
        // The stock window's Button3 opens Form67 inside it, so the shipments window's expectation
        // is set before the click.
        modals.expect<TForm50>("Form50", [&](TForm50& stock) {
            modals.expect("Form67", [](ui::Form& shipments) {
                // The shipments window is opened in its warehouse mode.
                EXPECT_EQ(shipments.Tag, TForm67::Warehouse);
                shipments.Close();
            });
            stock.Button3->click();
            // The stock window is closed only after the nested shipments window has closed.
            stock.Close();
        });
        menu.N14->trigger();
    });
}

// Working data of the demo plant, and the catalogues that stay.
struct Counts {
    // Field order must match the positional initializer in counts().
    long long requests, lines, tpOperations, shifts, timesheets, stock, stockIn, purchases, items,
        operations, processes, persons, departments, costPriced;
};

class ClearDatabaseTest : public MainMenuTest {
protected:
    Counts counts()
    {
        // Each value fills the Counts field in the same position, so adding a table means adding
        // it in both places in the same order.
        return {number("select count(*) from mnf_app.app_doc"),
                number("select count(*) from mnf_app.app_spec"),
                number("select count(*) from mnf_proc_tech.tp_operation"),
                number("select count(*) from accounts_dep.smena"),
                number("select count(*) from accounts_dep.h_tabel"),
                number("select count(*) from stk_stocks.stock"),
                number("select count(*) from stk_stocks.stock_in"),
                number("select count(*) from stk_purchase.purchase_doc"),
                number("select count(*) from cmn_inventory_items.inventory_items"),
                number("select count(*) from mnf_operation.operation"),
                number("select count(*) from mnf_proc_tech.proc_tech"),
                number("select count(*) from cmn_contractor.person"),
                number("select count(*) from cmn_department.department"),
                number("select count(*) from cmn_inventory_items.inventory_items "
                       "where cost_price <> 0")};
    }
};

TEST_F(ClearDatabaseTest, AnsweredNoSendsNothing)
{
    Counts before = counts();
    // Without demo data the comparison afterwards would prove nothing.
    ASSERT_GT(before.requests, 0);
    ASSERT_GT(before.stock, 0);
    signInWithServiceCode(QString(), [&](TForm1& menu) {
        // Answered no: exactly one message, a yes/no question with the error icon.
        messages.expect(QStringLiteral("Очистить базу?"), ui::mrNo, QStringLiteral("Ошибка"));
        menu.N28->trigger();
    });
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Error);
    // The control query stays empty and closed, so nothing was sent.
    EXPECT_TRUE(DataModule6->Control->SQL().isEmpty());
    EXPECT_FALSE(DataModule6->Control->Active());
    Counts after = counts();
    EXPECT_EQ(after.requests, before.requests);
    EXPECT_EQ(after.stock, before.stock);
    EXPECT_EQ(after.costPriced, before.costPriced);
}

TEST_F(ClearDatabaseTest, AnsweredYesClearsTheWorkingDataAndKeepsTheCatalogues)
{
    Counts before = counts();
    ASSERT_GT(before.requests, 0);
    ASSERT_GT(before.lines, 0);
    ASSERT_GT(before.stock, 0);
    // The demo data must hold items with a cost price for the reset below to show.
    ASSERT_GT(before.costPriced, 0);
    // A clerk may do it (the menu "База" is open to every login).
    signIn(QStringLiteral("brandik"), QStringLiteral("brandik1"), [&](TForm1& menu) {
        messages.expect(QStringLiteral("Очистить базу?"), ui::mrYes, QStringLiteral("Ошибка"));
        menu.N28->trigger();
    });
    EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText().toStdString();
    // After a yes the control query is left open.
    EXPECT_TRUE(DataModule6->Control->Active());  // the query is left open
    Counts after = counts();
    EXPECT_EQ(after.requests, 0);
    EXPECT_EQ(after.lines, 0);
    EXPECT_EQ(after.tpOperations, 0);
    EXPECT_EQ(after.shifts, 0);
    EXPECT_EQ(after.timesheets, 0);
    EXPECT_EQ(after.stock, 0);
    EXPECT_EQ(after.stockIn, 0);
    EXPECT_EQ(after.purchases, 0);
    // person_temp is emptied too, though Counts does not hold it.
    EXPECT_EQ(number("select count(*) from accounts_dep.person_temp"), 0);
    // Nothing the stock's reservations, uses and log said of rows that are gone.
    EXPECT_EQ(number("select (select count(*) from stk_stocks.spec_out_stock) + (select "
                     "count(*) from accounts_dep.smena_use) + (select count(*) from "
                     "stk_stocks.stk_move)"),
              0);
    // Cost prices are reset to zero while the items themselves stay.
    EXPECT_EQ(after.costPriced, 0);
    // Catalogues keep every row: items, operations, processes, persons and departments.
    EXPECT_EQ(after.items, before.items);
    EXPECT_EQ(after.operations, before.operations);
    EXPECT_EQ(after.processes, before.processes);
    EXPECT_EQ(after.persons, before.persons);
    EXPECT_EQ(after.departments, before.departments);
}

TEST_F(ClearDatabaseTest, FailurePartWayClearsNothing)
{
    Counts before = counts();
    // The batch fails at its fifth statement, after the requests and shifts were emptied.
    exec("alter table accounts_dep.person_temp rename to person_temp_gone");
    signInWithServiceCode(QString(), [&](TForm1& menu) {
        messages.expect(QStringLiteral("Очистить базу?"), ui::mrYes, QStringLiteral("Ошибка"));
        // An empty expected text lets the driver's message through; its content is checked
        // afterwards through lastText.
        messages.expect(QString(), ui::mrOk, QStringLiteral("Ошибка"));  // the driver's text
        menu.N28->trigger();
    });
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("person_temp")))
        << messages.lastText().toStdString();
    exec("alter table accounts_dep.person_temp_gone rename to person_temp");
    Counts after = counts();
    // Tables emptied before the failing statement are back to their earlier counts, so the batch's
    // earlier statements left nothing behind.
    EXPECT_EQ(after.requests, before.requests);
    EXPECT_EQ(after.lines, before.lines);
    EXPECT_EQ(after.shifts, before.shifts);
    EXPECT_EQ(after.tpOperations, before.tpOperations);
    EXPECT_EQ(after.stock, before.stock);
    EXPECT_EQ(after.costPriced, before.costPriced);
    // The connection is usable again afterwards.
    EXPECT_EQ(currentUser(), QStringLiteral("sys"));
}

}  // namespace
