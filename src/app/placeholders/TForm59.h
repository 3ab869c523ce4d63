#pragma once

#include <db/QueryScope.h>
#include <ui/Form.h>
#include <TDataModule6.h>
#include <db/Query.h>

// Stands in for the window until it is built. The members the main menu and the sign-in
// use are named and typed as the built window will have them.
class TForm59 : public ui::Form {
public:
    explicit TForm59(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form59"), parent)
    {
        setCaption(QStringLiteral("Потребность ТМЦ (59)"));
        gds_needed = new db::Query(DataModule6->ADO_DB, this);
        gds_needed->setObjectName(QStringLiteral("gds_needed"));
        gds_needed->setSQL(QStringLiteral(
            "select sum(as2.cnt*ii.massa) as all_gds_need, sum(as2.cnt*ii.massa)- (case (select "
            "sum(s.count) as sum_cnt from stk_stocks.stock s where s.id_ii = as2.id_gds) isnull "
            "when true then 0 else (select sum(s.count) as sum_cnt from stk_stocks.stock s where "
            "s.id_ii = as2.id_gds) end) as gds_need, ii2.marka, as2.id_gds, case (select "
            "sum(s.count) as sum_cnt from stk_stocks.stock s where s.id_ii = as2.id_gds) isnull "
            "when true then 0 else (select sum(s.count) as sum_cnt from stk_stocks.stock s where "
            "s.id_ii = as2.id_gds) end as gds_stk from mnf_app.app_spec as2, "
            "cmn_inventory_items.inventory_items ii, cmn_inventory_items.inventory_items ii2 "
            "where ii.id=as2.id_ii and ii2.id=as2.id_gds and ii2.id_type = 0 and as2.accept=false "
            "group by ii2.marka, as2.id_gds"));
    }

    // From the main menu.
    void browse()
    {
        db::QueryScope list(gds_needed);
        ShowModal();
    }

    db::Query* gds_needed;
};

inline TForm59* Form59 = nullptr;
