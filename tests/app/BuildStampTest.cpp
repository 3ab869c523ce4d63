/*
 * Tests the build stamp: parsing the compiler's date and time texts into a yyyymmdd number and
 * seconds of the day, and the check against the ver table. A newer build raises the stored stamp.
 * An older one shows an error and arms the sign-in window's closing timer. The check also takes
 * the decimal separator from ver. The fixture writes and reads ver directly. Later tests reach the
 * check through the sign-in window's activation, the main window's 30-second timer and transaction
 * or connection guards.
 */
#include "ShellTestSupport.h"

#include <QDate>
#include <QLocale>
#include <QTimer>
#include <app/BuildStamp.h>
#include <app/Program.h>
#include <app/TForm1.h>
#include <app/TForm23.h>
#include <data/Session.h>
#include <data/TDataModule6.h>
#include <db/Connection.h>
#include <gtest/gtest.h>
#include <string>
#include <ui/Handlers.h>

namespace {

// The error text every too-old case expects, matched exactly.
const QString kTooOld =
    QStringLiteral("Версия программы не соответсвует БД! Запустите программу через 5 мин.");

// The compiler's date and time texts and the date number and seconds of the day expected from
// them.
struct ParseCase {
    const char* date;
    const char* time;
    int buildDate;
    int buildTime;
};

class BuildStampParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BuildStampParse, GivesDateAndSeconds)
{
    const ParseCase& c = GetParam();
    // Seconds are hours*3600 + minutes*60 + seconds: "09:00:10" gives 32400 + 0 + 10 = 32410.
    app::BuildStamp stamp = app::parseBuildStamp(c.date, c.time);
    EXPECT_EQ(stamp.date, c.buildDate) << c.date;
    EXPECT_EQ(stamp.time, c.buildTime) << c.time;
}

// One case per month abbreviation, with times from the day's first second to its last (23:59:59 is
// 86399). The first case also shows that the padding space in "Feb  3" is accepted.
INSTANTIATE_TEST_SUITE_P(ExampleAndEveryMonth, BuildStampParse,
                         ::testing::Values(
                             // 3 February 2024, 09:00:10
                             ParseCase{"Feb  3 2024", "09:00:10", 20240203, 32410},
                             // every month's abbreviation
                             ParseCase{"Jan 15 2023", "00:00:00", 20230115, 0},
                             ParseCase{"Feb 28 2023", "00:00:01", 20230228, 1},
                             ParseCase{"Mar  1 2023", "00:01:00", 20230301, 60},
                             ParseCase{"Apr 30 2023", "01:00:00", 20230430, 3600},
                             ParseCase{"May  9 2023", "10:00:00", 20230509, 36000},
                             ParseCase{"Jun 12 2023", "12:34:56", 20230612, 45296},
                             ParseCase{"Jul  4 2023", "13:07:09", 20230704, 47229},
                             ParseCase{"Aug 31 2023", "18:30:00", 20230831, 66600},
                             ParseCase{"Sep 10 2023", "20:00:20", 20230910, 72020},
                             ParseCase{"Oct 21 2023", "21:45:30", 20231021, 78330},
                             ParseCase{"Nov  7 2023", "22:59:59", 20231107, 82799},
                             ParseCase{"Dec 31 2023", "23:59:59", 20231231, 86399},
                             // the compiler's texts when it knows no date: January 1st, 1900
                             ParseCase{"??? ?? ????", "00:00:00", 19000101, 0}));

TEST(BuildStampProgram, IsThisBuildsCompileDate)
{
    app::BuildStamp stamp = app::parseBuildStamp(app::programDateText(), app::programTimeText());
    // An expected date is derived independently of parseBuildStamp: simplified collapses the
    // double space before a one-digit day, and the C locale reads the English month abbreviation.
    QDate date = QLocale::c().toDate(
        QString::fromLatin1(app::programDateText().data(), app::programDateText().size())
            .simplified(),
        QStringLiteral("MMM d yyyy"));
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(stamp.date, date.toString(QStringLiteral("yyyyMMdd")).toInt());
    EXPECT_GE(stamp.time, 0);
    // A time of day stays in [0, 86400).
    EXPECT_LT(stamp.time, 86400);
}

class BuildStampCheck : public ShellTest {
protected:
    // The update has no where clause, so it sets every row. The tests rely on ver holding one row.
    void storeStamp(int d, int t)
    {
        exec(QStringLiteral("update ver set d=%1, t=%2").arg(d).arg(t));
    }
    long long storedDate() { return number("select d from ver"); }
    long long storedTime() { return number("select t from ver"); }
    // xmin changes with any update, so an unchanged value shows the check wrote nothing.
    QString rowVersion() { return scalar("select xmin::text from ver"); }
};

TEST_F(BuildStampCheck, NewerProgramWritesItsStamp)
{
    // Same date, stored 32000 below the program's 32410: the program is newer, and the stamp is
    // raised without any message.
    storeStamp(20240203, 32000);
    app::checkBuildStamp("Feb  3 2024", "09:00:10");
    EXPECT_EQ(storedDate(), 20240203);
    EXPECT_EQ(storedTime(), 32410);
    EXPECT_EQ(app::session().buildDate, 20240203);
    EXPECT_EQ(app::session().buildTime, 32410);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(app::programEnded());
    EXPECT_FALSE(Form23->Timer1->isActive());
}

TEST_F(BuildStampCheck, NewerDateWinsOverAnEarlierTime)
{
    // The date is compared first, so 20240203 beats 20240202 even though 1 is below 86399.
    storeStamp(20240202, 86399);
    app::checkBuildStamp("Feb  3 2024", "00:00:01");
    EXPECT_EQ(storedDate(), 20240203);
    EXPECT_EQ(storedTime(), 1);
    EXPECT_FALSE(app::programEnded());
}

TEST_F(BuildStampCheck, OlderDateLeavesEvenAtTheLastSecondOfTheDay)
{
    // A stored 20240204 beats any time on 20240203, so even 23:59:59 leaves. The stored stamp is
    // kept, and the sign-in timer is armed at 5500 ms to end the program.
    storeStamp(20240204, 0);
    messages.expect(kTooOld, ui::mrOk, QStringLiteral("Ошибка"));
    app::checkBuildStamp("Feb  3 2024", "23:59:59");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Error);
    EXPECT_EQ(messages.shown()[0].buttons, ui::Buttons::Ok);
    EXPECT_TRUE(Form23->Timer1->isActive());
    EXPECT_EQ(Form23->Timer1->interval(), 5500);
    EXPECT_TRUE(app::programEnded());
    EXPECT_EQ(storedDate(), 20240204);
    EXPECT_EQ(storedTime(), 0);
}

TEST_F(BuildStampCheck, OlderTimeOnTheSameDayLeaves)
{
    // The stored stamp is one second newer (32411 against 32410), which is enough to leave.
    storeStamp(20240203, 32411);
    messages.expect(kTooOld, ui::mrOk, QStringLiteral("Ошибка"));
    app::checkBuildStamp("Feb  3 2024", "09:00:10");
    EXPECT_TRUE(app::programEnded());
    EXPECT_EQ(storedTime(), 32411);
}

TEST_F(BuildStampCheck, EqualStampChangesNothing)
{
    // An equal stamp counts as neither newer nor older.
    storeStamp(20240203, 32410);
    QString before = rowVersion();
    app::checkBuildStamp("Feb  3 2024", "09:00:10");
    EXPECT_EQ(rowVersion(), before);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(app::programEnded());
    EXPECT_FALSE(Form23->Timer1->isActive());
}

TEST_F(BuildStampCheck, SeparatorComesFromVer)
{
    storeStamp(20240203, 32410);
    exec("update ver set delim=','");
    app::checkBuildStamp("Feb  3 2024", "09:00:10");
    EXPECT_EQ(DataModule6->decimal_separator, QStringLiteral(","));
    EXPECT_EQ(DataModule6->SqlNumber(QStringLiteral("12.5")), QStringLiteral("12,5"));

    exec("update ver set delim='.'");
    app::checkBuildStamp("Feb  3 2024", "09:00:10");
    EXPECT_EQ(DataModule6->decimal_separator, QStringLiteral("."));
    EXPECT_EQ(DataModule6->SqlNumber(QStringLiteral("12,5")), QStringLiteral("12.5"));
}

TEST_F(BuildStampCheck, EmptyVerGetsTheProgramsStampAndAPoint)
{
    // With ver emptied, the check inserts exactly one row with this build's stamp and "." as the
    // separator.
    exec("delete from ver");
    app::checkBuildStamp("Feb  3 2024", "09:00:10");
    EXPECT_EQ(number("select count(*) from ver"), 1);
    EXPECT_EQ(storedDate(), 20240203);
    EXPECT_EQ(storedTime(), 32410);
    EXPECT_EQ(scalar("select delim from ver"), QStringLiteral("."));
    EXPECT_EQ(DataModule6->decimal_separator, QStringLiteral("."));
    EXPECT_FALSE(app::programEnded());
}

TEST_F(BuildStampCheck, SignInWindowActivationRanTheCheck)
{
    // The fresh application showed the sign-in window, whose activation wrote this build.
    app::BuildStamp stamp = app::parseBuildStamp(app::programDateText(), app::programTimeText());
    EXPECT_EQ(app::session().buildDate, stamp.date);
    EXPECT_EQ(app::session().buildTime, stamp.time);
    EXPECT_EQ(storedDate(), stamp.date);
    EXPECT_EQ(storedTime(), stamp.time);
    EXPECT_EQ(Form23->Caption(),
              QStringLiteral("Авторизация (build: %1.%2)").arg(stamp.date).arg(stamp.time));
}

TEST_F(BuildStampCheck, MainWindowTimerRunsTheCheckEveryThirtySeconds)
{
    EXPECT_TRUE(Form1->Timer1->isActive());
    EXPECT_EQ(Form1->Timer1->interval(), 30000);

    // 99991231 is later than any real build date, so the tick must find the program too old.
    storeStamp(99991231, 0);  // a newer build has run against the database
    messages.expect(kTooOld, ui::mrOk, QStringLiteral("Ошибка"));
    Form1->Timer1Timer();
    EXPECT_TRUE(app::programEnded());
    EXPECT_TRUE(Form23->Timer1->isActive());
}

// Signed in with a clerk's login, whose rights on ver are the stamp's columns only, the
// tick still raises the stamp.
TEST_F(BuildStampCheck, APlantLoginsTickRaisesTheStamp)
{
    // stamp.date - 1 is always a smaller number, even on the 1st of a month (20240201 gives
    // 20240200), so the tick sees this build as newer.
    const app::BuildStamp stamp =
        app::parseBuildStamp(app::programDateText(), app::programTimeText());
    signIn(QStringLiteral("zulmira"), QStringLiteral("zulmira1"), [&](TForm1& menu) {
        storeStamp(stamp.date - 1, 0);
        menu.Timer1Timer();
        EXPECT_EQ(currentUser(), QStringLiteral("zulmira"));
    });
    EXPECT_EQ(storedDate(), stamp.date);
    EXPECT_EQ(storedTime(), stamp.time);
    EXPECT_TRUE(messages.shown().empty());
}

// A tick that would join an action's transaction, or that comes after a failed sign-in
// closed the connection (whose message is up), does nothing and shows nothing.
TEST_F(BuildStampCheck, TickInsideATransactionOrWithoutAConnectionDoesNothing)
{
    // This stored stamp would make a running check end the program, so a missing message proves
    // the tick was skipped.
    storeStamp(99991231, 0);  // a check that ran would say the program is too old
    {
        // An open transaction on the program's connection makes the tick do nothing.
        db::Transaction tx(*DataModule6->ADO_DB);
        Form1->Timer1Timer();
    }
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(app::programEnded());

    messages.expect(QStringLiteral("Подключение к БД отсутсвует (Data Source: kirno_erp_dev)"));
    // A wrong password fails the sign-in; its connection message is the one message expected, and
    // the later tick adds none.
    signIn(QStringLiteral("zulmira"), QStringLiteral("not-the-password"));
    Form1->Timer1Timer();
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_FALSE(Form23->Timer1->isActive());
}

TEST_F(BuildStampCheck, SignInTimerEndsTheProgram)
{
    // The sign-in timer is idle until a too-old check arms it; ticking it directly ends the
    // program and hides the sign-in window.
    EXPECT_FALSE(Form23->Timer1->isActive());
    EXPECT_EQ(Form23->Timer1->interval(), 5500);
    Form23->Timer1Timer();
    EXPECT_TRUE(app::programEnded());
    EXPECT_FALSE(Form23->isVisible());
}

TEST_F(BuildStampCheck, DatabaseErrorIsShownAndTheTimerGoesOn)
{
    // Renaming ver makes the check's query fail; the error box text, read from lastText, names the
    // table.
    exec("alter table ver rename to ver_gone");
    messages.expect(QString(), ui::mrOk, QStringLiteral("Ошибка"));
    // a tick runs the handler as every handler runs: an error goes to the error box
    ui::guarded([] { Form1->Timer1Timer(); });
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("ver")))
        << messages.lastText().toStdString();
    // The main timer keeps running after the error, so a later tick retries; ver is renamed back
    // at the end.
    EXPECT_TRUE(Form1->Timer1->isActive());
    EXPECT_FALSE(app::programEnded());
    exec("alter table ver_gone rename to ver");
}

}  // namespace
