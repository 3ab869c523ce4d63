#include "ShellTestSupport.h"

#include <Gestures.h>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <TestDatabase.h>
#include <app/Program.h>
#include <app/StyleFile.h>
#include <app/TForm1.h>
#include <app/TForm23.h>
#include <data/TDataModule6.h>
#include <db/SqlText.h>
#include <gtest/gtest.h>

void ShellTest::SetUp()
{
    app::setStyleFolder(styleFolder.path());
    AppTest::SetUp();
    Form23->commandLine.clear();
}

void ShellTest::TearDown()
{
    AppTest::TearDown();
    app::setStyleFolder({});
}

void ShellTest::signIn(const QString& login, const QString& password,
                       const std::function<void(TForm1&)>& inMenu)
{
    gestures::typeOver(Form23->Edit1, login);
    gestures::typeOver(Form23->Edit2, password);
    pressSignIn(inMenu);
}

void ShellTest::signInWithServiceCode(const QString& login,
                                      const std::function<void(TForm1&)>& inMenu)
{
    gestures::typeOver(Form23->Edit1, login);
    pressSignIn(inMenu);
}

void ShellTest::pressSignIn(const std::function<void(TForm1&)>& inMenu)
{
    if (inMenu)
        modals.expect<TForm1>("Form1", [inMenu](TForm1& f) {
            inMenu(f);
            f.N5->trigger();
        });
    Form23->Button1->click();
}

QString ShellTest::currentUser()
{
    db::Query* control = DataModule6->Control;
    control->Close();
    control->setSQL(QStringLiteral("select current_user as u"));
    control->Open();
    QString user = control->FieldByName(QStringLiteral("u")).asString();
    control->Close();
    return user;
}

void ShellTest::expectSeparatorsInLoginAndPasswordSignIn()
{
    TemporaryLogin login(QStringLiteral("iv;an}ov{"), QStringLiteral("p;a}s\"s'w{d"));
    QString user;
    signIn(login.name(), login.password(), [&](TForm1&) { user = currentUser(); });
    EXPECT_EQ(user, login.name());
    EXPECT_TRUE(messages.shown().empty());
}

namespace {

QString identifier(const QString& name)
{
    QString doubled = name;
    doubled.replace('"', QStringLiteral("\"\""));
    return '"' + doubled + '"';
}

}  // namespace

TemporaryLogin::TemporaryLogin(const QString& name, const QString& password)
    : name_(QStringLiteral("%1_%2").arg(name).arg(QCoreApplication::applicationPid())),
      password_(password)
{
    testdb::adminExec(QStringLiteral("create role %1 login password %2 in role kirno_user")
                          .arg(identifier(name_), db::quoted(password_)));
}

TemporaryLogin::~TemporaryLogin()
{
    try {
        testdb::adminExec(QStringLiteral("drop role if exists %1").arg(identifier(name_)));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the test's login stays: " << e.what();
    }
}
