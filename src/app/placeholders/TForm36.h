#pragma once

#include <ui/Form.h>
#include <ui/Layout.h>
#include <QPushButton>

// Stands in for the window until it is built. The members the main menu and the sign-in
// use are named and typed as the built window will have them.
class TForm36 : public ui::Form {
public:
    explicit TForm36(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form36"), parent)
    {
        setCaption(QStringLiteral("Склад ТМЦ (36)"));
        Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Приход"));
        Button3 = ui::make<QPushButton>(this, "Button3", QStringLiteral("Расход"));
        setLayout(ui::column(
            {ui::Item::stretch(), ui::row({Button1, Button3, ui::Item::stretch()})}));
    }

    QPushButton* Button1;
    QPushButton* Button3;
};

inline TForm36* Form36 = nullptr;
