/*
 * Covers the role catalogues: a read-only list opened by N21Click, and an administration list
 * opened by N20Click whose editor creates and saves roles. datesOf packs a role's start, end and
 * active flag into one string, so the tests can check how saving moves the dates. As in the other
 * catalogue tests, dialogs and messages are always queued before the action that shows them.
 */
#include "Gestures.h"

#include <AppFixture.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <app/TForm1.h>
#include <catalogues/TForm32.h>
#include <catalogues/TForm35.h>
#include <catalogues/TForm58.h>
#include <data/TDataModule6.h>
#include <ui/DataGrid.h>
#include <ui/SearchBox.h>

class RolesTest : public AppTest {
protected:
    void inRoleAdministration(std::function<void(TForm35&)> script)
    {
        // The script runs inside the open list, and Button4 closes it afterwards.
        modals.expect<TForm35>("Form35", [script](TForm35& f) {
            script(f);
            f.Button4->click();
        });
        Form1->N20Click();
    }

    QString datesOf(const QString& systemName)
    {
        // The result is "start-is-today|end-is-today-or-null|active". For example, a role starting
        // today with no end gives "true|null|true".
        return scalar("select (d_begin = current_date) || '|' || coalesce((d_end = current_date)"
                      "::text, 'null') || '|' || b_active from adm_role.roles where s_name='"
                      + systemName + "'");
    }
};

TEST_F(RolesTest, ReadOnlyListFiltersAndItsButtonsDoNothing)
{
    modals.expect<TForm32>("Form32", [](TForm32& f) {
        // Two letters narrow the list to a single role, checked by both caption and system name.
        gestures::type(f.Edit1, QStringLiteral("Ма"));
        EXPECT_EQ(columnTexts(*f.DBGrid1, "s_caption"), QStringList{QStringLiteral("Мастер")});
        EXPECT_EQ(columnTexts(*f.DBGrid1, "s_name"), QStringList{QStringLiteral("master")});
        // No dialog or message is queued, so none of these clicks is expected to show one.
        f.Button1->click();
        f.Button2->click();
        f.Button3->click();
        f.Button4->click();
    });
    Form1->N21Click();
}

TEST_F(RolesTest, NewRoleStartsTodayAndIsShownActive)
{
    inRoleAdministration([&](TForm35& list) {
        modals.expect<TForm58>("Form58", [](TForm58& f) {
            EXPECT_TRUE(f.CheckBox1->isChecked());
            // The surrounding spaces must be trimmed before the caption reaches the grid.
            gestures::typeOver(f.Edit2, QStringLiteral(" Контролёр «ОТК» "));
            gestures::typeOver(f.Edit1, QStringLiteral("otk"));
            f.Button5->click();
        });
        list.Button1->click();
        ASSERT_TRUE(DataModule6->role->Locate("s_name", "otk"));
        int row = list.DBGridEh1->currentIndex().row();
        EXPECT_EQ(list.DBGridEh1->cellText(row, "s_caption"), QStringLiteral("Контролёр «ОТК»"));
        // The yesno column shows "+" for an active role.
        EXPECT_EQ(list.DBGridEh1->cellText(row, "yesno"), QStringLiteral("+"));
    });
    EXPECT_EQ(datesOf("otk"), "true|null|true");
    // Closing the list also closes the role dataset.
    EXPECT_FALSE(DataModule6->role->Active());
}

// Saved inactive a role ends today and keeps its start; saved active it starts anew.
TEST_F(RolesTest, SavingMovesTheRoleDates)
{
    exec("update adm_role.roles set d_begin='2020-03-01' where s_name='sklad'");
    // Each call edits the role through the list, sets only the active box and saves. It also
    // checks that the cursor stays on the same record and that yesno reflects the flag.
    auto saveSklad = [&](bool active) {
        inRoleAdministration([&](TForm35& list) {
            ASSERT_TRUE(DataModule6->role->Locate("s_name", "sklad"));
            int recNo = DataModule6->role->RecNo();
            modals.expect<TForm58>("Form58", [&](TForm58& f) {
                EXPECT_EQ(f.Edit2->text(), QStringLiteral("Кладовщик"));
                EXPECT_EQ(f.Edit1->text(), QStringLiteral("sklad"));
                f.CheckBox1->setChecked(active);
                f.Button5->click();
            });
            list.Button2->click();
            EXPECT_EQ(DataModule6->role->RecNo(), recNo);
            EXPECT_EQ(DataModule6->role->FieldByName("yesno").asString(),
                      active ? QStringLiteral("+") : QStringLiteral("-"));
        });
    };
    saveSklad(false);
    // After the inactive save, the role no longer starts today, ends today and is inactive. The
    // next check shows that the earlier start date was kept.
    EXPECT_EQ(datesOf("sklad"), "false|true|false");
    EXPECT_EQ(scalar("select d_begin::text from adm_role.roles where s_name='sklad'"),
              "2020-03-01");
    saveSklad(true);
    // Reactivating moves the start to today and clears the end.
    EXPECT_EQ(datesOf("sklad"), "true|null|true");
}

TEST_F(RolesTest, EditorRefusesMissingOrTooLongSystemName)
{
    long long before = number("select count(*) from adm_role.roles");
    inRoleAdministration([&](TForm35& list) {
        messages.expect(QStringLiteral("Все поля должны быть заполнены!"));
        messages.expect(QStringLiteral("Поле «Ситемное имя» длиннее 30 символов!"));
        modals.expect<TForm58>("Form58", [](TForm58& f) {
            gestures::typeOver(f.Edit2, QStringLiteral("Технолог"));
            // Saving with the system name empty raises the first message. The 31-character name
            // then exceeds the 30-character limit.
            f.Button5->click();
            gestures::typeOver(f.Edit1, QString(31, 'x'));
            f.Button5->click();
            EXPECT_TRUE(f.isVisible());
            // Button4 leaves the editor without saving, so the count stays the same.
            f.Button4->click();
        });
        list.Button1->click();
    });
    EXPECT_EQ(number("select count(*) from adm_role.roles"), before);
}
