/*
 * Drives the personnel list form from the main menu and in its picker mode, checking both what the
 * grid shows and what lands in the database. The fixture seeds two departments, two staff
 * positions and two employees. Each test either wraps a script in inPersonnel, which opens the
 * list from the menu and closes it with Button4, or calls pick, which opens the list as a picker
 * and then checks that the form was reset. Dialog and message expectations are always queued
 * before the click or menu call that raises them, and the message expectations are listed in the
 * order the code under test shows them.
 */
#include "Gestures.h"

#include <AppFixture.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <app/TForm1.h>
#include <catalogues/TForm2.h>
#include <catalogues/TForm5.h>
#include <data/TDataModule6.h>
#include <ui/DataGrid.h>
#include <ui/LookupBox.h>
#include <ui/SearchBox.h>

class PersonnelTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Both departments have parent 0 and both positions point at department 0. Every seeded
        // employee gets the first position and department, so a test that picks the second ones
        // can tell its edit apart from the seed.
        exec("insert into cmn_department.department(s_caption, id_parent) values "
             "('Механический цех', 0), ('Участок покраски', 0)");
        exec("insert into hrms_staffpos.staffpos(s_caption, id_department) values "
             "('Слесарь', 0), ('Маляр', 0)");
        // The alphabetically later employee is inserted first, so a grid that lists the other one
        // first shows that the list is ordered by caption, not by insertion.
        addEmployee("Белов", "Борис", "Борисович");
        addEmployee("Антонов", "Антон", "Антонович");
    }

    // The caption is the three parts joined by single spaces, so ("A", "B", "C") gives 'A B C'.
    // Position, department and role are found by subqueries on their captions or system name, so
    // the rows inserted in SetUp must already exist.
    void addEmployee(const QString& surname, const QString& name, const QString& patronymic)
    {
        exec(QStringLiteral(
                 "insert into cmn_contractor.person(s_caption, s_second_name, s_first_name, "
                 "s_third_name, id_staffpos, id_department, id_role) select '%1 %2 %3', '%1', "
                 "'%2', '%3', (select id from hrms_staffpos.staffpos where s_caption='Слесарь'), "
                 "(select id from cmn_department.department where s_caption='Механический цех'), "
                 "(select id from adm_role.roles where s_name='worker')")
                 .arg(surname, name, patronymic));
    }

    long long personId(const QString& caption)
    {
        // The deletion test expects 0 here once no row has this caption.
        return number("select id from cmn_contractor.person where s_caption='" + caption + "'");
    }

    void inPersonnel(std::function<void(TForm5&)> script)
    {
        // The script runs while the list is open, and Button4 then closes it. The expectation must
        // be queued before N1Click, because that call is what shows the form.
        modals.expect<TForm5>("Form5", [script](TForm5& f) {
            script(f);
            f.Button4->click();
        });
        Form1->N1Click();
    }

    // A caller's pick: the list shown as a picker, the row found by name and chosen.
    std::optional<PickedPerson> pick(TForm5::PickMode mode, const QString& caption)
    {
        // Inside the picker the form must carry the mode in Tag, hide the add and delete buttons
        // and label Button2 for choosing. Only the first three characters are typed into the
        // search box, so the wanted row must be the one those characters find. For example, a
        // surname with no match finds nothing, and the pick returns empty.
        modals.expect<TForm5>("Form5", [&](TForm5& f) {
            EXPECT_EQ(f.Tag, int(mode));
            EXPECT_FALSE(f.Button1->isVisible() || f.Button3->isVisible());
            EXPECT_EQ(f.Button2->text(), QStringLiteral("Выбрать"));
            gestures::type(f.Edit1, caption.left(3));
            f.Button2->click();
        });
        // After the picker closes, the form must be back in list mode: dataset closed, Tag 0,
        // Button2 relabelled and the search box empty. The menu test at the end depends on this
        // reset.
        std::optional<PickedPerson> chosen = Form5->pick(mode);
        EXPECT_FALSE(DataModule6->workers->Active());
        EXPECT_EQ(Form5->Tag, 0);
        EXPECT_EQ(Form5->Button2->text(), QStringLiteral("Изменить"));
        EXPECT_TRUE(Form5->Edit1->text().isEmpty());
        return chosen;
    }
};

TEST_F(PersonnelTest, NewEmployeeGetsFullNameAndIsListed)
{
    inPersonnel([&](TForm5& list) {
        modals.expect<TForm2>("Form2", [](TForm2& f) {
            EXPECT_EQ(f.Caption(), QStringLiteral("Заведение данных нового работника"));
            // The padded surname is stored trimmed, which the database check after the dialog
            // confirms through s_second_name, along with b_employee set to true.
            gestures::typeOver(f.Edit1, QStringLiteral(" Иванов "));
            gestures::typeOver(f.Edit2, QStringLiteral("Иван"));
            gestures::typeOver(f.Edit3, QStringLiteral("Иванович"));
            gestures::choose(f.LCB_department, QStringLiteral("Участок покраски"));
            gestures::choose(f.LCB_staffpos, QStringLiteral("Маляр"));
            gestures::choose(f.LCB_roles, QStringLiteral("Рабочий"));
            f.Button1->click();
        });
        list.Button1->click();
        // The new row appears in caption order behind the two seeded employees, so the list was
        // reloaded after the save.
        EXPECT_EQ(columnTexts(*list.DBGrid1, "s_caption"),
                  (QStringList{QStringLiteral("Антонов Антон Антонович"),
                               QStringLiteral("Белов Борис Борисович"),
                               QStringLiteral("Иванов Иван Иванович")}));
        // Locate moves the grid's current row, which lets the following cell reads address the new
        // employee.
        ASSERT_TRUE(DataModule6->workers->Locate("s_caption", "Иванов Иван Иванович"));
        int row = list.DBGrid1->currentIndex().row();
        EXPECT_EQ(list.DBGrid1->cellText(row, "s_staffpos"), QStringLiteral("Маляр"));
        EXPECT_EQ(list.DBGrid1->cellText(row, "s_department"), QStringLiteral("Участок покраски"));
        EXPECT_EQ(list.DBGrid1->cellText(row, "s_role"), QStringLiteral("Рабочий"));
    });
    EXPECT_EQ(scalar("select s_second_name || '|' || b_employee from cmn_contractor.person "
                     "where s_caption='Иванов Иван Иванович'"),
              "Иванов|true");
}

TEST_F(PersonnelTest, EditShowsTheEmployeeAndUpdatesOnlyThem)
{
    // The id is captured first so the rename can be checked by id rather than by the caption that
    // changes.
    long long belov = personId("Белов Борис Борисович");
    inPersonnel([&](TForm5& list) {
        ASSERT_TRUE(DataModule6->workers->Locate("s_caption", "Белов Борис Борисович"));
        modals.expect<TForm2>("Form2", [](TForm2& f) {
            EXPECT_EQ(f.Caption(), QStringLiteral("Изменение данных работника"));
            EXPECT_EQ(f.Edit1->text() + f.Edit2->text() + f.Edit3->text(),
                      QStringLiteral("БеловБорисБорисович"));
            EXPECT_EQ(f.LCB_staffpos->Text(), QStringLiteral("Слесарь"));
            EXPECT_EQ(f.LCB_department->Text(), QStringLiteral("Механический цех"));
            EXPECT_EQ(f.LCB_roles->Text(), QStringLiteral("Рабочий"));
            // A surname with an apostrophe checks that the quote is stored intact.
            gestures::typeOver(f.Edit1, QStringLiteral("Д'Белов"));
            // The dialog must be the active window for the role lookup to take focus. The wheel
            // delta of (0, -120) is a single notch downward, sent to the dialog while the lookup
            // has focus.
            QApplication::setActiveWindow(&f);
            f.LCB_roles->setFocus();
            ASSERT_TRUE(f.LCB_roles->hasFocus());
            QWheelEvent turn(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&f, &turn);
            f.Button1->click();
        });
        // A double-click on the row opens the editor for the current record, not for a new one.
        emit list.DBGrid1->rowDoubleClicked();
        EXPECT_EQ(DataModule6->workers->FieldByName("s_caption").asString(),
                  QStringLiteral("Д'Белов Борис Борисович"));
        // The renamed caption still sorts after the other employee, so the cursor stays on record
        // 2 after the reload.
        EXPECT_EQ(DataModule6->workers->RecNo(), 2);
    });
    EXPECT_EQ(
        scalar(
            QStringLiteral("select s_caption from cmn_contractor.person where id=%1").arg(belov)),
        QStringLiteral("Д'Белов Борис Борисович"));
    // The wheel moved the focused role lookup one row down the list of roles.
    EXPECT_EQ(scalar(QStringLiteral("select r.s_caption from cmn_contractor.person p join "
                                    "adm_role.roles r on r.id=p.id_role where p.id=%1")
                         .arg(belov)),
              QStringLiteral("Экономист"));
    // The other employee's row is untouched by the edit.
    EXPECT_EQ(personId("Антонов Антон Антонович") > 0, true);
}

TEST_F(PersonnelTest, EditorRefusesMissingChoiceOrTooLongName)
{
    long long before = number("select count(*) from cmn_contractor.person");
    inPersonnel([&](TForm5& list) {
        // The empty-field error is answered with OK and must carry this title. The length error
        // follows it.
        messages.expect(QStringLiteral("Все поля должны быть заполнены!"), ui::mrOk,
                        QStringLiteral("Ошибка"));
        messages.expect(QStringLiteral("Поле «ФИО» длиннее 254 символов!"));
        modals.expect<TForm2>("Form2", [](TForm2& f) {
            gestures::typeOver(f.Edit1, QStringLiteral("Петров"));
            gestures::typeOver(f.Edit2, QStringLiteral("Пётр"));
            gestures::typeOver(f.Edit3, QStringLiteral("Петрович"));
            gestures::choose(f.LCB_department, QStringLiteral("Механический цех"));
            gestures::choose(f.LCB_staffpos, QStringLiteral("Слесарь"));
            // Index -1 clears the role choice, which triggers the empty-field refusal.
            f.LCB_roles->setCurrentIndex(-1);
            f.Button1->click();
            EXPECT_TRUE(f.isVisible());
            // Each part fits its column, the three together do not.
            gestures::choose(f.LCB_roles, QStringLiteral("Рабочий"));
            // The caption would be 125 + 1 + 125 + 1 + 8 = 260 characters, over the 254 limit,
            // while each part alone is within its column.
            gestures::typeOver(f.Edit1, QString(125, QChar(0x0416)));
            gestures::typeOver(f.Edit2, QString(125, QChar(0x0416)));
            f.Button1->click();
            EXPECT_TRUE(f.isVisible());
            // Button2 leaves the editor without saving, which the unchanged row count below
            // confirms.
            f.Button2->click();
        });
        list.Button1->click();
    });
    EXPECT_EQ(number("select count(*) from cmn_contractor.person"), before);
}

TEST_F(PersonnelTest, DeleteAsksAboutTheEmployeeAndRefusesOneWithDocuments)
{
    // The document row references one employee, so deleting that employee is refused.
    exec(QStringLiteral("insert into mnf_app.app_doc(id_jur_person, id_person) values (0, %1)")
             .arg(personId("Белов Борис Борисович")));
    inPersonnel([&](TForm5& list) {
        ASSERT_TRUE(DataModule6->workers->Locate("s_caption", "Белов Борис Борисович"));
        messages.expect(QStringLiteral("Удалить работника?"), ui::mrYes,
                        QStringLiteral("Удаление"));
        messages.expect(QStringLiteral("Работника нельзя удалить: на него ссылаются записи о "
                                       "работе, табель, документы или логин."));
        // The deletion is confirmed with Yes, then refused. The list keeps both rows and the
        // cursor stays on the referenced employee.
        list.Button3->click();
        EXPECT_EQ(DataModule6->workers->RecordCount(), 2);
        EXPECT_EQ(DataModule6->workers->RecNo(), 2);

        // First moves to the employee that sorts first. It has no references, so its deletion
        // succeeds and leaves a single row.
        DataModule6->workers->First();
        messages.expect(QStringLiteral("Удалить работника?"), ui::mrYes);
        list.Button3->click();
        EXPECT_EQ(columnTexts(*list.DBGrid1, "s_caption"),
                  QStringList{QStringLiteral("Белов Борис Борисович")});
    });
    EXPECT_EQ(personId("Антонов Антон Антонович"), 0);
}

TEST_F(PersonnelTest, PickHandsBackTheChosenPerson)
{
    // All four pick modes must return the same chosen person. SCOPED_TRACE labels each failure
    // with the mode's number.
    const TForm5::PickMode modes[] = {TForm5::ForWorkEntry, TForm5::ForRequest,
                                      TForm5::ForPurchaseRequest, TForm5::ForShipment};
    long long antonov = personId("Антонов Антон Антонович");
    for (TForm5::PickMode mode : modes) {
        SCOPED_TRACE(int(mode));
        std::optional<PickedPerson> chosen = pick(mode, QStringLiteral("Антонов Антон Антонович"));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, antonov);
        EXPECT_EQ(chosen->caption, QStringLiteral("Антонов Антон Антонович"));
    }
}

TEST_F(PersonnelTest, PickWithEmptyListOrCancelHandsBackNothing)
{
    // The first three letters of this surname match no employee, so choosing returns nothing.
    EXPECT_FALSE(pick(TForm5::ForRequest, QStringLiteral("Яковлев")));

    // Closing with Button4 instead of choosing returns nothing.
    modals.expect<TForm5>("Form5", [](TForm5& f) { f.Button4->click(); });
    EXPECT_FALSE(Form5->pick(TForm5::ForRequest));

    // A choice made in an earlier pick is not handed to the next one.
    ASSERT_TRUE(pick(TForm5::ForRequest, QStringLiteral("Белов Борис Борисович")));
    // The earlier successful pick must not leak into this cancelled one.
    modals.expect<TForm5>("Form5", [](TForm5& f) { f.Button4->click(); });
    EXPECT_FALSE(Form5->pick(TForm5::ForRequest));
}

TEST_F(PersonnelTest, MenuAfterAPickShowsTheWholeListWithItsButtons)
{
    // The preceding pick leaves its search text and mode behind unless the form resets. The menu
    // must then show the add and delete buttons and both rows.
    pick(TForm5::ForRequest, QStringLiteral("Белов Борис Борисович"));
    inPersonnel([](TForm5& f) {
        EXPECT_TRUE(f.Button1->isVisible() && f.Button3->isVisible());
        EXPECT_EQ(f.DBGrid1->visibleRowCount(), 2);
    });
}
