#include "ShellTestSupport.h"

#include <Gestures.h>
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <app/Program.h>
#include <app/TForm1.h>
#include <app/TForm23.h>
#include <app/Windows.h>
#include <data/Session.h>
#include <data/TDataModule6.h>
#include <gtest/gtest.h>
#include <shopfloor/TForm45.h>
#include <ui/DataGrid.h>

namespace {

class SignInTest : public ShellTest {
protected:
    // The journal as the signed-in user finds it from the menu.
    void inJournal(TForm1& menu, const std::function<void(TForm45&)>& check)
    {
        modals.expect<TForm45>("Form45", [&](TForm45& journal) {
            check(journal);
            journal.Button4->click();
        });
        menu.N27->trigger();
    }
};

const QString kNoDataSourceConnection =
    QStringLiteral("Подключение к БД отсутсвует (Data Source: kirno_erp_dev)");

QList<QWidget*> journalControlsOfEconom(TForm45& journal)
{
    return {journal.RadioButton1, journal.RadioButton2, journal.RadioButton3, journal.RadioButton4,
            journal.CBox1,        journal.Button8,      journal.DBGrid2,      journal.DateT};
}

// Logins are compared exactly: another case or blanks is another login, with full rights.
TEST(RightsByLogin, NamedLoginsExactlyTheRestFull)
{
    const std::pair<const char*, app::Rights> cases[] = {
        {"zulmira", app::Rights::Clerk}, {"kestova", app::Rights::Clerk},
        {"brandik", app::Rights::Clerk}, {"econom", app::Rights::ReadOnly},
        {"sys", app::Rights::Full},      {"Sys", app::Rights::Full},
        {"Econom", app::Rights::Full},   {"zulmira ", app::Rights::Full},
        {"", app::Rights::Full},
    };
    for (const auto& [login, rights] : cases)
        EXPECT_EQ(app::rightsOf(QString::fromLatin1(login)), rights) << login;
}

TEST_F(SignInTest, ServiceCodeSignsInAsTheSuperuserWhateverTheLogin)
{
    bool menuShown = false;
    signInWithServiceCode(QStringLiteral("zulmira"), [&](TForm1& f) {
        menuShown = true;
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(Form23->isVisible());
        EXPECT_EQ(f.Caption(), QStringLiteral("KIRNO.ERP (Data Source: kirno_erp_dev)"));
        EXPECT_EQ(currentUser(), QStringLiteral("sys"));
        EXPECT_TRUE(f.N2->isEnabled());
        // The reports go with the catalogues.
        EXPECT_TRUE(f.N11->isEnabled());
        EXPECT_TRUE(f.N7->isEnabled());
    });
    EXPECT_TRUE(menuShown);
    const app::Session& session = app::session();
    EXPECT_EQ(session.login, QStringLiteral("sys"));
    EXPECT_EQ(session.userId, number("select id from adm_user.users where s_name='sys'"));
    EXPECT_EQ(session.personId, number("select id_person from adm_user.users where s_name='sys'"));
    EXPECT_NE(session.personId, 0);
    EXPECT_EQ(session.rights, app::Rights::Full);
    // The menu window closed: the sign-in window closes and the program ends.
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(Form23->isVisible());
    EXPECT_TRUE(app::programEnded());
}

TEST_F(SignInTest, TypedLoginAndPasswordConnectAsThatLogin)
{
    signIn(QStringLiteral("  kestova "), QStringLiteral(" kestova1 "), [&](TForm1& f) {
        EXPECT_EQ(currentUser(), QStringLiteral("kestova"));
        EXPECT_EQ(f.Caption(), QStringLiteral("KIRNO.ERP (Data Source: kirno_erp_dev)"));
    });
    const app::Session& session = app::session();
    EXPECT_EQ(session.login, QStringLiteral("kestova"));
    EXPECT_EQ(session.userId, number("select id from adm_user.users where s_name='kestova'"));
    EXPECT_EQ(session.personId,
              number("select id_person from adm_user.users where s_name='kestova'"));
    EXPECT_EQ(session.rights, app::Rights::Clerk);
    EXPECT_TRUE(app::programEnded());
}

TEST_F(SignInTest, SysWithBlanksAndItsPassword)
{
    signIn(QStringLiteral(" sys "), QStringLiteral("mubfelx"), [&](TForm1& f) {
        EXPECT_EQ(currentUser(), QStringLiteral("sys"));
        EXPECT_TRUE(f.N2->isEnabled());
    });
    EXPECT_EQ(app::session().login, QStringLiteral("sys"));
}

TEST_F(SignInTest, WrongPasswordInDataSourceMode)
{
    messages.expect(kNoDataSourceConnection, ui::mrOk, QStringLiteral("Ошибка"));
    signIn(QStringLiteral("zulmira"), QStringLiteral("not-the-password"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Error);
    EXPECT_EQ(messages.shown()[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(Form1->Caption(), QStringLiteral("KIRNO.ERP (Data Source: kirno_erp_dev)"));
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(app::programEnded());
    EXPECT_FALSE(DataModule6->ADO_DB->Connected());
}

// A connection the command line names and the sign-in cannot make: the message and the menu
// window's caption name it, and the program ends.
TEST_F(SignInTest, ACommandLineConnectionThatFailsIsNamed)
{
    struct Case {
        const char* name;
        QStringList commandLine;
        const char* shownBeforeSignIn;  // the sign-in window's line of it; nullptr: not opened
        const char* password;           // nullptr: the service code
        const char* connection;         // as the message and the caption name it
    } const cases[] = {
        // The server-and-database mode always uses port 5432, which the test cluster is not
        // on: the attempt fails like a wrong password, with the server form of the message.
        {"server and database",
         {QStringLiteral("127.0.0.1"), QStringLiteral("kirno_nowhere")},
         "Сервер: 127.0.0.1, БД: kirno_nowhere",
         "not-the-password",
         "сервер: 127.0.0.1, БД: kirno_nowhere"},
        {"one parameter is the data source",
         {QStringLiteral("kirno_no_such_source")},
         nullptr,
         nullptr,
         "Data Source: kirno_no_such_source"},
        {"two parameters, one empty, are an empty data source",
         {QStringLiteral("127.0.0.1"), QString()},
         "",
         nullptr,
         "Data Source: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        destroyApplicationWindows();
        createApplicationWindows();
        Form23->commandLine = c.commandLine;
        if (c.shownBeforeSignIn) {
            Form23->hide();
            Form23->show();  // activation shows the command line's server and database
            EXPECT_EQ(Form23->Label3->text(), QString::fromUtf8(c.shownBeforeSignIn));
        }
        const QString connection = QString::fromUtf8(c.connection);
        messages.expect("Подключение к БД отсутсвует (" + connection + ")", ui::mrOk,
                        QStringLiteral("Ошибка"));
        if (c.password)
            signIn(QStringLiteral("zulmira"), QString::fromUtf8(c.password));
        else
            signInWithServiceCode(QString());
        EXPECT_TRUE(messages.allAnswered());
        EXPECT_EQ(Form1->Caption(), "KIRNO.ERP (" + connection + ")");
        EXPECT_FALSE(Form1->isVisible());
        EXPECT_TRUE(app::programEnded());
    }
}

TEST_F(SignInTest, ClerkHasNoCataloguesAndNoJournalEditing)
{
    signIn(QStringLiteral("zulmira"), QStringLiteral("zulmira1"), [&](TForm1& f) {
        EXPECT_FALSE(f.N2->isEnabled());
        EXPECT_FALSE(f.N11->isEnabled());
        EXPECT_FALSE(f.N7->isEnabled());
        for (QAction* a : {f.N29, f.N30, f.N31, f.N13, f.N15, f.N14, f.N33, f.N18, f.N25, f.N26,
                           f.N27, f.N16, f.N17, f.N32, f.N12, f.N28, f.N5})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        inJournal(f, [](TForm45& journal) {
            EXPECT_FALSE(journal.Button1->isEnabled());
            EXPECT_FALSE(journal.Button3->isEnabled());
            for (QWidget* control : journalControlsOfEconom(journal))
                EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        });
    });
}

TEST_F(SignInTest, EveryClerkLoginIsAClerk)
{
    for (const char* login : {"kestova", "brandik"}) {
        destroyApplicationWindows();
        createApplicationWindows();
        EXPECT_EQ(app::session().login, QString()) << "a fresh application has nobody signed in";
        Form23->commandLine.clear();
        signIn(QString::fromLatin1(login), QString::fromLatin1(login) + "1", [&](TForm1& f) {
            EXPECT_FALSE(f.N2->isEnabled()) << login;
            inJournal(
                f, [&](TForm45& journal) { EXPECT_FALSE(journal.Button1->isEnabled()) << login; });
        });
    }
}

TEST_F(SignInTest, EconomHasNoCataloguesAndAReadOnlyJournal)
{
    int menuShown = 0;
    signIn(QStringLiteral("econom"), QStringLiteral("econom1"), [&](TForm1& f) {
        ++menuShown;
        EXPECT_FALSE(f.N2->isEnabled());
        EXPECT_TRUE(f.N12->isEnabled());
        EXPECT_TRUE(f.N18->isEnabled());
        inJournal(f, [](TForm45& journal) {
            EXPECT_FALSE(journal.Button1->isEnabled());
            EXPECT_FALSE(journal.Button3->isEnabled());
            for (QWidget* control : journalControlsOfEconom(journal))
                EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        });
    });
    EXPECT_EQ(menuShown, 1);
    EXPECT_TRUE(app::programEnded());
}

TEST_F(SignInTest, SysHasTheWholeMenu)
{
    signIn(QStringLiteral("sys"), QStringLiteral("mubfelx"), [&](TForm1& f) {
        for (QAction* a : f.findChildren<QAction*>()) {
            if (a->objectName().startsWith('N')) {
                EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
                EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
            }
        }
        inJournal(f, [](TForm45& journal) {
            EXPECT_TRUE(journal.Button1->isEnabled());
            EXPECT_TRUE(journal.Button3->isEnabled());
            for (QWidget* control : journalControlsOfEconom(journal))
                EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        });
    });
}

TEST_F(SignInTest, LoginWithoutAUserRowGetsZeroIdsAndTheFullMenu)
{
    exec("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kirno_norow') "
         "THEN CREATE ROLE kirno_norow LOGIN PASSWORD 'norow1' IN ROLE kirno_user; "
         "END IF; END $$");
    signIn(QStringLiteral("kirno_norow"), QStringLiteral("norow1"), [&](TForm1& f) {
        EXPECT_EQ(currentUser(), QStringLiteral("kirno_norow"));
        EXPECT_TRUE(f.N2->isEnabled());
    });
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(app::session().login, QStringLiteral("kirno_norow"));
    EXPECT_EQ(app::session().userId, 0);
    EXPECT_EQ(app::session().personId, 0);
}

TEST_F(SignInTest, EnterPressesVhod)
{
    gestures::typeOver(Form23->Edit1, QStringLiteral("sys"));
    modals.expect<TForm1>("Form1", [](TForm1& f) { f.N5->trigger(); });
    QTest::keyClick(Form23->Edit2, Qt::Key_Return);
    EXPECT_TRUE(modals.allShown());
    EXPECT_TRUE(app::programEnded());
}

TEST_F(SignInTest, EscInTheMenuWindowClosesItAndEndsTheProgram)
{
    modals.expect<TForm1>("Form1", [](TForm1& f) {
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    Form23->Button1->click();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(Form23->isVisible());
    EXPECT_TRUE(app::programEnded());
}

TEST_F(SignInTest, CloseBoxOfTheMenuWindowEndsTheProgram)
{
    modals.expect<TForm1>("Form1", [](TForm1& f) { f.close(); });
    Form23->Button1->click();
    EXPECT_TRUE(app::programEnded());
}

TEST_F(SignInTest, LookupFailureShowsTheErrorAndTheWindowStaysOpen)
{
    DataModule6->ADO_DB->Close();  // the start-up connection is lost
    messages.expect(QString(), ui::mrOk, QStringLiteral("Ошибка"));
    Form23->Button1->click();
    EXPECT_TRUE(Form23->isVisible());
    EXPECT_FALSE(app::programEnded());
    EXPECT_EQ(app::session().login, QString()) << "nobody is signed in";
}

// The connection string's separators in a login or a password: the user signs in all the same.
TEST_F(SignInTest, LoginsAndPasswordsWithSeparatorsSignIn)
{
    expectSeparatorsInLoginAndPasswordSignIn();
}

}  // namespace
