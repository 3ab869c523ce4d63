/*
 * Drives the process windows: the list (TForm4), the process editor (TForm33), the operation
 * editor (TForm10), the type list (TForm8) and the item and material pickers (TForm3, TForm303).
 * Results are checked in the grids and with SQL against the database. Each step registers a script
 * for the modal it expects and then clicks the opener, so nested scripts run while the outer
 * window is still up. The fixture bundles the recurring moves: id lookups by name, opening the
 * list from the menu, opening one process, picking an item, adding an operation and checking a
 * total. The tests cover creation, unchanged saves, input checks, position proposals, totals,
 * sorting, deletion that other data blocks, and text length limits.
 */
#include "AppFixture.h"
#include "Gestures.h"

#include <app/TForm1.h>
#include <catalogues/TForm3.h>
#include <catalogues/TForm303.h>
#include <processes/TForm10.h>
#include <processes/TForm33.h>
#include <processes/TForm4.h>
#include <processes/TForm8.h>
#include <processes/TForm9.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <ui/LookupBox.h>
#include <ui/NumberBox.h>
#include <ui/SearchBox.h>

using gestures::type;

namespace {

class ProcessTest : public DemoAppTest {
protected:
    // Runs the base set-up first, then sets the data module's decimal separator to a dot for every
    // test here. Prices are typed both as "12,5" and as "0.5" below.
    void SetUp() override
    {
        DemoAppTest::SetUp();
        DataModule6->decimal_separator = QStringLiteral(".");
    }

    qint64 itemId(const QString& marka)
    {
        // Pastes marka between quotes as it is; the names used here hold no apostrophe.
        return number("select id from cmn_inventory_items.inventory_items where marka='" + marka
                      + "'");
    }

    qint64 processId(const QString& caption)
    {
        // The caption goes into the SQL unescaped, so callers double any apostrophe themselves, as
        // with ''чистовая'' further down.
        return number("select id from mnf_proc_tech.proc_tech where s_caption='" + caption + "'");
    }

    // The process list as the main menu opens it.
    void inProcessList(std::function<void(TForm4&)> script)
    {
        modals.expect<TForm4>("Form4", std::move(script));
        Form1->N4Click();
    }

    // "Изменить" on one process of the list.
    void openProcess(TForm4& list, const QString& caption, std::function<void(TForm33&)> script)
    {
        // A failed ASSERT only leaves this helper, so the test goes on without the click. Locate
        // makes the row current, and Button2 edits the current row.
        ASSERT_TRUE(DataModule6->proc_tech->Locate("s_caption", caption));
        modals.expect<TForm33>("Form33", std::move(script));
        list.Button2->click();
    }

    // Picks one row of the item list (Form3) with the button that opens it.
    void pickItem(QPushButton* opener, const QString& marka, const QStringList& absent = {})
    {
        // The script copies marka and absent, so it does not depend on this call's frame.
        modals.expect<TForm3>("Form3", [=, this](TForm3& items) {
            // In pick mode the picker's Button2 reads "Выбрать" and its add and delete buttons are
            // hidden.
            EXPECT_EQ(items.Button2->text(), "Выбрать");
            EXPECT_FALSE(items.Button1->isVisible());
            EXPECT_FALSE(items.Button3->isVisible());
            QStringList listed = columnTexts(*items.DBGridEh1, "marka");
            // Each name in absent must be filtered out of this picker; the failure message names
            // the offender.
            for (const QString& missing : absent)
                EXPECT_FALSE(listed.contains(missing)) << missing.toStdString();
            ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", marka));
            gestures::doubleClickCurrentRow(*items.DBGridEh1);
        });
        opener->click();
    }

    // A new operation typed into the operation window.
    void addOperation(TForm33& process, const QString& type, int result, const QString& price)
    {
        // Nested scripts: the process's Button1 opens the operation editor, whose Button4 opens
        // the type list. There the type is located and picked, then the result key and the price
        // are set and Button3 saves. With result 0 the grid shows "Готовая продукция".
        modals.expect<TForm10>("Form10", [=, this](TForm10& operation) {
            modals.expect<TForm8>("Form8", [=, this](TForm8& types) {
                EXPECT_FALSE(types.Button1->isVisible());
                ASSERT_TRUE(DataModule6->operation_type->Locate("s_caption", type));
                types.Button2->click();
            });
            operation.Button4->click();
            operation.cb_operation_state->setKeyValue(result);
            gestures::type(operation.Edit3, price);
            operation.Button3->click();
        });
        process.Button1->click();
    }

    // What the process window shows as its total and what its rows add up to agree.
    static void expectTotal(const TForm33& process, const QString& total)
    {
        EXPECT_EQ(process.price->text(), total);
        EXPECT_DOUBLE_EQ(gestures::columnSum(*process.DBGrid1, "price"),
                         QString(total).replace(',', '.').toDouble());
    }

    long long processCount() { return number("select count(*) from mnf_proc_tech.proc_tech"); }
};

TEST_F(ProcessTest, NewProcessFromTheMenu)
{
    // Kept so the check after both picks can show that picking left the item dataset's query as it
    // was.
    QString inventorySql = DataModule6->inventory_items->sqlText();
    qint64 created = 0;
    inProcessList([&](TForm4& list) {
        modals.expect<TForm33>("Form33", [&](TForm33& process) {
            // A new, unsaved process has no number after the "№".
            EXPECT_EQ(process.GroupBox1->title(), "Техпроцесс № ");
            // Operations and save-and-exit stay disabled until the process has been saved once.
            EXPECT_FALSE(process.Button1->isEnabled());
            EXPECT_FALSE(process.Button4->isEnabled());
            // The first Button5 click opens the item list, and its script only checks the "ТП"
            // button and closes with Button8; the real pick comes after.
            modals.expect<TForm3>("Form3", [&](TForm3& items) {
                // The process list is open beneath: the item's "ТП" button does nothing.
                gestures::clickCellButton(*items.DBGridEh1, "ТП");
                EXPECT_TRUE(DataModule6->proc_tech->Active());
                items.Button8->click();
            });
            process.Button5->click();
            // The material Круг ст45 ф20 must not be offered as the item; it is picked through
            // Button7 instead.
            pickItem(process.Button5, "Втулка ВТ-20", {"Круг ст45 ф20"});
            EXPECT_EQ(process.Edit2->text(), "Втулка ВТ-20");
            // Picking the item also fills the name field with the item's marka.
            EXPECT_EQ(process.Edit3->text(), "Втулка ВТ-20");
            pickItem(process.Button7, "Круг ст45 ф20");
            EXPECT_EQ(process.Edit4->text(), "Круг ст45 ф20");
            EXPECT_EQ(DataModule6->inventory_items->sqlText(), inventorySql);

            gestures::typeOver(process.Edit3, "ТП Втулка 'чистовая'");
            messages.expect("Сохранить изменения?", ui::mrYes, "Сохраннение");
            process.Button6->click();
            // The saved caption is looked up with its apostrophes doubled, as the SQL literal
            // needs them.
            created = processId("ТП Втулка ''чистовая''");
            EXPECT_EQ(process.GroupBox1->title(), "Техпроцесс № " + QString::number(created));
            // After the save the new process has Tag 0 and the operation button is enabled.
            EXPECT_EQ(process.Tag, 0);
            EXPECT_TRUE(process.Button1->isEnabled());

            // The price is typed with a comma, and the total below shows it as "12,50".
            addOperation(process, "ТОКАРНАЯ ОБРАБОТКА", 0, "12,5");
            EXPECT_EQ(columnTexts(*process.DBGrid1, "s_type"), QStringList{"ТОКАРНАЯ ОБРАБОТКА"});
            EXPECT_EQ(columnTexts(*process.DBGrid1, "s_state"), QStringList{"Готовая продукция"});
            expectTotal(process, "12,50");
            process.Button8->click();
        });
        // Button1 opens the new process, which runs the Form33 script registered above.
        list.Button1->click();
        // The list's full_price for the new row must show the same total as the process window.
        ASSERT_TRUE(DataModule6->proc_tech->Locate("id", created));
        EXPECT_EQ(list.DBGrid1->cellText(list.DBGrid1->currentIndex().row(), "full_price"),
                  "12,50");
        list.Button9->click();
    });
    // Postgres concatenation turns both ids into one string, so a single comparison checks the
    // item and the material at once.
    EXPECT_EQ(scalar(QString("select id_inventory_items || ' ' || id_gds from "
                             "mnf_proc_tech.proc_tech where id=%1")
                         .arg(created)),
              QString("%1 %2").arg(itemId("Втулка ВТ-20")).arg(itemId("Круг ст45 ф20")));
    // The single operation is stored at position 1 with state 0 and price 12.5, tied to the
    // process's item.
    EXPECT_EQ(scalar(QString("select orderby || ' ' || id_state || ' ' || price::float8 || ' ' "
                             "|| id_inventory_items from mnf_operation.operation "
                             "where id_proc_tech=%1")
                         .arg(created)),
              QString("1 0 12.5 %1").arg(itemId("Втулка ВТ-20")));
}

// The list stands in the order of its items' names as they are now: an item renamed by
// another workstation, and a process written for it since, take their places.
TEST_F(ProcessTest, ListFollowsItsItemsNamesAsTheyAreNow)
{
    // Renames and inserts go straight to the database. Стойка С-40 becomes Анкер А-1 and then
    // Анкер А-2, and between the two renames a process is written for it. Both processes must list
    // under Анкер А-2, and the one without an item comes last with an empty name.
    exec("update cmn_inventory_items.inventory_items set marka = 'Ящик ЯЩ-1' "
         "where marka = 'Втулка ВТ-20'");
    exec("update cmn_inventory_items.inventory_items set marka = 'Анкер А-1' "
         "where marka = 'Стойка С-40'");
    exec("insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) values "
         "('ТП Анкер, второй', "
         + QString::number(itemId("Анкер А-1"))
         + ", null), "
           "('ТП без изделия', null, null)");
    exec("update cmn_inventory_items.inventory_items set marka = 'Анкер А-2' "
         "where marka = 'Анкер А-1'");
    inProcessList([&](TForm4& list) {
        EXPECT_EQ(columnTexts(*list.DBGrid1, "s_ii"),
                  (QStringList{"Анкер А-2", "Анкер А-2", "Заготовка кронштейна КР-1",
                               "Кронштейн КР-1", "Пластина монтажная П-100", "Ящик ЯЩ-1", ""}));
        list.Button9->click();
    });
}

TEST_F(ProcessTest, NewProcessFromTheItemList)
{
    // Runs when N3Click opens the item list at the end; the process list and process window open
    // from inside it.
    modals.expect<TForm3>("Form3", [&](TForm3& items) {
        ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", "Втулка ВТ-20"));
        // Opened from an item, the list holds only that item's processes.
        modals.expect<TForm4>("Form4", [&](TForm4& list) {
            EXPECT_EQ(columnTexts(*list.DBGrid1, "s_ii"), QStringList{"Втулка ВТ-20"});
            modals.expect<TForm33>("Form33", [&](TForm33& process) {
                // Tag is 11 when the process is opened from the item list, and 0 from the menu.
                EXPECT_EQ(process.Tag, 11);
                EXPECT_EQ(process.Edit2->text(), "Втулка ВТ-20");
                EXPECT_FALSE(process.Button5->isEnabled()) << "the item list is beneath";
                // The material picker lists blanks and raw stock but no products and no paints.
                modals.expect<TForm303>("Form303", [&](TForm303& materials) {
                    EXPECT_EQ(materials.Button2->text(), "Выбрать");
                    QStringList listed = columnTexts(*materials.DBGridEh1, "marka");
                    EXPECT_TRUE(listed.contains("Заготовка кронштейна КР-1"));
                    EXPECT_FALSE(listed.contains("Кронштейн КР-1")) << "products are not material";
                    EXPECT_FALSE(listed.contains("RAL 9005 Чёрный")) << "nor paints";
                    // This picker searches its own dataset, not the data module's.
                    ASSERT_TRUE(materials.inventory_items->Locate("marka", "Круг ст45 ф20"));
                    materials.Button2->click();
                });
                process.Button7->click();
                EXPECT_EQ(process.Edit4->text(), "Круг ст45 ф20");
                gestures::typeOver(process.Edit3, "ТП Втулка черновая");
                messages.expect("Сохранить изменения?", ui::mrYes, "Сохраннение");
                process.Button6->click();

                // Saved and unchanged: "Сохранить и выйти" asks nothing and closes.
                process.Button4->click();
            });
            // Opens the new process scripted above. After the save the list holds two rows: the
            // one it had and the new one.
            list.Button1->click();
            EXPECT_EQ(list.DBGrid1->visibleRowCount(), 2);
            list.Button9->click();
        });
        gestures::clickCellButton(*items.DBGridEh1, "ТП");
        // Closing the list opened from an item must reset its Tag and filter.
        EXPECT_EQ(Form4->Tag, 0);
        EXPECT_FALSE(DataModule6->proc_tech->Filtered());
        items.Button8->click();
    });
    Form1->N3Click();
    EXPECT_EQ(scalar("select id_inventory_items || ' ' || id_gds from mnf_proc_tech.proc_tech "
                     "where s_caption='ТП Втулка черновая'"),
              QString("%1 %2").arg(itemId("Втулка ВТ-20")).arg(itemId("Круг ст45 ф20")));
}

TEST_F(ProcessTest, NewProcessKeepsItsOwnIdWhenAnotherClientInsertsMeanwhile)
{
    // Another client's insert right after ours moves the sequence on.
    exec("create function public.other_client_inserts() returns trigger language plpgsql as "
         "$$ begin perform nextval('mnf_proc_tech.proc_tech_id_seq'); return new; end $$");
    exec("create trigger other_client after insert on mnf_proc_tech.proc_tech for each row "
         "execute function public.other_client_inserts()");
    inProcessList([&](TForm4& list) {
        modals.expect<TForm33>("Form33", [&](TForm33& process) {
            pickItem(process.Button5, "Стойка С-40");
            pickItem(process.Button7, "Труба профильная 40х20х2");
            // No name is typed, so the saved caption is the item's marka, which is what processId
            // looks up.
            messages.expect("Сохранить изменения?", ui::mrYes);
            process.Button6->click();
            qint64 id = processId("Стойка С-40");
            EXPECT_EQ(process.processId(), id);
            EXPECT_EQ(process.GroupBox1->title(), "Техпроцесс № " + QString::number(id));
            // The new operation must be attached to the real id: one row under it in both the grid
            // and the table.
            addOperation(process, "РЕЗКА", 1, "3");
            EXPECT_EQ(process.DBGrid1->visibleRowCount(), 1);
            EXPECT_EQ(number(QString("select count(*) from mnf_operation.operation "
                                     "where id_proc_tech=%1")
                                 .arg(id)),
                      1);
            process.Button8->click();
        });
        list.Button1->click();
        list.Button9->click();
    });
}

TEST_F(ProcessTest, SavingUnchangedWritesNothingAndAsksNothing)
{
    // xmin changes whenever the row is rewritten, so an equal value afterwards shows that nothing
    // was written.
    QString rowVersion = "select xmin::text from mnf_proc_tech.proc_tech "
                         "where s_caption='ТП Стойка С-40'";
    QString before = scalar(rowVersion);
    inProcessList([&](TForm4& list) {
        openProcess(list, "ТП Стойка С-40", [&](TForm33& process) {
            EXPECT_EQ(process.Edit2->text(), "Стойка С-40");
            EXPECT_EQ(process.Edit4->text(), "Труба профильная 40х20х2");
            // The process is opened unchanged. Save and then save-and-exit must close it with no
            // message at all, which the check on shown() confirms.
            process.Button6->click();
            process.Button4->click();
            EXPECT_FALSE(process.isVisible());
        });
        list.Button9->click();
    });
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(scalar(rowVersion), before);
}

TEST_F(ProcessTest, ClearedNameIsRefusedAndSaveAndExitStillCloses)
{
    long long before = processCount();
    QString rowVersion = "select xmin::text from mnf_proc_tech.proc_tech "
                         "where s_caption='ТП Стойка С-40'";
    QString version = scalar(rowVersion);
    inProcessList([&](TForm4& list) {
        modals.expect<TForm33>("Form33", [&](TForm33& process) {
            pickItem(process.Button5, "Стойка С-40");
            pickItem(process.Button7, "Труба профильная 40х20х2");
            // A name of spaces only counts as empty, so the save is refused and the process stays
            // unsaved.
            gestures::typeOver(process.Edit3, "  ");
            messages.expect("Все поля должны быть заполнены.", ui::mrOk, "Ошибка");
            process.Button6->click();
            EXPECT_FALSE(process.Button1->isEnabled()) << "still new";
            // Button8 closes without saving, so no process is added.
            process.Button8->click();
        });
        list.Button1->click();

        openProcess(list, "ТП Стойка С-40", [&](TForm33& process) {
            // With the name erased, save-and-exit shows the refusal but still closes the window
            // without writing the row.
            gestures::erase(process.Edit3);
            messages.expect("Все поля должны быть заполнены.", ui::mrOk, "Ошибка");
            process.Button4->click();
            EXPECT_FALSE(process.isVisible());
        });
        list.Button9->click();
    });
    EXPECT_EQ(processCount(), before);
    EXPECT_EQ(scalar(rowVersion), version);
}

TEST_F(ProcessTest, ProposesThePositionAfterTheHighest)
{
    // Adds a process with no operations for the first case.
    exec("insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) "
         "select 'ТП пустой', id_inventory_items, id_gds from mnf_proc_tech.proc_tech "
         "where s_caption='ТП Втулка ВТ-20'");
    struct Case {
        QString process;
        QString change;
        QString proposed;
    };
    // The cases run in order, and a change they make stays. The empty process proposes 1. Стойка
    // С-40 proposes 4, so its highest position is 3. Once position 2 is moved to 7, it proposes 8:
    // the highest plus one, not the count plus one.
    const Case cases[] = {
        {"ТП пустой", "", "1"},
        {"ТП Стойка С-40", "", "4"},
        {"ТП Стойка С-40",
         "update mnf_operation.operation set orderby=7 where orderby=2 and "
         "id_proc_tech=(select id from mnf_proc_tech.proc_tech "
         "where s_caption='ТП Стойка С-40')",
         "8"},
    };
    for (const Case& c : cases) {
        if (!c.change.isEmpty())
            exec(c.change);
        inProcessList([&](TForm4& list) {
            openProcess(list, c.process, [&](TForm33& process) {
                modals.expect<TForm10>("Form10", [&](TForm10& operation) {
                    EXPECT_EQ(operation.Edit1->text(), c.proposed) << c.process.toStdString();
                    // -1 means no result is chosen yet; Button5 leaves without adding anything.
                    EXPECT_EQ(operation.cb_operation_state->KeyValue(), -1);
                    operation.Button5->click();
                });
                process.Button1->click();
                process.Button8->click();
            });
            list.Button9->click();
        });
    }
}

TEST_F(ProcessTest, TotalAndListPriceFollowEveryChangeOfAnOperation)
{
    // Starts at 16,50. Record 2 goes from 4 to 4,25, giving 16,75. Deleting record 1 gives 11,75,
    // so that record cost 5. Adding 0.5 gives 12,25, and in the database the sum times 100 must be
    // 1225.
    qint64 id = processId("ТП Пластина П-100");
    inProcessList([&](TForm4& list) {
        openProcess(list, "ТП Пластина П-100", [&](TForm33& process) {
            expectTotal(process, "16,50");

            process.DBGrid1->query()->setRecNo(2);
            modals.expect<TForm10>("Form10", [&](TForm10& operation) {
                EXPECT_EQ(operation.Edit1->text(), "2");
                EXPECT_EQ(operation.Edit2->text(), "СВЕРЛЕНИЕ");
                EXPECT_EQ(operation.Edit3->text(), "4");
                EXPECT_EQ(operation.cb_operation_state->KeyValue(), 1);
                gestures::typeOver(operation.Edit3, "4,25");
                operation.Button3->click();
            });
            gestures::doubleClickCurrentRow(*process.DBGrid1);
            // After the edit the grid stays on the record that was edited.
            EXPECT_EQ(process.DBGrid1->query()->RecNo(), 2);
            expectTotal(process, "16,75");

            process.DBGrid1->query()->setRecNo(1);
            messages.expect("Удалить строку (будет удалена вся спецификация ТП)?", ui::mrYes,
                            "Удаление");
            process.Button3->click();
            expectTotal(process, "11,75");

            addOperation(process, "СВАРКА", 1, "0.5");
            expectTotal(process, "12,25");
            process.Button8->click();
        });
        ASSERT_TRUE(DataModule6->proc_tech->Locate("id", id));
        EXPECT_EQ(list.DBGrid1->cellText(list.DBGrid1->currentIndex().row(), "full_price"),
                  "12,25");
        list.Button9->click();
    });
    EXPECT_EQ(number(QString("select (sum(price) * 100)::int from mnf_operation.operation "
                             "where id_proc_tech=%1")
                         .arg(id)),
              1225);
}

TEST_F(ProcessTest, OperationWindowRefusesIncompleteOrNonNumericInput)
{
    long long before = number("select count(*) from mnf_operation.operation");
    inProcessList([&](TForm4& list) {
        openProcess(list, "ТП Стойка С-40", [&](TForm33& process) {
            modals.expect<TForm10>("Form10", [&](TForm10& operation) {
                // The checks come in sequence: first no type, then no result (-1), then a price
                // that is not a number. Each is refused, the window stays open, and Button5 leaves
                // without writing.
                operation.cb_operation_state->setKeyValue(0);
                messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
                operation.Button3->click();  // no type picked

                modals.expect<TForm8>("Form8", [&](TForm8& types) {
                    ASSERT_TRUE(DataModule6->operation_type->Locate("s_caption", "СВАРКА"));
                    types.Button2->click();
                });
                operation.Button4->click();
                operation.cb_operation_state->setKeyValue(-1);
                messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
                operation.Button3->click();  // no result chosen

                operation.cb_operation_state->setKeyValue(1);
                type(operation.Edit3, "1.2.3");
                messages.expect("В поле «Цена» должно быть число, а не «1.2.3».", ui::mrOk,
                                "Ошибка");
                operation.Button3->click();
                EXPECT_TRUE(operation.isVisible());
                operation.Button5->click();
            });
            process.Button1->click();
            process.Button8->click();
        });
        list.Button9->click();
    });
    EXPECT_EQ(number("select count(*) from mnf_operation.operation"), before);
}

TEST_F(ProcessTest, OperationsNeedTheItemAndTheMaterial)
{
    // With the material cleared, the operation button must refuse with an error instead of opening
    // the operation window.
    exec("update mnf_proc_tech.proc_tech set id_gds=null where s_caption='ТП Втулка ВТ-20'");
    inProcessList([&](TForm4& list) {
        openProcess(list, "ТП Втулка ВТ-20", [&](TForm33& process) {
            EXPECT_EQ(process.Edit4->text(), "");
            messages.expect("Необходимо выбрать издение и материал.", ui::mrOk, "Ошибка");
            process.Button1->click();
            process.Button8->click();
        });
        list.Button9->click();
    });
}

TEST_F(ProcessTest, DeletingAProcessRemovesItsOperations)
{
    qint64 id = processId("ТП Втулка ВТ-20");
    inProcessList([&](TForm4& list) {
        ASSERT_TRUE(DataModule6->proc_tech->Locate("id", id));
        // Answering No keeps the process; answering Yes removes it, and its operations go with it.
        messages.expect("Удалить строку (будет удалена вся спецификация ТП)?", ui::mrNo,
                        "Удаление");
        list.Button3->click();
        EXPECT_TRUE(columnTexts(*list.DBGrid1, "s_caption").contains("ТП Втулка ВТ-20"));

        messages.expect("Удалить строку (будет удалена вся спецификация ТП)?", ui::mrYes,
                        "Удаление");
        list.Button3->click();
        EXPECT_FALSE(columnTexts(*list.DBGrid1, "s_caption").contains("ТП Втулка ВТ-20"));
        list.Button9->click();
    });
    EXPECT_EQ(
        number(
            QString("select count(*) from mnf_operation.operation where id_proc_tech=%1").arg(id)),
        0);
    // Four processes remain from the five the demo data holds.
    EXPECT_EQ(processCount(), 4);
}

TEST_F(ProcessTest, TitleClicksToggleTheOrder)
{
    struct Case {
        const char* title;
        int clicks;
        QString sort;
    };
    // The first click on a title sorts that column descending, with tie-breakers; the second sorts
    // it ascending, and the third descends again. "Материал" sets no sort.
    const Case cases[] = {
        {"Номер", 1, "id DESC, s_ii ASC"},
        {"Номер", 2, "id ASC"},
        {"Номер", 3, "id DESC, s_ii ASC"},
        {"Изделие", 1, "s_ii DESC, id ASC"},
        {"Изделие", 2, "s_ii ASC"},
        {"Наименование", 1, "s_caption DESC, s_ii, id ASC"},
        {"Наименование", 2, "s_caption  ASC"},
        {"Цена", 1, "full_price DESC, s_ii, id ASC"},
        {"Цена", 2, "full_price, s_ii, id ASC"},
        {"Материал", 1, ""},
    };
    for (const Case& c : cases) {
        inProcessList([&](TForm4& list) {
            for (int i = 0; i < c.clicks; ++i)
                gestures::clickTitle(*list.DBGrid1, QString::fromUtf8(c.title));
            EXPECT_EQ(DataModule6->proc_tech->Sort(), c.sort) << c.title << c.clicks;
            list.Button9->click();
        });
        // The sort outlasts the window, so it is cleared before each case starts.
        DataModule6->proc_tech->setSort(QString());
    }
    inProcessList([&](TForm4& list) {
        // By price, descending shows the dearest process (30,00) first, and ascending the cheapest
        // (9,00).
        gestures::clickTitle(*list.DBGrid1, "Цена");
        EXPECT_EQ(columnTexts(*list.DBGrid1, "full_price").first(), "30,00");
        gestures::clickTitle(*list.DBGrid1, "Цена");
        EXPECT_EQ(columnTexts(*list.DBGrid1, "full_price").first(), "9,00");
        list.Button9->click();
    });
}

// Work already done on a process's operations keeps them: the journal and the request
// lines' process copies join them.
TEST_F(ProcessTest, ProcessesAndOperationsInWorkAreKept)
{
    qint64 id = processId("ТП Стойка С-40");
    // Subqueries put into the inserts below: the process's first operation and the newest request
    // line.
    const QString firstOperation = QString("(select min(id) from mnf_operation.operation "
                                           "where id_proc_tech=%1)")
                                       .arg(id);
    const QString line = "(select max(id) from mnf_app.app_spec)";
    struct Use {
        const char* what;
        QString naming;
    };
    // Each use refers to the process or its first operation in a different way: a process copy on
    // a request line, a single operation copy, or a work record. Any one of them must block both
    // deletions.
    const Use uses[] = {
        {"process copy of a request line",
         QString("insert into mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, cnt) "
                 "values (%1, %2, %3, 5)")
             .arg(line)
             .arg(id)
             .arg(firstOperation)},
        {"copy of one operation",
         QString("insert into mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, cnt) "
                 "values (%1, null, %2, 5)")
             .arg(line, firstOperation)},
        {"work record",
         QString("insert into accounts_dep.smena(w_id, i_id, o_id, kol_vo) select "
                 "min(id), %1, %2, 1 from cmn_contractor.person")
             .arg(itemId("Стойка С-40"))
             .arg(firstOperation)},
    };
    long long operations = number(
        QString("select count(*) from mnf_operation.operation where id_proc_tech=%1").arg(id));
    for (const Use& use : uses) {
        // Labels any failure with the use that was inserted.
        SCOPED_TRACE(use.what);
        exec(use.naming);
        inProcessList([&](TForm4& list) {
            ASSERT_TRUE(DataModule6->proc_tech->Locate("id", id));
            messages.expect("Удалить строку (будет удалена вся спецификация ТП)?", ui::mrYes);
            messages.expect("Техпроцесс нельзя удалить: его операции уже в работе по заявкам.",
                            ui::mrOk, "Ошибка");
            list.Button3->click();
            openProcess(list, "ТП Стойка С-40", [&](TForm33& process) {
                process.DBGrid1->query()->setRecNo(1);
                messages.expect("Удалить строку (будет удалена вся спецификация ТП)?", ui::mrYes);
                messages.expect("Операцию техпроцесса нельзя удалить: она уже в работе по "
                                "заявкам.",
                                ui::mrOk, "Ошибка");
                process.Button3->click();
                EXPECT_EQ(process.DBGrid1->visibleRowCount(), operations);
                process.Button8->click();
            });
            list.Button9->click();
        });
        EXPECT_EQ(number(QString("select count(*) from mnf_operation.operation "
                                 "where id_proc_tech=%1")
                             .arg(id)),
                  operations);
        // Removes every use so the next case starts with only its own.
        exec("delete from mnf_proc_tech.tp_operation; delete from accounts_dep.smena");
    }
}

// A text longer than its column is refused before anything is written; one that just fits
// is kept, counted in characters.
TEST_F(ProcessTest, TextsLongerThanTheirColumnAreRefused)
{
    struct Case {
        const char* field;
        int width;
        QString stored;  // where the text would be: "table where column"
        std::function<void(const QString& text, const QString& refusal)> type;
    };
    // Opens the type list from the menu and adds a type. When a refusal is expected, the error is
    // answered with OK and the editor is left with Button2. The list is then closed.
    auto typeType = [this](const QString& name, const QString& description,
                           const QString& refusal) {
        modals.expect<TForm8>("Form8", [&](TForm8& types) {
            modals.expect<TForm9>("Form9", [&](TForm9& editor) {
                gestures::typeOver(editor.Edit1, name);
                gestures::typeOver(editor.Edit2, description);
                if (!refusal.isEmpty())
                    messages.expect(refusal, ui::mrOk, "Ошибка");
                editor.Button1->click();
                if (!refusal.isEmpty())
                    editor.Button2->click();
            });
            types.Button1->click();
            types.Button4->click();
        });
        Form1->N6Click();
    };
    const Case cases[] = {
        {"Операция", 254, "mnf_operation.operation_type where s_caption",
         [&](const QString& text, const QString& refusal) { typeType(text, "", refusal); }},
        {"Описание", 4000, "mnf_operation.operation_type where s_description",
         [&](const QString& text, const QString& refusal) { typeType("ШЛИФОВКА", text, refusal); }},
        {"Наименование ТП", 254, "mnf_proc_tech.proc_tech where s_caption",
         [&](const QString& text, const QString& refusal) {
             inProcessList([&](TForm4& list) {
                 openProcess(list, "ТП Стойка С-40", [&](TForm33& process) {
                     gestures::typeOver(process.Edit3, text);
                     // With no refusal, the save confirmation comes up instead; Yes answers either
                     // message.
                     messages.expect(refusal.isEmpty() ? "Сохранить изменения?" : refusal,
                                     ui::mrYes);
                     process.Button6->click();
                     process.Button8->click();
                 });
                 list.Button9->click();
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        QString refusal = QString("Поле «%1» длиннее %2 символов!").arg(c.field).arg(c.width);
        // For each field, one character too many is tried first and then exactly the width. Ж
        // takes two bytes in UTF-8, so the width-long text only fits if length is counted in
        // characters.
        for (int length : {c.width + 1, c.width}) {
            QString text(length, QChar(u'Ж'));
            c.type(text, length > c.width ? refusal : QString());
            // The refused text must not be stored at all; the fitting one must be stored exactly
            // once.
            EXPECT_EQ(number("select count(*) from " + c.stored + "='" + text + "'"),
                      length > c.width ? 0 : 1)
                << length;
        }
    }
}

}  // namespace
