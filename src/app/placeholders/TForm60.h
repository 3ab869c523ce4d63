#pragma once

#include "TForm34.h"

#include <TDataModule6.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <ui/Form.h>

// Stands in for the window until it is built. The members the main menu and the sign-in
// use are named and typed as the built window will have them.
class TForm60 : public ui::Form {
public:
    explicit TForm60(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form60"), parent)
    {
        setCaption(QStringLiteral("Завки на закупку (60)"));
        purchase_doc = new db::Query(DataModule6->ADO_DB, this);
        purchase_doc->setObjectName(QStringLiteral("purchase_doc"));
        purchase_doc->setSQL(QStringLiteral(
            "SELECT distinct pd.*, jp.s_full_caption s_jp_caption, p.s_caption s_person_caption, "
            "(select sum(ps.gds_price*ps.cnt) from stk_purchase.purchase_spec ps where "
            "ps.id_purchase_doc = pd.id) as all_price FROM stk_purchase.purchase_doc pd left join "
            "cmn_contractor.jur_person jp on pd.id_jur_person = jp.id left join "
            "cmn_contractor.person p on pd.id_person = p.id order by d_date desc"));
    }

    // From the main menu.
    void browse()
    {
        db::QueryScope list(purchase_doc);
        ShowModal();
    }

    // A purchase request made elsewhere shows in the list, if it is open.
    void refreshList()
    {
        if (purchase_doc->Active())
            purchase_doc->Refresh();
    }

    // The ellipsis of "Контрагент": names the chosen supplier on the current request at once.
    void chooseSupplier()
    {
        std::optional<PickedCounterparty> supplier = Form34->pick(TForm34::ForPurchaseList);
        if (!supplier || purchase_doc->IsEmpty())
            return;
        DataModule6->execute(
            QStringLiteral("UPDATE stk_purchase.purchase_doc SET id_jur_person=%1 where id=%2")
                .arg(QString::number(supplier->id), purchase_doc->FieldByName("id").literal()));
        purchase_doc->Refresh();
    }

    db::Query* purchase_doc;
};

inline TForm60* Form60 = nullptr;
