#include "ShellTestSupport.h"

#include <Gestures.h>
#include <Program.h>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <StyleFile.h>
#include <TDataModule6.h>
#include <TForm1.h>
#include <TForm23.h>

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
