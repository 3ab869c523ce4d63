#pragma once

#include <QCheckBox>
#include <TDataModule6.h>
#include <db/Query.h>
#include <db/QueryScope.h>
#include <ui/Form.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>

// Stands in for the window until it is built. The members the main menu and the sign-in
// use are named and typed as the built window will have them.
class TForm74 : public ui::Form {
public:
    explicit TForm74(QWidget* parent = nullptr) : ui::Form(QStringLiteral("Form74"), parent)
    {
        setCaption(QStringLiteral("Движение МТР (74)"));
        stock = new db::Query(DataModule6->ADO_DB, this);
        stock->setObjectName(QStringLiteral("stock"));
        stock->setSQL(QStringLiteral(
            "select ii.marka, d.s_caption, case when sm.cnt>0 then 'Приход' else 'Расход' end "
            "as yesno, sm.*  from stk_stocks.stk_move sm, cmn_inventory_items.inventory_items "
            "ii, cmn_department.department d where sm.id_ii = ii.id and d.id = sm.id_stock "
            "order by d_date"));
        stocks = new db::Query(DataModule6->ADO_DB, this);
        stocks->setObjectName(QStringLiteral("stocks"));
        stocks->setSQL(QStringLiteral("select * from cmn_department.department d where d.type>=0"));

        CheckBox1 = ui::make<QCheckBox>(this, "CheckBox1", QStringLiteral("Все"));
        cb_stock = ui::make<ui::LookupBox>(this, "cb_stock");
        cb_stock->setListSource(stocks, QStringLiteral("id"), QStringLiteral("s_caption"));
        setLayout(ui::column({ui::Item::stretch(),
                              ui::row({CheckBox1, ui::label(this, "Label1",
                                                            QStringLiteral("Склад прихода:"),
                                                            cb_stock),
                                       cb_stock, ui::Item::stretch()})}));
    }

    // From the main menu: every movement, no warehouse chosen.
    void browse()
    {
        db::QueryScope warehouses(stocks);
        db::QueryScope movements(stock);
        cb_stock->setKeyValue(-1);
        CheckBox1->setChecked(true);
        CheckBox1Click();
        ShowModal();
    }

    db::Query* stock;
    db::Query* stocks;
    QCheckBox* CheckBox1;
    ui::LookupBox* cb_stock;

    // "Все": the real window shows every movement or only the chosen warehouse's.
    void CheckBox1Click() {}
};

inline TForm74* Form74 = nullptr;
