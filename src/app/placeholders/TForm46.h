#pragma once

#include <db/QueryScope.h>
#include <ui/Form.h>
#include <TDataModule6.h>
#include <db/Query.h>

// Stands in for the window until it is built. The members the main menu and the sign-in
// use are named and typed as the built window will have them.
class TForm46 : public ui::Form {
public:
    explicit TForm46(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form46"), parent)
    {
        setCaption(QStringLiteral("Текущее производство (46)"));
        app_spec = new db::Query(DataModule6->ADO_DB, this);
        app_spec->setObjectName(QStringLiteral("app_spec"));
        app_spec->setSQL(QStringLiteral(
            "select sum(sum_all )as sum_all, state, sum(cnt_done) as cnt_done, sum(done) as done, "
            "id_ii, ii_s_caption, msm_s_caption, gds_s_caption, ral_s_caption, sum(gds_need) as "
            "gds_need, stk_gds, vas.id_ral from mnf_app.v_app_spec vas where cnt_done >0 and "
            "state=0 group by state, id_ii, ii_s_caption, msm_s_caption, gds_s_caption, "
            "ral_s_caption, stk_gds, vas.id_ral order by ii_s_caption"));
    }

    // From the main menu.
    void browse()
    {
        db::QueryScope list(app_spec);
        ShowModal();
    }

    db::Query* app_spec;
};

inline TForm46* Form46 = nullptr;
