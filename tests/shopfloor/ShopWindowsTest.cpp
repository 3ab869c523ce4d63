// The production journal and the work-record window as a master uses them.
#include "ShopPlant.h"

#include "Gestures.h"

#include <app/TForm1.h>
#include <catalogues/TForm5.h>
#include <requests/TForm55.h>
#include <shopfloor/TForm11.h>
#include <shopfloor/TForm45.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>
#include <Waiting.h>
#include <data/TDataModule6.h>
#include <db/ChangeFeed.h>
#include <db/Query.h>
#include <plant/StockReservations.h>
#include <plant/shopfloor/WorkRecords.h>
#include <ui/DataGrid.h>
#include <ui/GridRefresher.h>
#include <ui/FieldBox.h>
#include <ui/LookupBox.h>
#include <ui/NumberBox.h>

namespace {

// Builds the shop plant over the plain application, without demo data, so each journal shows only
// the records a test writes.
class ShopWindowsTest : public ShopPlant<AppTest> {
protected:
    // Writes a work record directly, without the window, and returns the new record's id, which
    // the tests then use in updates of `accounts_dep.smena`.
    long long recordBy(long long worker, const char* stepCaption, double pieces, int hours,
                       int shift = 1, const QDate& date = {}, db::Connection* on = nullptr)
    {
        work::NewRecord w;
        w.lineId = line;
        // The record targets the named step's row in the line's process copy.
        w.pendingOperation = step(line, stepCaption);
        w.workerId = worker;
        w.pieces = pieces;
        w.hours = hours;
        // The default `QDate` is invalid, so leaving `date` out records on the fixture's day.
        w.date = date.isValid() ? date : day;
        w.shift = shift;
        // `on` lets another workstation write the record, as another master would.
        return work::record(on ? *on : connection(), w);
    }

    // The journal from the menu, on the fixture's day.
    void inJournal(std::function<void(TForm45&)> script)
    {
        modals.expect<TForm45>("Form45", [&](TForm45& f) {
            // The date is set before `script` runs, so every script starts on the fixture's day.
            // Button4 closes the journal afterwards.
            f.DateT->setDate(day);
            script(f);
            f.Button4->click();
        });
        // The journal is opened through the main window's menu handler.
        Form1->N18Click();
    }

    static QStringList sorted(QStringList texts)
    {
        // Sorts a copy, so comparisons don't depend on the grid's row order.
        texts.sort();
        return texts;
    }

    void pickPerson(QPushButton* button, const QString& caption)
    {
        modals.expect<TForm5>("Form5", [=](TForm5& list) {
            // The people list opens in its work-entry mode. Button2 takes the located worker into
            // whichever window pressed `button`.
            EXPECT_EQ(list.Tag, int(TForm5::ForWorkEntry));
            ASSERT_TRUE(DataModule6->workers->Locate("s_caption", caption));
            list.Button2->click();
        });
        button->click();
    }

    // Item, line and worker chosen in the work-record window, pieces and hours typed.
    void fill(TForm11& f, const QString& worker, const QString& pieces, const QString& hours)
    {
        // Both the item box and the line box are chosen by the product's text; with a single line
        // in production, the line box has one bracket line to show.
        gestures::choose(f.LCB_id_doc, "Кронштейн");
        gestures::choose(f.LCB_id_doc_item, "Кронштейн");
        pickPerson(f.Button3, worker);
        gestures::typeOver(f.Edit3, pieces);
        gestures::typeOver(f.Edit6, hours);
    }
};

TEST_F(ShopWindowsTest, TheJournalShowsTheRecordsOfItsDayAndShift)
{
    // Two records on the day's first shift, one on its second shift, and one on the next day's
    // first shift.
    recordBy(ivanov, "РЕЗКА", 3, 6);
    recordBy(petrov, "РЕЗКА", 2, 4);
    recordBy(sidorov, "РЕЗКА", 1, 8, 2);
    recordBy(sidorov, "РЕЗКА", 1, 8, 1, day.addDays(1));
    inJournal([&](TForm45& f) {
        EXPECT_EQ(f.Caption(), "Производство (45)");
        // Only the first shift of the fixture's day shows: Иванов and Петров.
        EXPECT_EQ(columnTexts(*f.DBGrid2, "fio"), QStringList({"Иванов И.И.", "Петров П.П."}));
        // Sums are pieces times the cutting price of 5: 3 × 5 = 15,00 and 2 × 5 = 10,00, with a
        // decimal comma.
        EXPECT_EQ(columnTexts(*f.DBGrid2, "summa"), QStringList({"15,00", "10,00"}));
        EXPECT_EQ(columnTexts(*f.DBGrid2, "s_caption_color"),
                  QStringList({"RAL 9005", "RAL 9005"}));
        // Colour, mark and entry date centred; numbers right, text left.
        auto alignment = [&](const char* field) {
            const auto& columns = f.DBGrid2->columns();
            int column = 0;
            // Finds the column bound to `field` by walking the grid's column list.
            while (column < columns.size() && columns[column].field != QLatin1String(field))
                ++column;
            // Keeps only the horizontal bits of the first row's alignment, so a vertical flag
            // can't change the comparison.
            return Qt::Alignment(
                       f.DBGrid2->model()->index(0, column).data(Qt::TextAlignmentRole).toInt())
                & Qt::AlignHorizontal_Mask;
        };
        for (const char* field : {"s_caption_color", "ok", "vvod"})
            EXPECT_EQ(alignment(field), Qt::AlignHCenter) << field;
        EXPECT_EQ(alignment("kol_vo"), Qt::AlignRight);
        EXPECT_EQ(alignment("fio"), Qt::AlignLeft);
        EXPECT_FALSE(f.CBox1->isChecked());
        // RadioButton2 shows the day's second shift, where only Сидоров worked.
        f.RadioButton2->click();
        EXPECT_EQ(columnTexts(*f.DBGrid2, "fio"), QStringList({"Сидоров С.С."}));
        EXPECT_EQ(columnTexts(*f.DBGrid2, "vid_oper"), QStringList({"РЕЗКА"}));
        f.RadioButton4->click();
        // RadioButton4 shows no records of the day.
        EXPECT_TRUE(columnTexts(*f.DBGrid2, "fio").isEmpty());
        f.RadioButton1->click();
        f.DateT->setDate(day.addDays(2));  // a Saturday
        // CBox1 is ticked for the Saturday and unticked for the weekdays, and the Saturday list is
        // empty.
        EXPECT_TRUE(f.CBox1->isChecked());
        EXPECT_TRUE(columnTexts(*f.DBGrid2, "fio").isEmpty());
        f.DateT->setDate(day.addDays(1));
        EXPECT_FALSE(f.CBox1->isChecked());
        // The next day's first shift holds Сидоров's record.
        EXPECT_EQ(columnTexts(*f.DBGrid2, "fio"), QStringList({"Сидоров С.С."}));
    });
}

// Another master records work while the journal is open: within a second the journal shows
// it in its order, still standing on the record it stood on. While the work-record window is
// open over the journal, the journal stays as it was.
TEST_F(ShopWindowsTest, TheOpenJournalFollowsAnotherMastersWork)
{
    recordBy(ivanov, "РЕЗКА", 3, 6);
    recordBy(sidorov, "РЕЗКА", 1, 8);
    auto other = workstation();
    inJournal([&](TForm45& f) {
        // The journal must listen for server changes before the other workstation writes, or the
        // change could go unnoticed.
        ASSERT_TRUE(
            processEventsUntil([] { return DataModule6->ADO_DB->changes()->listening(); }));
        // This is the query behind the journal grid. Its cursor is checked directly, alongside the
        // grid row.
        db::Query& list = *DataModule6->Smena1;
        ASSERT_TRUE(list.Locate("fio", "Сидоров С.С."));
        // Петров's record from the other workstation sorts between the two shown, which moves
        // Сидоров from the second row to the third.
        recordBy(petrov, "РЕЗКА", 2, 4, 1, {}, other.get());
        ASSERT_TRUE(
            processEventsUntil([&] { return columnTexts(*f.DBGrid2, "fio").size() == 3; }, 1000))
            << "the journal did not follow within a second";
        EXPECT_EQ(columnTexts(*f.DBGrid2, "fio"),
                  QStringList({"Иванов И.И.", "Петров П.П.", "Сидоров С.С."}));
        EXPECT_EQ(list.FieldByName("fio").asString(), "Сидоров С.С.");
        // The cursor follows Сидоров to his new row instead of staying at the old row position.
        EXPECT_EQ(f.DBGrid2->currentIndex().row(), 2);

        modals.expect<TForm11>("Form11", [&](TForm11& editor) {
            recordBy(ivanov, "РЕЗКА", 1, 2, 1, {}, other.get());
            // Waits until the list has noticed the server change while the editor is open.
            ASSERT_TRUE(processEventsUntil([&] { return list.changedOnServer(); }));
            QElapsedTimer waited;
            waited.start();
            // Then lets more than the refresher's gap pass, bounded at twice the gap, so any
            // re-read would already have happened. The list must still hold 3 rows.
            processEventsUntil([&] { return waited.elapsed() > ui::GridRefresher::kGapMs; },
                               ui::GridRefresher::kGapMs * 2);
            EXPECT_EQ(columnTexts(*f.DBGrid2, "fio").size(), 3) << "re-read beneath the editor";
            editor.Close();
        });
        f.Button1->click();
        // Once the editor closes, the postponed change is read and the fourth record appears.
        EXPECT_EQ(columnTexts(*f.DBGrid2, "fio").size(), 4);
    });
}

// The lists leave out records marked "ta", whoever is signed in and with nobody.
TEST_F(ShopWindowsTest, RecordsMarkedTaNeverShow)
{
    recordBy(ivanov, "РЕЗКА", 3, 6);
    const long long marked = recordBy(petrov, "РЕЗКА", 2, 4);
    // The mark is written straight to the record's `ok` field, not through any window.
    exec(QStringLiteral("update accounts_dep.smena set ok='ta' where id=%1").arg(marked));
    inJournal([&](TForm45& f) {
        EXPECT_EQ(columnTexts(*f.DBGrid2, "fio"), QStringList({"Иванов И.И."}));
        // After Button8 and choosing the first shift again, the marked record is still left out.
        f.Button8->click();
        f.RadioButton1->click();
        EXPECT_EQ(columnTexts(*f.DBGrid2, "fio"), QStringList({"Иванов И.И."}));
    });
}

// A new record for the first operation and one for the last, as the master enters them.
TEST_F(ShopWindowsTest, ANewRecordForTheFirstAndForTheLastOperation)
{
    inJournal([&](TForm45& f) {
        // Choosing the second shift before opening the window puts the new record, and its
        // timesheet hours, on shift 2.
        f.RadioButton2->click();
        modals.expect<TForm11>("Form11", [&](TForm11& w) {
            EXPECT_EQ(w.Caption(), "Заведение новой позиции (11)");
            EXPECT_EQ(w.DTimeP->date(), day);
            // Button9 stays disabled until the record is saved.
            EXPECT_FALSE(w.Button9->isEnabled());
            fill(w, "Иванов И.И.", "4", "6");
            // The window offers the line's first undone step, cutting.
            EXPECT_EQ(w.DBText1->text(), "РЕЗКА");
            // Runs the pieces box's exit handler directly, which fills in the price and the sum.
            w.Edit3Exit();
            // The price is cutting's 5, and the sum is 4 pieces × 5 = 20.
            EXPECT_EQ(w.Edit8->text(), "5");
            EXPECT_EQ(w.Edit5->text(), "20");
            w.Button1->click();
            // After saving, the entry group is locked and Button9 becomes available.
            EXPECT_FALSE(w.GroupBox1->isEnabled());
            EXPECT_TRUE(w.Button9->isEnabled());
            // Label10 shows the id of the record just saved, the newest in `accounts_dep.smena`.
            EXPECT_EQ(w.Label10->text().toLongLong(),
                      number("select max(id) from accounts_dep.smena"));
            w.Button2->click();
        });
        f.Button1->click();
        EXPECT_EQ(columnTexts(*f.DBGrid2, "fio"), QStringList({"Иванов И.И."}));
        EXPECT_EQ(columnTexts(*f.DBGrid2, "kol_vo"), QStringList({"4"}));
    });
    // The line is in state 2 with 4 done, and only cutting has 4.
    EXPECT_EQ(progress(line), "2 4 4/0/0");
    // Sheet in А was 10 plus the line's 20 = 30, with 20 reserved. Cutting 4 pieces uses 4 × 2 kg
    // = 8, giving 22 and 12. Paint in А stays 4 + 1 = 5, with 1 reserved.
    EXPECT_EQ(stock(), "22/12 12/0 5/1");
    // Иванов's second-shift cell for day 12 holds the 6 hours.
    EXPECT_EQ(cell(ivanov, 2, day), "6");

    // Marks cutting and bending fully done and resets the line's counter, so the window's next
    // step is painting.
    exec(QStringLiteral("update mnf_proc_tech.tp_operation set done=cnt where app_spec_id=%1 and "
                        "orderby<3")
             .arg(line));
    exec(QStringLiteral("update mnf_app.app_spec set done=0 where id=%1").arg(line));
    inJournal([&](TForm45& f) {
        modals.expect<TForm11>("Form11", [&](TForm11& w) {
            fill(w, "Петров П.П.", "10", "8");
            EXPECT_EQ(w.DBText1->text(), "ПОКРАСКА");
            w.Button1->click();
            w.Button2->click();
        });
        f.Button1->click();
    });
    // After the last step the line moves to state 3, with 10 done on every step.
    EXPECT_EQ(progress(line), "3 10 10/10/10");
    // Painting 10 pieces uses 10 × 0.1 = 1 kg of paint, which clears its 1 kg reserve (5/1 becomes
    // 4/0). The sheet is unchanged.
    EXPECT_EQ(stock(), "22/12 12/0 4/0");
}

TEST_F(ShopWindowsTest, WrongFiguresAreRefusedAndWriteNothing)
{
    // One refused entry: what goes in each box, and the error expected when Button1 is pressed.
    struct Case {
        const char* name;
        const char* worker;  // "" picks nobody
        const char* pieces;
        const char* defects;
        const char* hours;
        const char* message;
        // False where no key puts the text in (a minus, a comma in a box of whole numbers):
        // only the program could leave it there, so it is set, not typed.
        bool typed = true;
    } const cases[] = {
        {"no worker", "", "1", "0", "8", "Все поля должны быть заполнены!"},
        {"pieces that are no number", "Иванов И.И.", "1,2,3", "0", "8",
         "В поле «Кол-во» должно быть число, а не «1,2,3»."},
        {"hours not whole", "Иванов И.И.", "1", "0", "7,5",
         "В поле «Время» должно быть число, а не «7,5».", false},
        {"negative defects", "Иванов И.И.", "1", "-1", "8",
         "В поле «Брак» должно быть число, а не «-1».", false},
        {"negative pieces", "Иванов И.И.", "-1", "0", "8", work::kNegative, false},
        {"more defects than pieces", "Иванов И.И.", "2", "3", "8", work::kDefectsAbovePieces},
        {"more pieces than open", "Иванов И.И.", "11", "0", "8", work::kTooMany},
        {"a part of a piece", "Иванов И.И.", "2,5", "0", "8", work::kWholePieces},
    };
    // Takes a snapshot of every table recording work touches, to compare once all cases have run.
    const QString before = workingData();
    inJournal([&](TForm45& f) {
        for (const Case& c : cases) {
            // Names the case in any failure inside the loop.
            SCOPED_TRACE(c.name);
            modals.expect<TForm11>("Form11", [&](TForm11& w) {
                gestures::choose(w.LCB_id_doc, "Кронштейн");
                gestures::choose(w.LCB_id_doc_item, "Кронштейн");
                // An empty worker string skips the people list, so the record has no worker.
                if (*c.worker)
                    pickPerson(w.Button3, QString::fromUtf8(c.worker));
                // Edit3 takes the pieces, Edit4 the defects and Edit6 the hours.
                for (auto [box, text] :
                     {std::pair{w.Edit3, c.pieces}, {w.Edit4, c.defects}, {w.Edit6, c.hours}}) {
                    if (c.typed)
                        gestures::typeOver(box, QString::fromUtf8(text));
                    else
                        box->setText(QString::fromUtf8(text));
                }
                // The message is expected before Button1. The window must stay open with Button1
                // enabled, and Button2 leaves it.
                messages.expect(QString::fromUtf8(c.message), ui::mrOk, "Ошибка");
                w.Button1->click();
                EXPECT_TRUE(w.Button1->isEnabled());
                w.Button2->click();
            });
            f.Button1->click();
        }
    });
    // Every expected message was answered, so each case was refused by its own message.
    EXPECT_TRUE(messages.allAnswered());
    EXPECT_EQ(workingData(), before);
}

TEST_F(ShopWindowsTest, ABrigadeIsAddedRemovedAndDivided)
{
    inJournal([&](TForm45& f) {
        modals.expect<TForm11>("Form11", [&](TForm11& w) {
            // The record is saved with Button1 first. Only then are brigade members added with
            // Button7.
            fill(w, "Иванов И.И.", "10", "8");
            w.Button1->click();
            pickPerson(w.Button7, "Петров П.П.");
            pickPerson(w.Button7, "Сидоров С.С.");
            // The record's own worker is no member of his brigade.
            pickPerson(w.Button7, "Иванов И.И.");
            EXPECT_EQ(columnTexts(*w.DBGrid2, "s_caption"),
                      QStringList({"Петров П.П.", "Сидоров С.С."}));
            EXPECT_EQ(w.Edit1->text(), "Иванов И.И.");
            // Moves to the last member, Сидоров, so Button8 removes him.
            w.fio_smena_gds->Last();
            w.Button8->click();
            EXPECT_EQ(columnTexts(*w.DBGrid2, "s_caption"), QStringList({"Петров П.П."}));
            // Button9 divides the 10 pieces between Иванов and Петров: 5 each, as two journal
            // records.
            w.Button9->click();
        });
        f.Button1->click();
        EXPECT_EQ(columnTexts(*f.DBGrid2, "fio"), QStringList({"Иванов И.И.", "Петров П.П."}));
        EXPECT_EQ(columnTexts(*f.DBGrid2, "kol_vo"), QStringList({"5", "5"}));
    });
    // Петров's timesheet gets the full 8 hours.
    EXPECT_EQ(cell(petrov, 1, day), "8");
    // The brigade's working list is empty after dividing.
    EXPECT_EQ(number("select count(*) from accounts_dep.person_temp"), 0);

    // Leaving without dividing keeps the record its worker's alone.
    {
        // Gives back the stock the line's recorded work used, inside one transaction. Then the
        // records are deleted and every done counter is reset, so the second pass starts from an
        // untouched line.
        db::Transaction tx(connection());
        reservations::giveBackUsesOfLine(connection(), line);
        tx.commit();
    }
    exec("delete from accounts_dep.smena");
    exec(QStringLiteral("update mnf_proc_tech.tp_operation set done=0 where app_spec_id=%1")
             .arg(line));
    exec(QStringLiteral("update mnf_app.app_spec set done=0 where id=%1").arg(line));
    inJournal([&](TForm45& f) {
        modals.expect<TForm11>("Form11", [&](TForm11& w) {
            fill(w, "Иванов И.И.", "2", "8");
            w.Button1->click();
            pickPerson(w.Button7, "Петров П.П.");
            // Button2 leaves with a member added but without dividing.
            w.Button2->click();
        });
        f.Button1->click();
    });
    // Only Иванов's record remains, and the unused brigade list is still emptied.
    EXPECT_EQ(number("select count(*) from accounts_dep.smena"), 1);
    EXPECT_EQ(number("select count(*) from accounts_dep.person_temp"), 0);
}

TEST_F(ShopWindowsTest, DeletingFromTheJournal)
{
    // `six` is Иванов's 6-hour record. The records of 2 and 4 hours remain to tell the rows apart
    // by their time.
    const long long six = recordBy(ivanov, "РЕЗКА", 3, 6);
    recordBy(ivanov, "РЕЗКА", 1, 2);
    const long long closed = recordBy(petrov, "РЕЗКА", 2, 4);
    // The record is closed by writing `ok='ok'` directly.
    exec(QStringLiteral("update accounts_dep.smena set ok='ok' where id=%1").arg(closed));
    inJournal([&](TForm45& f) {
        // The query behind the grid, used to place the cursor on a record by id.
        auto* q = f.DBGrid2->query();
        ASSERT_TRUE(q->Locate("id", six));
        // Answering No keeps every record.
        messages.expect("Будут удалены все работы по данной номенклатуре!!!", ui::mrNo, "Удаление");
        f.Button3->click();
        EXPECT_EQ(sorted(columnTexts(*f.DBGrid2, "time")), QStringList({"2", "4", "6"}));

        ASSERT_TRUE(q->Locate("id", six));
        messages.expect("Будут удалены все работы по данной номенклатуре!!!", ui::mrYes,
                        "Удаление");
        // With Yes, only the located 6-hour record goes; Иванов's 2-hour record and Петров's
        // closed one stay.
        f.Button3->click();
        EXPECT_EQ(sorted(columnTexts(*f.DBGrid2, "time")), QStringList({"2", "4"}));

        // A closed record: nothing happens, nothing is said.
        ASSERT_TRUE(q->Locate("id", closed));
        // No message is registered for the closed record, and the list stays as it was.
        f.Button3->click();
        EXPECT_EQ(sorted(columnTexts(*f.DBGrid2, "time")), QStringList({"2", "4"}));
    });
    EXPECT_TRUE(messages.allAnswered());
    // Иванов's cell keeps only his remaining 2 hours.
    EXPECT_EQ(cell(ivanov, 1, day), "2");
    // The line's counts drop to the remaining 1 + 2 = 3 pieces.
    EXPECT_EQ(progress(line), "2 3 3/0/0");
}

// The wheel over the window moves the focused line box as a click on a line does: the record
// goes to the line the box shows, with that line's open pieces.
TEST_F(ShopWindowsTest, TheWheelChoosesTheLineTheBoxShows)
{
    // A second bracket line of 5 pieces, so the line box has two lines to turn between.
    const long long second = lineInProduction(5);
    long long shown = 0;
    inJournal([&](TForm45& f) {
        modals.expect<TForm11>("Form11", [&](TForm11& w) {
            gestures::choose(w.LCB_id_doc, "Кронштейн");
            gestures::choose(w.LCB_id_doc_item, "Кронштейн");
            // The line the box shows after the choice, taken as the click's line.
            const long long clicked = w.LCB_id_doc_item->KeyValue();
            // The window must be active and the box focused, because the wheel moves the focused
            // line box.
            QApplication::setActiveWindow(&w);
            w.LCB_id_doc_item->setFocus();
            ASSERT_TRUE(w.LCB_id_doc_item->hasFocus());
            // One notch of the wheel (an angle delta of -120) at a point inside the window.
            QWheelEvent turn(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            // The event goes to the window, not to the box.
            QApplication::sendEvent(&w, &turn);
            shown = w.LCB_id_doc_item->KeyValue();
            EXPECT_NE(shown, clicked);
            // The pieces box takes the open pieces of the line now shown: 5 for the second line,
            // 10 for the first.
            EXPECT_EQ(w.Edit3->text(), shown == second ? "5" : "10");
            pickPerson(w.Button3, "Иванов И.И.");
            w.Button1->click();
            w.Button2->click();
        });
        f.Button1->click();
    });
    EXPECT_EQ(number("select count(*) from accounts_dep.smena"), 1);
    // The saved record belongs to the line the box showed, not the one first clicked.
    EXPECT_EQ(number("select id_doc_item from accounts_dep.smena"), shown);
    // All its pieces cut: the line counts its next operation from 0.
    EXPECT_EQ(progress(shown), shown == second ? "2 0 5/0/0" : "2 0 10/0/0");
}

// Clearing a line's work from the journal takes its records out of every shift's list, not
// only the one shown.
TEST_F(ShopWindowsTest, ClearedWorkLeavesEveryShiftsList)
{
    recordBy(ivanov, "РЕЗКА", 3, 6, 1);
    recordBy(petrov, "РЕЗКА", 2, 4, 2);
    inJournal([&](TForm45& f) {
        // Each shift holds one record: Иванов on the first, Петров on the second.
        f.RadioButton2->click();
        EXPECT_EQ(columnTexts(*f.DBGrid2, "fio"), QStringList({"Петров П.П."}));
        f.RadioButton1->click();
        // Button7 opens the request lines. The plant's line is chosen and cleared with Button1,
        // and Button4 closes the window.
        modals.expect<TForm55>("Form55", [&](TForm55& lines) {
            ASSERT_TRUE(lines.app_spec->Locate("id", line));
            lines.Button1->click();
            lines.Button4->click();
        });
        f.Button7->click();
        // Both shift lists are empty afterwards, and so is `accounts_dep.smena`.
        EXPECT_TRUE(columnTexts(*f.DBGrid2, "fio").isEmpty());
        f.RadioButton2->click();
        EXPECT_TRUE(columnTexts(*f.DBGrid2, "fio").isEmpty());
    });
    EXPECT_EQ(number("select count(*) from accounts_dep.smena"), 0);
}

}  // namespace

namespace {

// The demo plant's shop floor: a week of records whose timesheets, counters and blanks
// agree with them.
class DemoShopFloorTest : public DemoAppTest {};

TEST_F(DemoShopFloorTest, TheWeeksRecordsAgreeWithTimesheetsCountersAndStock)
{
    // The demo spans at least seven dates and three shifts.
    EXPECT_GE(number("select count(distinct data) from accounts_dep.smena"), 7);
    EXPECT_GE(number("select count(distinct smena) from accounts_dep.smena"), 3);
    // Every cell is the hours of its worker's records of that date and shift.
    EXPECT_EQ(number("select count(*) from (select w_id, smena, data, sum(time) as hours from "
                     "accounts_dep.smena group by w_id, smena, data) d join "
                     "accounts_dep.h_tabel h on h.w_id = d.w_id and h.smena = d.smena and "
                     "h.month = extract(month from d.data) and h.year = extract(year from "
                     "d.data) where (to_jsonb(h) ->> ('d' || extract(day from "
                     "d.data)))::int is distinct from d.hours"),
              0);
    // Every worker, shift and date that has records also has a timesheet row for its month.
    EXPECT_EQ(number("select count(*) from (select w_id, smena, data from accounts_dep.smena "
                     "group by 1, 2, 3) d where not exists (select 1 from accounts_dep.h_tabel "
                     "h where h.w_id = d.w_id and h.smena = d.smena and h.month = extract(month "
                     "from d.data) and h.year = extract(year from d.data))"),
              0);
    // Each operation of a line counts its records' pieces.
    EXPECT_EQ(number("select count(*) from mnf_proc_tech.tp_operation t join mnf_app.app_spec a "
                     "on a.id = t.app_spec_id where a.state = 2 and t.done <> coalesce((select "
                     "sum(s.kol_vo) from accounts_dep.smena s where s.id_doc_item = "
                     "t.app_spec_id and s.o_id = t.operation_id), 0) and exists (select 1 from "
                     "accounts_dep.smena s where s.id_doc_item = a.id)"),
              0);
    // No stock row reserves more than it holds.
    EXPECT_EQ(number("select count(*) from stk_stocks.stock where reserve > count"), 0);

    // The journal of yesterday's first shift is not empty.
    modals.expect<TForm45>("Form45", [&](TForm45& f) {
        // Yesterday's first shift must show records.
        f.DateT->setDate(QDate::currentDate().addDays(-1));
        EXPECT_FALSE(columnTexts(*f.DBGrid2, "fio").isEmpty());
        f.RadioButton2->click();
        f.DateT->setDate(QDate::currentDate());
        // Today's second shift holds three "Стойка С-40" records.
        EXPECT_EQ(columnTexts(*f.DBGrid2, "marka").count("Стойка С-40"), 3) << "the brigade";
        f.Button4->click();
    });
    // The journal opens from the menu after its handler is registered.
    Form1->N18Click();
}

}  // namespace
