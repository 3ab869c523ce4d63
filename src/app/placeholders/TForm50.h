#pragma once

#include <db/QueryScope.h>
#include <ui/Form.h>
#include <TDataModule6.h>
#include <db/Query.h>

// Stands in for the window until it is built. The members the main menu and the sign-in
// use are named and typed as the built window will have them.
class TForm50 : public ui::Form {
public:
    explicit TForm50(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form50"), parent)
    {
        setCaption(QStringLiteral("Склад ГП (50)"));
        stock = new db::Query(DataModule6->ADO_DB, this);
        stock->setObjectName(QStringLiteral("stock"));
        stock->setSQL(QStringLiteral(
            "select s.*, (s.count - s.reserve) as balance, ii.marka as ii_caption, d.s_caption "
            "d_caption from stk_stocks.stock s, cmn_inventory_items.inventory_items ii, "
            "cmn_department.department d where s.id_ii = ii.id and s.id_stock =d.id and "
            "(d.\"type\" =0 or d.\"type\" =1)"));
    }

    // From the main menu.
    void browse()
    {
        db::QueryScope list(stock);
        ShowModal();
    }

    db::Query* stock;
};

inline TForm50* Form50 = nullptr;
