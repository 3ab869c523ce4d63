#pragma once

#include <ui/Form.h>
#include <ui/Layout.h>
#include <QPushButton>
#include <QCheckBox>

// Stands in for the window until it is built. The members the main menu and the sign-in
// use are named and typed as the window's Part names them.
class TForm34 : public ui::Form {
public:
    explicit TForm34(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form34"), parent)
    {
        setCaption(QStringLiteral("Контрагенты (34)"));
        Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Добавить"));
        Button3 = ui::make<QPushButton>(this, "Button3", QStringLiteral("Удалить"));
        CheckBox1 = ui::make<QCheckBox>(this, "CheckBox1", QStringLiteral("Заявки"));
        setLayout(ui::column(
            {ui::Item::stretch(), ui::row({Button1, Button3, CheckBox1, ui::Item::stretch()})}));
    }

    QPushButton* Button1;
    QPushButton* Button3;
    QCheckBox* CheckBox1;
};

inline TForm34* Form34 = nullptr;
