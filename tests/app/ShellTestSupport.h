#pragma once

#include <AppFixture.h>
#include <QTemporaryDir>
#include <functional>

class TForm1;

// A fresh application on a fresh database, with no command-line parameters (the test
// program's own arguments are not the client's) and the style file in a folder of the test.
class ShellTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Types the login and password into the sign-in window and presses "Вход". The menu
    // window is expected; `inMenu` runs while it is shown and the menu's "Выход" closes it.
    void signIn(const QString& login, const QString& password,
                const std::function<void(TForm1&)>& inMenu = {});
    // The same, leaving the password box with its service code.
    void signInWithServiceCode(const QString& login,
                               const std::function<void(TForm1&)>& inMenu = {});

    QString currentUser();  // the login of the data module's connection
    // A login and a password holding the connection string's separators sign in all the same.
    void expectSeparatorsInLoginAndPasswordSignIn();

    QTemporaryDir styleFolder;

private:
    void pressSignIn(const std::function<void(TForm1&)>& inMenu);
};

class DemoShellTest : public ShellTest {
protected:
    bool wantsDemo() const override { return true; }
};

// A login of the plant made for one test. Logins belong to the whole cluster, which other test
// programs share, so the name is the program's own and the login goes with the test.
class TemporaryLogin {
public:
    TemporaryLogin(const QString& name, const QString& password);
    ~TemporaryLogin();
    TemporaryLogin(const TemporaryLogin&) = delete;
    TemporaryLogin& operator=(const TemporaryLogin&) = delete;

    QString name() const { return name_; }
    QString password() const { return password_; }

private:
    QString name_;
    QString password_;
};
