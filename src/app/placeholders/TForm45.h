#pragma once

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <TForm55.h>
#include <ui/DataGrid.h>
#include <ui/Form.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>

// Stands in for the window until it is built. The members the main menu and the sign-in
// use are named and typed as the built window will have them.
class TForm45 : public ui::Form {
public:
    explicit TForm45(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form45"), parent)
    {
        setCaption(QStringLiteral("Производство (45)"));
        RadioButton1 = ui::make<QRadioButton>(this, "RadioButton1", QStringLiteral("Смена №1"));
        RadioButton2 = ui::make<QRadioButton>(this, "RadioButton2", QStringLiteral("Смена №2"));
        RadioButton3 = ui::make<QRadioButton>(this, "RadioButton3", QStringLiteral("Смена №3"));
        RadioButton4 = ui::make<QRadioButton>(this, "RadioButton4", QStringLiteral("Переработка"));
        RadioButton1->setChecked(true);
        DateT = ui::make<QDateEdit>(this, "DateT");
        DateT->setCalendarPopup(true);
        CBox1 = ui::make<QCheckBox>(this, "CBox1", QStringLiteral("Выходной"));
        DBGrid2 = ui::make<ui::DataGrid>(this, "DBGrid2");
        Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Добавить"));
        Button3 = ui::make<QPushButton>(this, "Button3", QStringLiteral("Удалить"));
        Button7 = ui::make<QPushButton>(this, "Button7", QStringLiteral("Заявки"));
        Button8 = ui::make<QPushButton>(this, "Button8", QStringLiteral("Обновить"));
        setLayout(ui::column(
            {ui::row({RadioButton1, RadioButton2, RadioButton3, RadioButton4, DateT, CBox1,
                      ui::Item::stretch()}),
             DBGrid2, ui::row({Button1, Button3, Button7, Button8, ui::Item::stretch()})}));
        ui::on(Button7, &QPushButton::clicked, this, &TForm45::Button7Click);
    }

    // From the main menu.
    void browse() { ShowModal(); }

    // "Заявки": the requests in production, with the undoing of a line's work.
    void Button7Click() { Form55->browseFromJournal(); }

    // The signed-in user's rights: without full rights no adding or deleting; read-only
    // (the economist) leaves only looking.
    void applyRights(bool full, bool canWork)
    {
        Button1->setEnabled(full);
        Button3->setEnabled(full);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 RadioButton1, RadioButton2, RadioButton3, RadioButton4, CBox1, Button8, DBGrid2,
                 DateT})
            control->setEnabled(canWork);
    }

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QDateEdit* DateT;
    QCheckBox* CBox1;
    ui::DataGrid* DBGrid2;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button7;
    QPushButton* Button8;

    // The signed-in user (the sign-in sets them, the journal and the windows it opens read them).
    QString user_login;
    QString user_password;
    int user_id = 0;
    int person_id = 0;
    int shift_no = 1;
};

inline TForm45* Form45 = nullptr;
