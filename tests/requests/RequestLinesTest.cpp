/*
 * Drives the request-lines window (TForm42), which a double-click in the request list opens, and
 * the line window (TForm44) it opens in turn. The tests check what the grid shows, what a new line
 * writes to mnf_app.app_spec, and when deleting a line is allowed. Each test builds its data
 * through SQL helpers from RequestTest and queues the expected windows and message boxes before
 * the click that raises them. It then checks the database directly. The concurrency tests run a
 * second connection in an Elsewhere thread and wait until it blocks on a row lock, so the order in
 * which two transactions reach a line is fixed rather than left to thread timing.
 */
#include "Gestures.h"
#include "RequestTestSupport.h"

#include <catalogues/TForm3.h>
#include <requests/TForm41.h>
#include <requests/TForm42.h>
#include <requests/TForm44.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/Command.h>
#include <db/Query.h>
#include <optional>
#include <plant/requests/RequestDocuments.h>
#include <ui/DataGrid.h>
#include <ui/FieldBox.h>
#include <ui/LookupBox.h>
#include <ui/NumberBox.h>

namespace {

// The refusal for a line that has left the drawn-up state. The delete tests expect it both as a
// message box in the window and as the message of a Refusal thrown by requests::deleteRequestLine.
const QString kLineInWork = "Невозможно удалить принятую в работу строку спецификации!";

// Adds helpers that open the lines and line windows through the same clicks a user makes. Each
// expectation is queued with modals before the click that opens its window.
class RequestLinesTest : public RequestTest {
protected:
    // The lines of a request as the request list opens them.
    void inLines(qint64 request, std::function<void(TForm42&)> script)
    {
        // The list's data set is first positioned on the request, so the double-click opens that
        // request's lines. The list's Button4 is clicked only after the lines script has run.
        inRequestList([&](TForm41& list) {
            ASSERT_TRUE(DataModule6->app_doc->Locate("id", request));
            modals.expect<TForm42>("Form42", script);
            gestures::doubleClickCurrentRow(*list.DBGridEh1);
            list.Button4->click();
        });
    }

    void pickItem(TForm44& line, const QString& marka)
    {
        // Clicking Edit2 opens the catalogue (TForm3), whose Tag must be the request-line mode.
        // The script positions the inventory items on marka and confirms with Button2.
        modals.expect<TForm3>("Form3", [=](TForm3& items) {
            EXPECT_EQ(items.Tag, int(TForm3::ForRequestLine));
            ASSERT_TRUE(DataModule6->inventory_items->Locate("marka", marka));
            items.Button2->click();
        });
        QTest::mouseClick(line.Edit2, Qt::LeftButton);
    }

    // A new line typed into the line window opened on its own.
    void enterLine(qint64 request, std::function<void(TForm44&)> script, bool written)
    {
        modals.expect<TForm44>("Form44", std::move(script));
        // openNew reports whether a line was written. In either case, saved or cancelled, the ral
        // and cost_price data sets must be closed again afterwards.
        EXPECT_EQ(Form44->openNew(request), written);
        EXPECT_FALSE(Form44->ral->Active());
        EXPECT_FALSE(Form44->cost_price->Active());
    }

    static qint64 paint(const QString& marka)
    {
        // Looks the colour up by s_code in the line window's own ral data set and returns its id,
        // or -1 when it is absent. That data set must be open, so this is only called from scripts
        // running inside the line window.
        db::Query* colours = Form44->ral;
        return colours->Locate("s_code", marka) ? colours->FieldByName("id").asInteger() : -1;
    }

    long long lineCount(qint64 request)
    {
        // Counts rows straight from the table, independent of what any open window's data set
        // still holds.
        return number(
            QString("select count(*) from mnf_app.app_spec where id_app_doc=%1").arg(request));
    }

    static QColor background(const ui::DataGrid& grid, int row)
    {
        // Reads the row's background through the model's BackgroundRole on column 0. A row with no
        // background yields an invalid QColor, which compares equal to QColor().
        return grid.model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
    }
};

TEST_F(RequestLinesTest, ListShowsTheHeaderAndEachLinesState)
{
    qint64 request = addRequest("Уралтехснаб", "kestova", "03.04.2030", "10.04.2030");
    // One line for each state value 0 to 5, so the state column must show six distinct texts.
    for (int state : {0, 1, 2, 3, 4, 5})
        addLine(request, "Втулка ВТ-20", state);
    inLines(request, [&](TForm42& lines) {
        EXPECT_EQ(lines.Caption(), "Ведение данных (42)");
        EXPECT_EQ(lines.GroupBox1->title(), "Заявка");
        EXPECT_EQ(lines.DBEditEh1->text(), QString::number(request));
        EXPECT_EQ(lines.DBEditEh2->text(), "03.04.2030");
        EXPECT_EQ(lines.DBEditEh3->text(), "АО «Уралтехснаб»");
        EXPECT_EQ(lines.DBEditEh4->text(), "10.04.2030");
        EXPECT_EQ(lines.DBEditEh5->text(), "Кестова Анна Петровна");
        // The tick of done lines is not shown to the office.
        EXPECT_EQ(lines.DBGridEh1->columnTitles(),
                  QStringList({"Изделие", "Количество", "Ед. изм.", "Цвет", "Цена", "Себес.",
                               "Состояние"}));
        // Both lists are sorted, so the comparison does not depend on the order in which the grid
        // shows the rows.
        QStringList states = columnTexts(*lines.DBGridEh1, "s_state");
        states.sort();
        QStringList expected = {"Оформление", "Склад", "Пр-во", "Готово", "Отгрузка", "Отгружено"};
        expected.sort();
        EXPECT_EQ(states, expected);
        for (int row = 0; row < lines.DBGridEh1->visibleRowCount(); ++row) {
            // Only drawn-up rows get the tinted background; every other state must have no
            // background at all.
            bool drawnUp = lines.DBGridEh1->cellText(row, "s_state") == "Оформление";
            EXPECT_EQ(background(*lines.DBGridEh1, row), drawnUp ? QColor(255, 238, 238) : QColor())
                << lines.DBGridEh1->cellText(row, "s_state").toStdString();
        }
        lines.Button4->click();
    });
}

TEST_F(RequestLinesTest, NewPaintedLineIsWrittenAsTyped)
{
    qint64 request = demoRequest();
    // The catalogue cost_price is set to 100, yet the window shows 120 and the row stores 120.
    // This shows that the stored cost is the window's figure, not a copy of that column.
    exec("update cmn_inventory_items.inventory_items set cost_price=100 "
         "where marka='Кронштейн КР-1'");
    inLines(request, [&](TForm42& lines) {
        modals.expect<TForm44>("Form44", [&](TForm44& line) {
            EXPECT_EQ(line.Caption(), "Ведение данных (44)");
            EXPECT_EQ(line.GroupBox1->title(),
                      "Заявка в производство № " + QString::number(request));
            EXPECT_TRUE(line.Edit2->text().isEmpty());
            EXPECT_TRUE(DataModule6->msm->Active());
            pickItem(line, "Кронштейн КР-1");
            EXPECT_EQ(line.Edit2->text(), "Кронштейн КР-1");
            EXPECT_EQ(line.Label2->text(), "шт");
            EXPECT_EQ(line.DBEditEh1->text(), "120");
            gestures::type(line.Edit3, "12.5");
            // A point typed into the box is shown as a comma.
            EXPECT_EQ(line.Edit3->text(), "12,5");
            line.LCB_ral->setKeyValue(paint("RAL 3020 Красный"));
            gestures::type(line.Edit1, "130.25");
            EXPECT_EQ(line.Edit1->text(), "130,25");
            // A line goes through its process in whole pieces.
            messages.expect("Количество изделий должно быть целым числом!", ui::mrOk, "Ошибка");
            // 12,5 is refused with the whole-number message and the window stays open. Retyping 12
            // lets the second Button1 save.
            line.Button1->click();
            gestures::typeOver(line.Edit3, "12");
            line.Button1->click();
        });
        lines.Button1->click();
        // msm is open only while the line window runs.
        EXPECT_FALSE(DataModule6->msm->Active());
        // The demo request already has three lines, so the new one makes four.
        EXPECT_EQ(lines.DBGridEh1->visibleRowCount(), 4);
        ASSERT_TRUE(lines.app_spec->Locate("ral_s_code", "RAL 3020 Красный"));
        int row = lines.DBGridEh1->currentIndex().row();
        EXPECT_EQ(lines.DBGridEh1->cellText(row, "cnt"), "12");
        EXPECT_EQ(lines.DBGridEh1->cellText(row, "price"), "130,25");
        EXPECT_EQ(lines.DBGridEh1->cellText(row, "cost_price"), "120,00");
        EXPECT_EQ(lines.DBGridEh1->cellText(row, "s_state"), "Оформление");
        lines.Button4->click();
    });
    // Read back through joins. id_gds names a different item than id_ii, although the window never
    // asked for it. Price and cost keep their decimals, and master_id and state both start at 0.
    EXPECT_EQ(scalar(QString("select ii.marka || ' ' || s.cnt || ' ' || r.marka || ' ' || "
                             "g.marka || ' ' || s.price::float8 || ' ' || "
                             "s.cost_price::float8 || ' ' || s.master_id || ' ' || s.state "
                             "from mnf_app.app_spec s "
                             "join cmn_inventory_items.inventory_items ii on ii.id=s.id_ii "
                             "join cmn_inventory_items.inventory_items r on r.id=s.id_ral "
                             "join cmn_inventory_items.inventory_items g on g.id=s.id_gds "
                             "where s.id_app_doc=%1 and s.id_ral<>0 and s.cnt=12")
                         .arg(request)),
              "Кронштейн КР-1 12 RAL 3020 Красный Заготовка кронштейна КР-1 130.25 120 0 0");
}

// Each case: what is entered, what the user is told and asked, whether a line is written.
TEST_F(RequestLinesTest, NewLineChecks)
{
    struct Case {
        const char* name;
        const char* item;  // "" for none
        const char* quantity;
        const char* colour;  // "" for none
        const char* price;
        const char* message;  // "" for none
        int answer;
        bool written;
        qint64 storedColour;  // -1: the chosen one
    };
    exec("update cmn_inventory_items.inventory_items set cost_price=100 "
         "where marka in ('Втулка ВТ-20', 'Стойка С-40')");
    const char* below = "Цена НИЖЕ себестоимости! Принять цену?";
    const char* empty = "Все поля должны быть заполнены!";
    // Whether a colour is needed depends on the item. Стойка С-40 requires a RAL; for Втулка ВТ-20
    // a chosen colour is dropped and id_ral stays 0. 119,99 sits one kopeck under the 120 cost
    // that the window shows for the item.
    for (const Case& c : {
             Case{"no item", "", "5", "", "150", empty, ui::mrOk, false, 0},
             Case{"no quantity", "Втулка ВТ-20", "", "", "150", empty, ui::mrOk, false, 0},
             Case{"no price", "Втулка ВТ-20", "5", "", "", empty, ui::mrOk, false, 0},
             Case{"quantity not a number", "Втулка ВТ-20", ",,", "", "150",
                  "В поле «Количество» должно быть число, а не «,,».", ui::mrOk, false, 0},
             Case{"painted without colour", "Стойка С-40", "5", "", "150",
                  "Необходимо указать RAL!", ui::mrOk, false, 0},
             Case{"price 0", "Втулка ВТ-20", "5", "", "0", "Цена не может быть 0!", ui::mrOk, false,
                  0},
             Case{"a kopeck below cost, refused", "Втулка ВТ-20", "5", "", "119,99", below,
                  ui::mrNo, false, 0},
             Case{"a kopeck below cost, accepted", "Втулка ВТ-20", "5", "", "119,99", below,
                  ui::mrYes, true, 0},
             Case{"at cost", "Втулка ВТ-20", "5", "", "120", "", 0, true, 0},
             Case{"unpainted keeps no colour", "Втулка ВТ-20", "5", "RAL 9016 Белый", "150", "", 0,
                  true, 0},
             Case{"painted with colour", "Стойка С-40", "5", "RAL 9016 Белый", "150", "", 0, true,
                  -1},
         }) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh request, so lineCount sees only what that case wrote.
        qint64 request = addRequest("Уралтехснаб", "kestova", "01.02.2030", "02.02.2030");
        qint64 chosen = -1;
        enterLine(
            request,
            [&](TForm44& line) {
                if (*c.item)
                    pickItem(line, c.item);
                gestures::type(line.Edit3, c.quantity);
                gestures::type(line.Edit1, c.price);
                if (*c.colour) {
                    chosen = paint(c.colour);
                    line.LCB_ral->setKeyValue(chosen);
                }
                // Cases without a message expect Button1 to save with no box at all.
                if (*c.message)
                    messages.expect(c.message, c.answer);
                line.Button1->click();
                // Refused: the window stays open for a correction or "Отмена".
                EXPECT_EQ(line.isVisible(), !c.written);
                // Button2 cancels the refused window, which makes openNew return false.
                if (line.isVisible())
                    line.Button2->click();
            },
            c.written);
        EXPECT_EQ(lineCount(request), c.written ? 1 : 0);
        if (c.written)
            EXPECT_EQ(number(QString("select id_ral from mnf_app.app_spec where id_app_doc=%1")
                                 .arg(request)),
                      c.storedColour < 0 ? chosen : c.storedColour);
    }
    // Every message queued across all cases must have been shown and answered.
    EXPECT_TRUE(messages.allAnswered());
}

// Each case: the line's state and what was ordered for it, what deleting it says.
TEST_F(RequestLinesTest, DeleteLine)
{
    struct Case {
        const char* name;
        int state;
        bool blanks;
        bool purchase;
        const char* message;
        int answer;
        bool deleted;
    };
    const char* ask = "Удалить строку?";
    const char* askPurchase = "По данной строке спецификации ведется закупка МТР! Удалить строку?";
    // Only a drawn-up line (state 0) with no blanks request may be deleted, and only after a yes.
    // A purchase request only changes the question. Any other state, or blanks ordered for the
    // line, gets the in-work refusal without any question.
    for (const Case& c : {Case{"drawn up", 0, false, false, ask, ui::mrYes, true},
                          Case{"drawn up, answered no", 0, false, false, ask, ui::mrNo, false},
                          Case{"being bought", 0, false, true, askPurchase, ui::mrYes, true},
                          Case{"blanks ordered", 0, true, false, "", ui::mrOk, false},
                          Case{"reserved", 1, false, false, "", ui::mrOk, false},
                          Case{"in production", 2, false, false, "", ui::mrOk, false},
                          Case{"done", 3, false, false, "", ui::mrOk, false},
                          Case{"being shipped", 4, false, false, "", ui::mrOk, false},
                          Case{"shipped", 5, false, false, "", ui::mrOk, false}}) {
        SCOPED_TRACE(c.name);
        qint64 request = addRequest("Уралтехснаб", "kestova", "01.02.2030", "02.02.2030");
        // A second line stays in every case, so the grid and lineCount show whether exactly one
        // line went.
        addLine(request, "Втулка ВТ-20");
        qint64 line = addLine(request, "Стойка С-40", c.state);
        if (c.blanks)
            addBlanksRequest(request, line);
        if (c.purchase)
            addPurchaseRequest(request, line);
        inLines(request, [&](TForm42& lines) {
            ASSERT_TRUE(lines.app_spec->Locate("id", line));
            // A case with an empty message expects the in-work refusal with the error caption
            // instead of a question.
            messages.expect(*c.message ? QString(c.message) : kLineInWork, c.answer,
                            *c.message ? "Удаление" : "Ошибка");
            lines.Button3->click();
            EXPECT_EQ(lines.DBGridEh1->visibleRowCount(), c.deleted ? 1 : 2);
            lines.Button4->click();
        });
        EXPECT_EQ(number(QString("select count(*) from mnf_app.app_spec where id=%1").arg(line)),
                  c.deleted ? 0 : 1);
        EXPECT_EQ(lineCount(request), c.deleted ? 1 : 2);
        // Purchase requests made for a line stay.
        if (c.purchase)
            EXPECT_EQ(number(QString("select count(*) from stk_purchase.purchase_doc "
                                     "where id_app_spec=%1")
                                 .arg(line)),
                      1);
    }
}

// The list still shows the line drawn up; another workstation has taken it into work.
TEST_F(RequestLinesTest, LineTakenElsewhereAfterTheListWasReadIsNotDeleted)
{
    qint64 request = demoRequest();
    qint64 line =
        number(QString("select min(id) from mnf_app.app_spec where id_app_doc=%1").arg(request));
    inLines(request, [&](TForm42& lines) {
        ASSERT_TRUE(lines.app_spec->Locate("id", line));
        EXPECT_EQ(lines.DBGridEh1->cellText(lines.DBGridEh1->currentIndex().row(), "s_state"),
                  "Оформление");
        // Only the database row changes; the open list still holds the drawn-up state it read
        // earlier.
        exec(QString("update mnf_app.app_spec set accept=true, state=1 where id=%1").arg(line));
        // The question is asked from the list's stale data, and the delete then rechecks the row
        // and refuses after the yes.
        messages.expect("Удалить строку?", ui::mrYes);
        messages.expect(kLineInWork, ui::mrOk, "Ошибка");
        lines.Button3->click();
        // After the refusal the list shows the line's current state, so it has been re-read.
        ASSERT_TRUE(lines.app_spec->Locate("id", line));
        EXPECT_EQ(lines.DBGridEh1->cellText(lines.DBGridEh1->currentIndex().row(), "s_state"),
                  "Склад");
        lines.Button4->click();
    });
    // All three demo lines remain.
    EXPECT_EQ(lineCount(request), 3);
}

// Two workstations at once: one takes the line into work while the other deletes it. Whichever
// holds the line first wins; the line is never both deleted and taken.
TEST_F(RequestLinesTest, DeleteAndTakeAtOnceHaveOneWinner)
{
    qint64 request = demoRequest();
    // The lowest line still in state 0. The first half takes one line, so the second call returns
    // another.
    auto line = [&] {
        return number(QString("select min(id) from mnf_app.app_spec where id_app_doc=%1 "
                              "and state=0")
                          .arg(request));
    };
    // Because of state=0, taking affects no rows once the line has moved on or gone; the
    // affected-row count shows which happened.
    QString take = "update mnf_app.app_spec set accept=true, state=1 where id=%1 and state=0";

    // Taking first: the delete waits for it and refuses.
    qint64 taken = line();
    // The transaction sits in an optional so it can be committed and destroyed at a chosen point
    // while the other thread is waiting on the row lock.
    std::optional<db::Transaction> taking;
    taking.emplace(connection());
    exec(take.arg(taken));
    Elsewhere deleting(databaseName(),
                       [&](db::Connection& c) { requests::deleteRequestLine(c, taken); });
    // Waits until the other connection is blocked on the lock held by the update above, so the
    // delete truly starts after the taking.
    waitForALockWait(DataModule6->ADO_DB);
    taking->commit();
    taking.reset();
    // finish rethrows whatever deleteRequestLine threw in the thread, which must be a Refusal
    // carrying the in-work text.
    try {
        deleting.finish();
        ADD_FAILURE() << "a line taken into work was deleted";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), kLineInWork);
    }
    EXPECT_EQ(number(QString("select state from mnf_app.app_spec where id=%1").arg(taken)), 1);

    // Deleting first: the taking waits for it and finds nothing to take.
    qint64 deleted = line();
    std::optional<db::Transaction> removing;
    removing.emplace(connection());
    // The delete runs inside the open transaction on the main connection, so the row stays locked
    // until the commit below.
    EXPECT_TRUE(requests::deleteRequestLine(connection(), deleted));
    // The value -1 separates an update that never ran from one that matched no rows.
    long long tookRows = -1;
    Elsewhere takingAfter(databaseName(), [&](db::Connection& c) {
        tookRows = db::Command(&c).Execute(take.arg(deleted));
    });
    waitForALockWait(DataModule6->ADO_DB);
    removing->commit();
    removing.reset();
    takingAfter.finish();
    // Once the delete commits, the waiting update finds no row and affects 0 rows.
    EXPECT_EQ(tookRows, 0);
    EXPECT_EQ(number(QString("select count(*) from mnf_app.app_spec where id=%1").arg(deleted)), 0);
}

TEST_F(RequestLinesTest, DeleteFailingPartWayLeavesTheLine)
{
    // A trigger that raises after every row delete on app_spec makes the delete fail once the row
    // has already gone within its statement. The line must still be there afterwards.
    exec("create function public.refuse_line_delete() returns trigger language plpgsql as "
         "$$ begin raise exception 'line delete refused for the test'; end $$");
    exec("create trigger refuse_line_delete after delete on mnf_app.app_spec for each row "
         "execute function public.refuse_line_delete()");
    qint64 request = demoRequest();
    inLines(request, [&](TForm42& lines) {
        messages.expect("Удалить строку?", ui::mrYes);
        // No exact text is given for the error box; the database's exception text is checked
        // afterwards through lastText.
        messages.expect({}, ui::mrOk, "Ошибка");
        lines.Button3->click();
        EXPECT_TRUE(messages.lastText().contains("line delete refused for the test"));
        // The grid still shows all three lines.
        EXPECT_EQ(lines.DBGridEh1->visibleRowCount(), 3);
        lines.Button4->click();
    });
    EXPECT_EQ(lineCount(request), 3);
}

}  // namespace
