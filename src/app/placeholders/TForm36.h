#pragma once

#include <TDataModule6.h>
#include <db/QueryScope.h>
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

    // From the main menu.
    void browse()
    {
        db::QueryScope list(DataModule6->stock);
        DataModule6->stock->setSort(QStringLiteral("ii_caption ASC"));
        Tag = 0;
        Button1->setVisible(true);
        Button3->setVisible(true);
        ShowModal();
    }

    QPushButton* Button1;
    QPushButton* Button3;
};

inline TForm36* Form36 = nullptr;
