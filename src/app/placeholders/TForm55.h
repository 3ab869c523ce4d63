#pragma once

#include <db/QueryScope.h>
#include <ui/Form.h>
#include <TDataModule6.h>
#include <db/Query.h>

// Stands in for the window until it is built. The members the main menu and the sign-in
// use are named and typed as the built window will have them.
class TForm55 : public ui::Form {
public:
    explicit TForm55(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form55"), parent)
    {
        setCaption(QStringLiteral("Заявки в производство (55)"));
        app_spec = new db::Query(DataModule6->ADO_DB, this);
        app_spec->setObjectName(QStringLiteral("app_spec"));
        app_spec->setSQL(QStringLiteral(
            "select * from mnf_app.v_app_spec55"));
    }

    // From the main menu.
    void browse()
    {
        db::QueryScope list(app_spec);
        ShowModal();
    }

    db::Query* app_spec;
};

inline TForm55* Form55 = nullptr;
