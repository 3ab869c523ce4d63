#pragma once

#include <QStringList>
#include <ui/Form.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The sign-in window: the first window the user sees and the application's main
// window, whose close ends the program.
class TForm23 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm23(QWidget* parent = nullptr);

    // An older build than the database's: the program ends a few seconds after the message.
    void startForcedExit();

    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label3;
    QLabel* Label4;
    QComboBox* ComboBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QTimer* Timer1;

    // Command-line parameters 1, 2, ...: the program's (app::commandLine) at creation;
    // tests set them.
    QStringList commandLine;

    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;
    void Button1Click();
    void Button2Click();
    void ComboBox1Change();
    void Timer1Timer();

    static QString serviceCode() { return QStringLiteral("6572"); }
    static QString superuserPassword() { return QStringLiteral("mubfelx"); }

private:
    QString parameter(int index) const;
};

inline TForm23* Form23 = nullptr;
