#include "ShellTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <TestDatabase.h>
#include <app/Program.h>
#include <app/StyleFile.h>
#include <app/TForm1.h>
#include <app/TForm23.h>
#include <app/Windows.h>
#include <data/TDataModule6.h>
#include <gtest/gtest.h>
#include <warehouses/TForm74.h>

namespace {

using StartupTest = ShellTest;

TEST_F(StartupTest, SignInWindowIsUpAndTheMenuWindowHidden)
{
    EXPECT_TRUE(Form23->isVisible());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(DataModule6->ADO_DB->Connected());
    EXPECT_EQ(currentUser(), QStringLiteral("sys"));
    EXPECT_EQ(Form1->Caption(), QStringLiteral("KIRNO.ERP"));
    EXPECT_NE(Form74, nullptr);  // the last window of the start-up order
    EXPECT_FALSE(app::programEnded());

    EXPECT_EQ(Form23->Label1->text(), QStringLiteral("Логин"));
    EXPECT_EQ(Form23->Label2->text(), QStringLiteral("Пароль"));
    EXPECT_EQ(Form23->Label4->text(), QStringLiteral("Стиль"));
    EXPECT_EQ(Form23->Edit1->text(), QString());
    EXPECT_EQ(Form23->Edit2->text(), QStringLiteral("6572"));
    EXPECT_EQ(Form23->Edit2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Form23->Label3->text(), QString());
    EXPECT_EQ(Form23->Button1->text(), QStringLiteral("Вход"));
    EXPECT_TRUE(Form23->Button1->isDefault());
    EXPECT_EQ(Form23->Button2->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(Form23->size(), QSize(338, 165));
}

TEST_F(StartupTest, CancelClosesTheSignInAndEndsTheProgram)
{
    Form23->Button2->click();
    EXPECT_FALSE(Form23->isVisible());
    EXPECT_TRUE(app::programEnded());
}

TEST_F(StartupTest, EscInTheSignInEndsTheProgram)
{
    QTest::keyClick(Form23, Qt::Key_Escape);
    EXPECT_FALSE(Form23->isVisible());
    EXPECT_TRUE(app::programEnded());
}

// The program when the stored connection cannot be opened: the driver's message, an
// orderly stop with a non-zero code, no window left. The main window's timer does not run
// while the message is up, and a tick then, without a data module, does nothing.
class TickingMessages : public ScriptedMessages {
public:
    int ask(const ui::MessageRequest& request) override
    {
        if (Form1 && !ticked) {
            ticked = true;
            timerRan = Form1->Timer1->isActive();
            Form1->Timer1Timer();
        }
        return ScriptedMessages::ask(request);
    }
    bool ticked = false;
    bool timerRan = false;
};

TEST(StartupFailure, StoredConnectionThatCannotOpenStopsInOrder)
{
    QTemporaryDir folder;
    app::setStyleFolder(folder.path());
    TickingMessages messages;
    ui::MessageRunner* previous = ui::setMessageRunner(&messages);
    testdb::dropProcessDatabase();  // the data source kirno_erp_dev points at nothing

    messages.expect(QString(), ui::mrOk, QStringLiteral("Ошибка"));
    int code = app::runProgram();

    EXPECT_NE(code, 0);
    EXPECT_TRUE(messages.allAnswered());
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.lastText().contains(testdb::processDatabase()))
        << messages.lastText().toStdString();
    EXPECT_TRUE(messages.ticked);
    EXPECT_FALSE(messages.timerRan);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Form23, nullptr);
    EXPECT_EQ(DataModule6, nullptr);
    ui::setMessageRunner(previous);
    app::setStyleFolder({});
}

// An older build started against a database that a newer one has used: the sign-in
// window's first activation shows the message and the program leaves before its loop runs.
class StartupOlderBuild : public DbTest {};

TEST_F(StartupOlderBuild, LeavesBeforeTheMessageLoop)
{
    exec("update ver set d=99991231, t=0");
    QTemporaryDir folder;
    app::setStyleFolder(folder.path());
    ScriptedMessages messages;
    ScriptedModals modals;
    ui::MessageRunner* previousMessages = ui::setMessageRunner(&messages);
    ui::ModalRunner* previousModals = ui::setModalRunner(&modals);

    messages.expect(
        QStringLiteral("Версия программы не соответсвует БД! Запустите программу через 5 мин."));
    int code = app::runProgram();  // would hang in the message loop if it did not leave

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(app::programEnded());
    EXPECT_TRUE(messages.allAnswered());
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(number("select d from ver"), 99991231);
    ui::setMessageRunner(previousMessages);
    ui::setModalRunner(previousModals);
    app::setStyleFolder({});
}

}  // namespace
