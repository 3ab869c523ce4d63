/*
 * Runs the sign-in window: it takes a login and password, offers a style list and, on Вход,
 * reconnects the shared data module as that user and opens the main menu. The constructor copies
 * the command line and fills the style list. FormActivate checks the build stamp, shows the build
 * in the caption and the server and database from parameters 1 and 2, and selects the active
 * style. Closing the window ends the program, so a successful sign-in also ends in Close once the
 * menu returns. startForcedExit arms a timer whose tick ends the program.
 */
#include "TForm23.h"

#include <app/BuildStamp.h>
#include <app/ConnectionChoice.h>
#include <app/Program.h>
#include <app/StyleFile.h>
#include <app/TForm1.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <data/Session.h>
#include <data/TDataModule6.h>
#include <db/Connection.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/Styles.h>

using app::chooseConnection;
using app::ConnectionChoice;

TForm23::TForm23(QWidget* parent) : ui::Form(QStringLiteral("Form23"), parent)
{
    setCaption(QStringLiteral("Авторизация"));

    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    Label1 = ui::label(this, "Label1", QStringLiteral("Логин"), Edit1);
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    Edit2->setEchoMode(QLineEdit::Password);
    // The password box starts out holding the service code, which Button1Click turns into the
    // superuser sign-in unless the user changes it.
    Edit2->setText(serviceCode());
    Label2 = ui::label(this, "Label2", QStringLiteral("Пароль"), Edit2);
    Label3 = ui::make<QLabel>(this, "Label3");
    ComboBox1 = ui::make<QComboBox>(this, "ComboBox1");
    ComboBox1->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
    Label4 = ui::label(this, "Label4", QStringLiteral("Стиль"), ComboBox1);
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1", QStringLiteral("Вход")).cancel(Button2, "Button2");
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 5500 ms: after startForcedExit, Timer1Timer ends the program about five and a half seconds
    // later.
    Timer1->setInterval(5500);

    QGridLayout* grid = ui::fieldRows({{Label1, Edit1}, {Label2, Edit2}, {Label4, ComboBox1}});
    grid->setColumnStretch(1, 1);
    setLayout(ui::column({grid, Label3, ui::Item::stretch(), buttons.layout()}));
    setClientSize(338, 165);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button1);
    setTabOrder(Button1, Button2);

    ui::on(Button1, &QPushButton::clicked, this, &TForm23::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm23::Button2Click);
    // Only the user's choice, not the selection that activation makes.
    ui::on(ComboBox1, &QComboBox::activated, this, &TForm23::ComboBox1Change);
    ui::on(Timer1, &QTimer::timeout, this, &TForm23::Timer1Timer);

    // This is a copy, read later by FormActivate and Button1Click, so a test may replace
    // commandLine after construction.
    commandLine = app::commandLine();
    FormCreate();
}

void TForm23::FormCreate()
{
    // The stored entry, the default style and every style the program can apply; sorted.
    QStringList names{QStringLiteral("Onyx Blue"), ui::defaultStyleName()};
    // The case-insensitive check keeps out a name that differs only in case from an earlier one.
    // If the default were "Windows", an available "windows" would not be added; removeDuplicates
    // drops exact repeats of the first two entries.
    for (const QString& name : ui::availableStyleNames())
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    ComboBox1->clear();
    ComboBox1->addItems(names);
    // With -1, nothing is selected until FormActivate picks the active style.
    ComboBox1->setCurrentIndex(-1);
}

QString TForm23::parameter(int index) const
{
    // One-based: with two parameters, parameter(1) and parameter(2) are filled, while parameter(0)
    // and parameter(3) give an empty string.
    return index >= 1 && index <= commandLine.size() ? commandLine.at(index - 1) : QString();
}

void TForm23::FormActivate()
{
    // 1. The build-stamp check; it may end the program.
    app::checkBuildStamp();
    // 2.
    setCaption(QStringLiteral("Авторизация (build: %1.%2)")
                   .arg(app::session().buildDate)
                   .arg(app::session().buildTime));
    // 3.
    if (!parameter(1).isEmpty() && !parameter(2).isEmpty())
        Label3->setText(QStringLiteral("Сервер: ") + parameter(1) + QStringLiteral(", БД: ")
                        + parameter(2));
    // 4.
    ComboBox1->setCurrentIndex(ComboBox1->findText(ui::activeStyleName(), Qt::MatchExactly));
}

void TForm23::FormClose()
{
    // The application's main window: closing it ends the program.
    app::endProgram();
}

void TForm23::Button1Click()
{
    // The service code signs in as the superuser, whatever the login.
    QString login = Edit1->text().trimmed();
    QString password = Edit2->text().trimmed();
    // The comparison is made after trimming, so spaces around the service code still match.
    if (password == serviceCode()) {
        login = QStringLiteral("sys");
        password = superuserPassword();
    }

    // Their row in the user table is read on the start-up connection.
    app::startSession(login);

    ConnectionChoice choice = chooseConnection(commandLine);
    // Reconnect as the user.
    Form1->showConnection(choice.menuCaption());
    try {
        // Any std::exception from Close, setConnectionString or Open shows the choice's failure
        // message and ends the program, so the menu never opens.
        DataModule6->ADO_DB->Close();
        DataModule6->ADO_DB->setConnectionString(choice.connectionString(login, password));
        DataModule6->ADO_DB->Open();
    } catch (const std::exception&) {
        ui::showError(choice.failureMessage());
        app::endProgram();
        return;
    }

    // The menu window; when it closes the program ends.
    hide();
    Form1->openMenu();
    Close();
}

void TForm23::Button2Click()
{
    Close();
}

void TForm23::ComboBox1Change()
{
    // The same text is applied and saved; saveStyleLines throws std::runtime_error when the file
    // cannot be written.
    ui::applyStyle(ComboBox1->currentText());
    app::saveStyleLines({ComboBox1->currentText()});
}

void TForm23::startForcedExit()
{
    Timer1->start();
}

void TForm23::Timer1Timer()
{
    app::endProgram();
}
