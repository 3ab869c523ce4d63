/*
 * Lets the office choose a finished production request line to put on a shipment request. openNew
 * stores the request and employee, filters the list to that employee's lines and shows it modally;
 * afterwards it closes and unfilters the list. The check box switches the filter off and on.
 * Choosing a line, by button or double-click, refuses a product already on the request. It then
 * asks Form71 for a quantity no larger than made-but-not-shipped and writes it with
 * shipments::addLine. added_ tells the caller whether to refresh.
 */
#include "TForm70.h"

#include <plant/shipping/Shipments.h>
#include <shipping/TForm71.h>

#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

TForm70::TForm70(QWidget* parent) : ui::Form(QStringLiteral("Form70"), parent)
{
    setCaption(QStringLiteral("Спецификация (70)"));
    // "Склад" is the free finished stock of the product in the line's colour, counted once.
    app_spec = new db::Query(DataModule6->ADO_DB, this);
    app_spec->setObjectName(QStringLiteral("app_spec"));
    // A line qualifies when master_id is not negative, state is 3 or 4, shipped is below done and
    // accept_stock is 2. done_shipped is done minus shipped, e.g. done 10 and shipped 4 give 6,
    // which is the most Form71 will accept. b_state is 1 only for state 3.
    app_spec->setSQL(QStringLiteral(
        "SELECT as1.id, ad.d_out, jp.id as id_stock, jp.s_full_caption, as1.id_ii, ii.marka "
        "ii_s_caption, ii.id_msm, m.s_identification as msm_s_caption, as1.id_ral, cnt, "
        "as1.id_app_doc, as1.state, as1.shipped, (as1.done-as1.shipped) as done_shipped, "
        "ii2.marka as ral_s_code, as1.price, as1.cost_price, ad.id_person, (select "
        "coalesce(sum(s.count-s.reserve), 0) from stk_stocks.stock s join "
        "cmn_department.department d on d.id = s.id_stock and d.\"type\" in (0, 1) where "
        "s.id_ii = as1.id_ii and s.id_ral = as1.id_ral) as s_count, case when as1.state=3 then "
        "1 else 0 end as b_state, case when as1.state=0 then 'Оформление' when as1.state=1 "
        "then 'Склад' when as1.state=2 then 'Пр-во' when as1.state=3 then 'Готово' when "
        "as1.state=4 then 'Отгрузка' when as1.state=5 then 'Отгружено' else '' end as s_state "
        "FROM mnf_app.app_spec as1 left join cmn_inventory_items.inventory_items ii2 on "
        "as1.id_ral = ii2.id left join cmn_inventory_items.inventory_items ii on as1.id_ii = "
        "ii.id left join cmn_msm.msm m on m.id = ii.id_msm left join mnf_app.app_doc ad on "
        "as1.id_app_doc = ad.id left join cmn_contractor.jur_person jp on jp.id = "
        "ad.id_jur_person where as1.master_id >=0 and (state=3 or state=4) and "
        "as1.shipped<as1.done and as1.accept_stock =2 order by as1.id"));
    // Each line's names looked up as it comes rather than all lines joined and sorted first.
    app_spec->setPlannedForFirstScreen(true);
    ii_in_spec = new db::Query(DataModule6->ADO_DB, this);
    ii_in_spec->setObjectName(QStringLiteral("ii_in_spec"));
    // Finds spec_out rows of the same product on this request, whatever their colour. It is used
    // only to test whether any such row exists.
    ii_in_spec->setSQL(QStringLiteral("select * from stk_stocks.spec_out so where so.id_gds = "
                                      ":id_ii and so.id_stock_out = :id_stock_out"));

    DBGridEh2 = ui::make<ui::DataGrid>(this, "DBGridEh2");
    DBGridEh2->setQuery(app_spec);
    DBGridEh2->addColumns({{"id", "Заявка", 60},
                           {"d_out", "Дата отгр.", 90},
                           {"s_full_caption", "Контрагент", 200},
                           {"ii_s_caption", "Изделие", 180},
                           {"cnt", "Количество", 80},
                           {"done_shipped", "Готово", 70},
                           {"s_count", "Склад", 70},
                           {"shipped", "Отгружено", 80},
                           {"msm_s_caption", "Ед. изм.", 60},
                           {"ral_s_code", "Цвет", 90},
                           {"price", "Цена", 80},
                           {"cost_price", "Себес.", 80},
                           {"s_state", "Состояние", 90}});
    CheckBox1 = ui::make<QCheckBox>(this, "CheckBox1", QStringLiteral("Все"));
    ui::ButtonRow buttons(*this);
    buttons.left(CheckBox1)
        .accept(Button1, "Button1", QStringLiteral("Выбрать"))
        .exit(Button4, "Button4");

    setLayout(ui::column({DBGridEh2, buttons.layout()}));
    resize(1100, 460);

    ui::on(Button1, &QPushButton::clicked, this, &TForm70::Button1Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm70::Button4Click);
    ui::on(DBGridEh2, &ui::DataGrid::rowDoubleClicked, this, &TForm70::Button1Click);
    ui::on(CheckBox1, &QCheckBox::clicked, this, &TForm70::CheckBox1Click);
}

bool TForm70::openNew(qint64 request, qint64 personId)
{
    Tag = NewLine;
    request_ = request;
    person_id_ = personId;
    added_ = false;
    // Unchecked matches the filtered list set up below.
    CheckBox1->setChecked(false);
    // For employee 12 the filter reads id_person=12.
    app_spec->setFilter(QStringLiteral("id_person=") + QString::number(personId));
    app_spec->setFiltered(true);
    // The guard runs when ShowModal returns or throws, so the next openNew starts from a closed,
    // unfiltered list.
    auto closeList = qScopeGuard([this] {
        app_spec->Close();
        app_spec->setFiltered(false);
    });
    app_spec->Open();
    ShowModal();
    return added_;
}

void TForm70::CheckBox1Click()
{
    // Checked shows every line; unchecked puts the employee filter back.
    app_spec->setFiltered(!CheckBox1->isChecked());
}

void TForm70::Button1Click()
{
    // Without a current row there is nothing for FieldByName to read.
    if (!app_spec->Active() || app_spec->IsEmpty())
        return;
    const qint64 line = app_spec->FieldByName("id").asInteger();
    // Closing before setParam makes the check run with this product and this request.
    ii_in_spec->Close();
    ii_in_spec->setParam(QStringLiteral("id_ii"), app_spec->FieldByName("id_ii").asInteger());
    ii_in_spec->setParam(QStringLiteral("id_stock_out"), request_);
    ii_in_spec->Open();
    const bool present = !ii_in_spec->IsEmpty();
    ii_in_spec->Close();
    // A product goes on a request at most once, so a different colour does not get past this
    // check.
    if (present) {
        ui::showError(QString::fromUtf8(shipments::kItemTwice));
        return;
    }
    const std::optional<double> quantity =
        Form71->askQuantity(app_spec->FieldByName("done_shipped").asFloat());
    // A cancelled dialog gives no value. Zero or less is also dropped here, though Form71 already
    // refuses it.
    if (!quantity || *quantity <= 0)
        return;
    try {
        shipments::addLine(*DataModule6->ADO_DB, request_, line, *quantity);
    } catch (const Refusal& refusal) {
        // Another workstation got there first: the list shows the lines as they are now.
        app_spec->Refresh();
        ui::showError(refusal.message());
        return;
    }
    // Set only after addLine succeeded; openNew then returns true and Form69 refreshes its lines.
    added_ = true;
    Close();
}

void TForm70::Button4Click()
{
    Close();
}
