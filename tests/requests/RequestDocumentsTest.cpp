/*
 * Tests the production request list with its header, lines and delete as the user drives them,
 * then checks the database by SQL. Each test opens the list through inRequestList and registers
 * each modal window and message box it expects before the click that shows it;
 * messages.allAnswered confirms none was left over. The helpers pick the counterparty and person
 * through their catalogue windows and read a request's header back as one text. Two delete tests
 * hold a row lock in a second transaction or make the database refuse line deletes, to show that a
 * delete either finishes or leaves the request as it was.
 */
#include "Gestures.h"
#include "RequestTestSupport.h"

#include <catalogues/TForm34.h>
#include <catalogues/TForm5.h>
#include <requests/TForm41.h>
#include <requests/TForm42.h>
#include <requests/TForm43.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <data/TDataModule6.h>
#include <db/Error.h>
#include <optional>
#include <plant/requests/RequestDocuments.h>
#include <ui/DataGrid.h>

namespace {

// Adds helpers over RequestTest for the header window and for reading the database.
class RequestDocumentsTest : public RequestTest {
protected:
    // Picks the counterparty in the request header, by a click on its box.
    void pickCounterparty(TForm43& header, const QString& caption)
    {
        // Clicking Edit1 opens the counterparty catalogue in its ForRequest mode, where Button2
        // reads "Выбрать" and takes the located row back into the header.
        modals.expect<TForm34>("Form34", [=](TForm34& list) {
            EXPECT_EQ(list.Tag, int(TForm34::ForRequest));
            EXPECT_EQ(list.Button2->text(), "Выбрать");
            ASSERT_TRUE(DataModule6->jur_person->Locate("s_caption", caption));
            list.Button2->click();
        });
        QTest::mouseClick(header.Edit1, Qt::LeftButton);
    }

    void pickPerson(TForm43& header, const QString& caption)
    {
        // Button5 opens the workers catalogue in ForRequest mode; the located worker is taken into
        // the header's Edit2.
        modals.expect<TForm5>("Form5", [=](TForm5& list) {
            EXPECT_EQ(list.Tag, int(TForm5::ForRequest));
            ASSERT_TRUE(DataModule6->workers->Locate("s_caption", caption));
            list.Button2->click();
        });
        header.Button5->click();
    }

    // Text of the given field on the grid's current row.
    static QString currentCell(const ui::DataGrid& grid, const QString& field)
    {
        return grid.cellText(grid.currentIndex().row(), field);
    }

    QString header(qint64 request)
    {
        // The request's counterparty, person and both dates as "counterparty / person / DD.MM.YYYY
        // / DD.MM.YYYY"; d_date, when the request was made, is not part of it.
        return scalar(QString("select jp.s_caption || ' / ' || p.s_caption || ' / ' || "
                              "to_char(ad.d_mnf, 'DD.MM.YYYY') || ' / ' || "
                              "to_char(ad.d_out, 'DD.MM.YYYY') from mnf_app.app_doc ad "
                              "join cmn_contractor.jur_person jp on jp.id=ad.id_jur_person "
                              "join cmn_contractor.person p on p.id=ad.id_person "
                              "where ad.id=%1")
                          .arg(request));
    }

    long long count(const QString& table, const QString& where)
    {
        // The where text is pasted in as is; callers pass "true" to count every row.
        return number("select count(*) from " + table + " where " + where);
    }
};

TEST_F(RequestDocumentsTest, NewRequestFromTheMenu)
{
    long long before = count("mnf_app.app_doc", "true");
    inRequestList([&](TForm41& list) {
        EXPECT_EQ(list.Caption(), "Заявки в производство (41)");
        EXPECT_EQ(list.DBGridEh1->columnTitles(),
                  QStringList({"№ заявки", "Исполнитель", "Контрагент", "Дата пр-ва",
                               "Дата отгруз.", "Дата заведения", ""}));
        modals.expect<TForm43>("Form43", [&](TForm43& header) {
            EXPECT_EQ(header.Caption(), "Ведение данных (43)");
            EXPECT_EQ(header.GroupBox1->title(), "Заявка в производство");
            // Tag 1 marks the header as opened for a new request; the edit test sees 0.
            EXPECT_EQ(header.Tag, 1);
            EXPECT_EQ(header.DateTimePicker1->date(), QDate::currentDate());
            EXPECT_EQ(header.DateTimePicker2->date(), QDate::currentDate());
            pickCounterparty(header, "Уралтехснаб");
            EXPECT_EQ(header.Edit1->text(), "АО «Уралтехснаб»");
            // With the person still empty the save is refused and the window stays, so the person
            // can be picked next.
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            header.Button1->click();
            pickPerson(header, "Кестова Анна Петровна");
            EXPECT_EQ(header.Edit2->text(), "Кестова Анна Петровна");
            header.DateTimePicker1->setDate(QDate(2031, 3, 5));
            header.DateTimePicker2->setDate(QDate(2031, 3, 12));
            header.Button1->click();
        });
        list.Button1->click();
        // The new request is the newest and comes first.
        EXPECT_EQ(list.DBGridEh1->currentIndex().row(), 0);
        EXPECT_EQ(currentCell(*list.DBGridEh1, "s_jp_caption"), "АО «Уралтехснаб»");
        EXPECT_EQ(currentCell(*list.DBGridEh1, "s_person_caption"), "Кестова Анна Петровна");
        EXPECT_EQ(currentCell(*list.DBGridEh1, "d_mnf"), "05.03.2031");
        EXPECT_EQ(currentCell(*list.DBGridEh1, "d_out"), "12.03.2031");
        EXPECT_EQ(DataModule6->app_doc->Sort(), "d_date DESC, s_person_caption ASC");
        list.Button4->click();
    });
    EXPECT_EQ(count("mnf_app.app_doc", "true"), before + 1);
    // The newest id is taken as the one created; id_app_doc 0 marks it as a customer request, not
    // a blanks one.
    qint64 created = number("select max(id) from mnf_app.app_doc");
    EXPECT_EQ(header(created), "Уралтехснаб / Кестова Анна Петровна / 05.03.2031 / 12.03.2031");
    EXPECT_EQ(number(QString("select id_app_doc from mnf_app.app_doc where id=%1").arg(created)),
              0);
}

TEST_F(RequestDocumentsTest, EditKeepsTheRowAndTheNextNewRequestStartsEmpty)
{
    // Edits the demo request's counterparty and shipping date, then checks that a new request
    // started afterwards shows empty fields.
    qint64 request = demoRequest();
    long long requests = count("mnf_app.app_doc", "true");
    inRequestList([&](TForm41& list) {
        ASSERT_TRUE(DataModule6->app_doc->Locate("id", request));
        modals.expect<TForm43>("Form43", [&](TForm43& header) {
            EXPECT_EQ(header.Tag, 0);
            EXPECT_EQ(header.Edit1->text(), "ООО «СтройМонтаж»");
            EXPECT_EQ(header.Edit2->text(), "Асанова Зульмира Рашидовна");
            // The demo request is made for a week from today.
            EXPECT_EQ(header.DateTimePicker1->date(), QDate::currentDate().addDays(7));
            pickCounterparty(header, "ПромКраска");
            header.DateTimePicker2->setDate(QDate(2030, 1, 31));
            header.Button1->click();
        });
        list.Button2->click();
        // The list stays on the edited request.
        EXPECT_EQ(currentCell(*list.DBGridEh1, "id"), QString::number(request));
        EXPECT_EQ(currentCell(*list.DBGridEh1, "s_jp_caption"), "ООО «ПромКраска»");

        // A new request after the edit: nothing of it is carried over.
        modals.expect<TForm43>("Form43", [&](TForm43& header) {
            EXPECT_TRUE(header.Edit1->text().isEmpty());
            EXPECT_TRUE(header.Edit2->text().isEmpty());
            messages.expect("Все поля должны быть заполнены!", ui::mrOk, "Ошибка");
            // Saving the empty new request is refused and Button2 leaves without saving, so the
            // request count stays as it was.
            header.Button1->click();
            header.Button2->click();
        });
        list.Button1->click();
        list.Button4->click();
    });
    // Only the counterparty and shipping date changed; the production date and person are the
    // demo's.
    EXPECT_EQ(header(request),
              "ПромКраска / Асанова Зульмира Рашидовна / "
                  + QDate::currentDate().addDays(7).toString("dd.MM.yyyy") + " / 31.01.2030");
    EXPECT_EQ(count("mnf_app.app_doc", "true"), requests);
}

TEST_F(RequestDocumentsTest, ListHasOnlyCustomerRequestsNewestFirstThenByPerson)
{
    qint64 line = addLine(demoRequest(), "Кронштейн КР-1");
    // The blanks request is a request of its own but must not appear in the list.
    addBlanksRequest(demoRequest(), line);
    qint64 kestova = addRequest("Уралтехснаб", "kestova", "01.02.2030", "02.02.2030");
    qint64 brandik = addRequest("ПромКраска", "brandik", "01.02.2030", "02.02.2030");
    // Both new requests get the same d_date, newer than every demo request, so the list's second
    // key, the person caption, decides their order.
    exec(QString("update mnf_app.app_doc set d_date='2030-01-01 10:00' where id in (%1, %2)")
             .arg(kestova)
             .arg(brandik));
    // The demo plant's customer requests, all older, follow; the blanks request is not listed.
    QStringList older = scalar("select string_agg(id::text, ',' order by id) from "
                               "mnf_app.app_doc where id_app_doc=0 and d_date < '2030-01-01'")
                            .split(',');
    inRequestList([&](TForm41& list) {
        QStringList ids = columnTexts(*list.DBGridEh1, "id");
        // Two more than the older customer requests: the blanks request is not counted.
        ASSERT_EQ(ids.size(), older.size() + 2);
        EXPECT_EQ(ids.mid(0, 2), QStringList({QString::number(brandik), QString::number(kestova)}));
        // The older requests are compared as a set, by id, since their order among themselves is
        // not checked.
        QStringList rest = ids.mid(2);
        std::sort(rest.begin(), rest.end(), [](const QString& a, const QString& b) {
            return a.toLongLong() < b.toLongLong();
        });
        EXPECT_EQ(rest, older);
        list.Button4->click();
    });
}

TEST_F(RequestDocumentsTest, LinesOpenByDoubleClickAndByTheCellButton)
{
    qint64 request = demoRequest();
    inRequestList([&](TForm41& list) {
        ASSERT_TRUE(DataModule6->app_doc->Locate("id", request));
        // Both ways of opening the lines, double-click and the button in the untitled last column,
        // must show the same window.
        for (auto open : std::vector<std::function<void()>>{
                 [&] { gestures::doubleClickCurrentRow(*list.DBGridEh1); },
                 [&] { gestures::clickCellButton(*list.DBGridEh1, ""); }}) {
            modals.expect<TForm42>("Form42", [&](TForm42& lines) {
                EXPECT_EQ(lines.Tag, 1);
                EXPECT_EQ(lines.DBEditEh1->text(), QString::number(request));
                EXPECT_EQ(lines.DBEditEh3->text(), "ООО «СтройМонтаж»");
                // The demo request has three lines.
                EXPECT_EQ(lines.DBGridEh1->visibleRowCount(), 3);
                lines.Button4->click();
            });
            open();
            // Leaving the lines window closes its app_spec each time.
            EXPECT_FALSE(Form42->app_spec->Active());
        }
        list.Button4->click();
    });
}

// What the user sees when deleting a request with lines in these states.
TEST_F(RequestDocumentsTest, DeleteIsRefusedOnceALineIsStarted)
{
    // Each case gives the states of the lines to add and whether a blanks request is made for
    // each; a request is deleted only with no lines, or all lines in state 0 and no blanks
    // request.
    struct Case {
        const char* name;
        std::vector<int> states;
        bool blanksRequest;
        bool deleted;
    };
    const QString refusal = "У ордера есть принятые строки спецификации!\nУдаление невозможно.";
    for (const Case& c :
         {Case{"no lines", {}, false, true}, Case{"drawn up lines", {0, 0}, false, true},
          Case{"reserved", {0, 1}, false, false}, Case{"in production", {2}, false, false},
          Case{"done", {3}, false, false}, Case{"being shipped", {4}, false, false},
          Case{"shipped", {0, 5}, false, false}, Case{"blanks ordered", {0}, true, false}}) {
        SCOPED_TRACE(c.name);
        // A fresh request per case, so earlier cases leave nothing on it.
        qint64 request = addRequest("Уралтехснаб", "kestova", "01.02.2030", "02.02.2030");
        for (int state : c.states) {
            qint64 line = addLine(request, "Стойка С-40", state);
            if (c.blanksRequest)
                addBlanksRequest(request, line);
        }
        inRequestList([&](TForm41& list) {
            ASSERT_TRUE(DataModule6->app_doc->Locate("id", request));
            // Refused every time it is tried.
            for (int attempt = 0; attempt < (c.deleted ? 1 : 2); ++attempt) {
                // A delete is asked about first and answered Yes; a refusal comes with no
                // question.
                if (c.deleted)
                    messages.expect("Удалить заявку (будут удалены все строки спецификации)?",
                                    ui::mrYes, "Удаление");
                else
                    messages.expect(refusal, ui::mrOk, "Ошибка");
                list.Button3->click();
            }
            EXPECT_EQ(columnTexts(*list.DBGridEh1, "id").contains(QString::number(request)),
                      !c.deleted);
            list.Button4->click();
        });
        // On a refusal every line added stays; on a delete none are left.
        EXPECT_EQ(count("mnf_app.app_doc", QString("id=%1").arg(request)), c.deleted ? 0 : 1);
        EXPECT_EQ(count("mnf_app.app_spec", QString("id_app_doc=%1").arg(request)),
                  c.deleted ? 0 : static_cast<long long>(c.states.size()));
    }
}

TEST_F(RequestDocumentsTest, DeleteAnsweredNoKeepsTheRequestAndItsRow)
{
    // A second request, so that the row the list stays on tells.
    addRequest("Уралтехснаб", "kestova", "01.02.2030", "02.02.2030");
    long long requests = count("mnf_app.app_doc", "true");
    long long lines = count("mnf_app.app_spec", "true");
    inRequestList([&](TForm41& list) {
        ASSERT_TRUE(DataModule6->app_doc->Locate("id", demoRequest()));
        // The row before the No answer; the list must stay on it.
        int row = list.DBGridEh1->currentIndex().row();
        messages.expect("Удалить заявку (будут удалены все строки спецификации)?", ui::mrNo);
        list.Button3->click();
        EXPECT_EQ(list.DBGridEh1->currentIndex().row(), row);
        list.Button4->click();
    });
    EXPECT_EQ(count("mnf_app.app_doc", "true"), requests);
    EXPECT_EQ(count("mnf_app.app_spec", "true"), lines);
}

// The list showed the lines drawn up; another workstation takes one into work before the
// delete runs and holds it until it commits.
TEST_F(RequestDocumentsTest, DeleteWaitsForAWorkstationTakingALineAndThenRefuses)
{
    qint64 request = demoRequest();
    qint64 line =
        number(QString("select min(id) from mnf_app.app_spec where id_app_doc=%1").arg(request));
    // An open transaction on the test's own connection holds the line's row lock until commit;
    // optional lets the test commit and drop it midway.
    std::optional<db::Transaction> taking;
    taking.emplace(connection());
    // Takes the first line into work (accepted, state 1) inside that transaction, so other
    // connections do not see it yet.
    exec(QString("update mnf_app.app_spec set accept=true, state=1 where id=%1 and state=0")
             .arg(line));
    // deleteRequest runs on a connection of its own and blocks on the locked line.
    Elsewhere deleting(databaseName(),
                       [&](db::Connection& c) { requests::deleteRequest(c, request); });
    // Waits until the delete is blocked on the lock, so the commit below comes after the delete
    // has started.
    waitForALockWait(DataModule6->ADO_DB);
    taking->commit();
    taking.reset();
    try {
        // finish() is expected to surface the Refusal from deleteRequest, which sees the committed
        // state 1 once the lock is released.
        deleting.finish();
        ADD_FAILURE() << "deleted a request whose line was taken into work";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(),
                  "У ордера есть принятые строки спецификации!\n"
                  "Удаление невозможно.");
    }
    // The request, its three lines and the taken line's state are all unchanged.
    EXPECT_EQ(count("mnf_app.app_doc", QString("id=%1").arg(request)), 1);
    EXPECT_EQ(count("mnf_app.app_spec", QString("id_app_doc=%1").arg(request)), 3);
    EXPECT_EQ(number(QString("select state from mnf_app.app_spec where id=%1").arg(line)), 1);
}

TEST_F(RequestDocumentsTest, DeleteFailingPartWayLeavesTheRequestWhole)
{
    // A trigger refusing each row delete on app_spec makes the delete fail after it has begun.
    exec("create function public.refuse_line_delete() returns trigger language plpgsql as "
         "$$ begin raise exception 'line delete refused for the test'; end $$");
    exec("create trigger refuse_line_delete before delete on mnf_app.app_spec for each row "
         "execute function public.refuse_line_delete()");
    qint64 request = demoRequest();
    inRequestList([&](TForm41& list) {
        ASSERT_TRUE(DataModule6->app_doc->Locate("id", request));
        messages.expect("Удалить заявку (будут удалены все строки спецификации)?", ui::mrYes);
        // Any error text is accepted here; the check below looks for the trigger's message in it.
        messages.expect({}, ui::mrOk, "Ошибка");
        list.Button3->click();
        EXPECT_TRUE(messages.lastText().contains("line delete refused for the test"))
            << messages.lastText().toStdString();
        EXPECT_TRUE(columnTexts(*list.DBGridEh1, "id").contains(QString::number(request)));
        list.Button4->click();
    });
    // The header and all three lines remain: the delete is undone as a whole.
    EXPECT_EQ(count("mnf_app.app_doc", QString("id=%1").arg(request)), 1);
    EXPECT_EQ(count("mnf_app.app_spec", QString("id_app_doc=%1").arg(request)), 3);
}

// A request deleted elsewhere while its header is open: saving says so, the list reads
// again without it, and nothing comes back.
TEST_F(RequestDocumentsTest, SavingARequestDeletedMeanwhileSaysSo)
{
    qint64 request = demoRequest();
    // The lines go first, so only the header is deleted while its window is open.
    exec(QString("delete from mnf_app.app_spec where id_app_doc=%1").arg(request));
    inRequestList([&](TForm41& list) {
        ASSERT_TRUE(DataModule6->app_doc->Locate("id", request));
        modals.expect<TForm43>("Form43", [&](TForm43& header) {
            // Deleted behind the open header window, as another workstation would.
            exec(QString("delete from mnf_app.app_doc where id=%1").arg(request));
            messages.expect("Заявка не найдена: её удалили.", ui::mrOk, "Ошибка");
            header.Button1->click();
        });
        list.Button2->click();
        // The list reads again without the deleted request.
        EXPECT_FALSE(DataModule6->app_doc->Locate("id", request));
        list.Button4->click();
    });
    EXPECT_TRUE(messages.allAnswered());
    // Nothing came back: the save did not insert the request again.
    EXPECT_EQ(count("mnf_app.app_doc", QString("id=%1").arg(request)), 0);
}

}  // namespace
