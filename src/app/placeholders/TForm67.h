#pragma once

#include <db/QueryScope.h>
#include <ui/Form.h>
#include <TDataModule6.h>
#include <db/Query.h>

// Stands in for the window until it is built. The members the main menu and the sign-in
// use are named and typed as the built window will have them.
class TForm67 : public ui::Form {
public:
    explicit TForm67(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form67"), parent)
    {
        setCaption(QStringLiteral("Заявки на отгрузку (67)"));
        stock_out = new db::Query(DataModule6->ADO_DB, this);
        stock_out->setObjectName(QStringLiteral("stock_out"));
        stock_out->setSQL(QStringLiteral(
            "select so.*, jp.s_full_caption as jp_caption, p.s_caption as p_caption from "
            "stk_stocks.stock_out so left join cmn_contractor.jur_person jp on so.id_jur_pers = "
            "jp.id left join cmn_contractor.person p on so.id_person = p.id order by so.id DESC"));
    }

    // From the main menu: the office's view of the shipment requests.
    void browse()
    {
        db::QueryScope list(stock_out);
        Tag = 32;
        ShowModal();
    }

    db::Query* stock_out;
};

inline TForm67* Form67 = nullptr;
