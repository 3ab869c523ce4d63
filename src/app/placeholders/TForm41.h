#pragma once

#include <TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/Form.h>
#include <ui/Layout.h>
#include <QPushButton>

// Stands in for the window until it is built. The members the main menu and the sign-in
// use are named and typed as the built window will have them.
class TForm41 : public ui::Form {
public:
    explicit TForm41(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form41"), parent)
    {
        setCaption(QStringLiteral("Заявки в производство (41)"));
        Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Добавить"));
        Button3 = ui::make<QPushButton>(this, "Button3", QStringLiteral("Удалить"));
        setLayout(ui::column(
            {ui::Item::stretch(), ui::row({Button1, Button3, ui::Item::stretch()})}));
    }

    // From the main menu.
    void browse()
    {
        db::QueryScope list(DataModule6->app_doc);
        DataModule6->app_doc->setSort(QStringLiteral("d_date DESC, s_person_caption ASC"));
        Tag = 0;
        Button1->setVisible(true);
        Button3->setVisible(true);
        ShowModal();
        DataModule6->stock->Close();
    }

    QPushButton* Button1;
    QPushButton* Button3;
};

inline TForm41* Form41 = nullptr;
