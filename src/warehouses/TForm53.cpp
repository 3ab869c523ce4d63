/*
 * Shows one finished-goods receipt order in one of two modes. While the order has no received
 * lines, the top grid lists finished request lines not yet taken into stock. The user marks lines
 * with "+", and "Сохранить" receives every marked line into this order. Once the order has lines,
 * only those lines and the print buttons are shown. openOrder stores the order id and shows the
 * window, and on activation showOrder picks the mode from the database. Each change of marks is
 * written at once, and the list is then read again with the cursor kept in place.
 */
#include "TForm53.h"

#include <plant/warehouses/FinishedGoods.h>
#include <warehouses/PrintedOrders.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>

TForm53::TForm53(QWidget* parent) : ui::Form(QStringLiteral("Form53"), parent)
{
    setCaption(QStringLiteral("Приход готовой продукци (53)"));
    app_spec_in = new db::Query(DataModule6->ADO_DB, this);
    app_spec_in->setObjectName(QStringLiteral("app_spec_in"));
    // The plus column is "+" where accept_stock is 1 and "-" otherwise, and shown() reads that
    // text to tell marked lines apart. Lines with accept_stock 2 are left out.
    app_spec_in->setSQL(QStringLiteral(
        "select as2.*, ii.marka, ii2.marka as ral_s_caption, (select "
        "sum(s.cena*s.kol_vo)::t_money from accounts_dep.smena s where s.i_id=as2.id_ii and "
        "s.id_doc_item=as2.id)::t_money as job_price_s, (as2.job_price + "
        "as2.gds_price)::t_money as one_price, case when as2.accept_stock=1 then '+' else '-' "
        "end as plus from mnf_app.app_spec as2, cmn_inventory_items.inventory_items ii, "
        "cmn_inventory_items.inventory_items ii2 where as2.state >2 and as2.done >0 and "
        "ii.id=as2.id_ii and accept_stock<>2 and ii2.id = as2.id_ral order by ii.marka, "
        "id_app_doc, as2.id"));
    spec_in = new db::Query(DataModule6->ADO_DB, this);
    spec_in->setObjectName(QStringLiteral("spec_in"));
    // The :id_stock_in parameter is set from order_id_ in showOrder before each open.
    spec_in->setSQL(QStringLiteral(
        "select ii.marka, si.*, (si.price/si.cnt_gds)::t_money as one_price, "
        "m.s_identification as msm_caption, as2.id_app_doc, case when si.accept then 'ok' else "
        "'no' end as plus from stk_stocks.spec_in si, cmn_inventory_items.inventory_items ii, "
        "cmn_msm.msm m, mnf_app.app_spec as2 where si.id_gds = ii.id and si.id_msm = m.id and "
        "as2.id = si.id_app_spec and si.id_stock_in = :id_stock_in order by ii.marka"));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Приходный ордер"));
    DBEditEh1 = ui::make<QLineEdit>(GroupBox1, "DBEditEh1");
    DBEditEh2 = ui::make<QLineEdit>(GroupBox1, "DBEditEh2");
    DBEditEh3 = ui::make<QLineEdit>(GroupBox1, "DBEditEh3");
    for (QLineEdit* box : {DBEditEh1, DBEditEh2, DBEditEh3})
        box->setReadOnly(true);
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(app_spec_in);
    // Multi-select lets Button1Click flip several lines in one call.
    DBGridEh1->setMultiSelect(true);
    DBGridEh1->addColumns({{"marka", "Продукция", 220},
                           {"done", "Кол-во", 70},
                           {"ral_s_caption", "Краска", 140},
                           {"job_price_s", "Работа (р.)", 90},
                           {"id_app_doc", "Заявка", 60},
                           {"plus", "!", 24}});
    DBGridEh2 = ui::make<ui::DataGrid>(this, "DBGridEh2");
    DBGridEh2->setQuery(spec_in);
    DBGridEh2->addColumns({{"marka", "Продукция", 220},
                           {"cnt_gds", "Кол-во", 70},
                           {"msm_caption", "Ед. изм.", 60},
                           {"one_price", "Цена", 90},
                           {"price", "Сумма", 90},
                           {"id_app_doc", "Заявка", 60}});
    ui::ButtonRow buttons(*this);
    buttons.left(Button1, "Button1", QStringLiteral("Принять"))
        .left(Button2, "Button2", QStringLiteral("Принять все"))
        .left(Button3, "Button3", QStringLiteral("Сохранить"))
        .cancel(Button4, "Button4")
        .right(Button5, "Button5", QStringLiteral("Печать"))
        .right(Button6, "Button6", QStringLiteral("В PDF"));

    GroupBox1->setLayout(ui::fieldPairs({{"Label1", "Подразделение:", DBEditEh1},
                                         {"Label2", "Дата:", DBEditEh2},
                                         {"Label3", "Склад отгрузки:", DBEditEh3}}));
    setLayout(ui::column({GroupBox1, DBGridEh1, DBGridEh2, buttons.layout()}));
    resize(760, 480);

    ui::on(Button1, &QPushButton::clicked, this, &TForm53::Button1Click);
    // A double click on a candidate line flips its mark, just as "Принять" does.
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm53::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm53::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm53::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm53::Close);
    ui::on(Button5, &QPushButton::clicked, this, &TForm53::Button5Click);
    ui::on(Button6, &QPushButton::clicked, this, &TForm53::Button6Click);
}

void TForm53::openOrder(const FinishedOrder& order)
{
    // order_id_ has to be set before ShowModal, because activation runs showOrder, which reads it.
    Tag = FromOrderList;
    order_id_ = order.id;
    DBEditEh1->setText(order.department);
    DBEditEh2->setText(order.date.toString(QStringLiteral("dd.MM.yyyy")));
    DBEditEh3->setText(order.warehouse);
    ShowModal();
}

void TForm53::FormActivate()
{
    // This runs on every activation, so coming back from another window checks again which mode
    // the order is in.
    showOrder();
}

void TForm53::showOrder()
{
    spec_in->Close();
    spec_in->setParam(QStringLiteral("id_stock_in"), order_id_);
    spec_in->Open();
    // A received order is only looked at.
    const bool received = !spec_in->IsEmpty();
    DBGridEh2->setVisible(received);
    for (QWidget* w : {static_cast<QWidget*>(DBGridEh1), static_cast<QWidget*>(Button1),
                       static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button3)})
        w->setVisible(!received);
    // Nothing is on paper until the order has received its lines.
    Button5->setVisible(received);
    Button6->setVisible(received);
    // The candidate list is opened only once per showing. Later reads go through
    // reopenKeepingPlace, and FormClose closes it so the next order reads it afresh.
    if (!received && !app_spec_in->Active())
        app_spec_in->Open();
}

void TForm53::FormClose()
{
    // Both lists are closed so that the next openOrder reads the database again and does not reuse
    // rows from the previous order.
    spec_in->Close();
    app_spec_in->Close();
}

void TForm53::reopenKeepingPlace()
{
    // RecNo is 1-based. Place 7 with 5 rows left lands on row 5, and an empty list keeps no place.
    int place = app_spec_in->RecNo();
    app_spec_in->Close();
    app_spec_in->Open();
    if (!app_spec_in->IsEmpty())
        app_spec_in->setRecNo(std::clamp(place, 1, app_spec_in->RecordCount()));
}

// The ids of the rows at `recNos` (every row when empty) shown marked, or shown unmarked.
QList<qint64> TForm53::shown(bool marked, const QVector<int>& recNos) const
{
    QList<qint64> ids;
    auto take = [&](int position) {
        // rowAt takes a 0-based position while the grid's record numbers are 1-based, hence recNo
        // - 1 below: record numbers {3, 5} read positions 2 and 4.
        const ui::RowView row(*app_spec_in, app_spec_in->rowAt(position));
        // A row counts as marked only when plus is exactly "+". With marked false, every other row
        // is taken.
        if ((row.text(QStringLiteral("plus")) == QLatin1String("+")) == marked)
            ids << row.integer(QStringLiteral("id"));
    };
    if (recNos.isEmpty()) {
        for (int p = 0; p < app_spec_in->RecordCount(); ++p)
            take(p);
    } else {
        for (int recNo : recNos)
            take(recNo - 1);
    }
    return ids;
}

void TForm53::Button1Click()
{
    if (!app_spec_in->Active() || app_spec_in->IsEmpty())
        return;
    // Each chosen line flips from what it shows; marks made meanwhile elsewhere stay.
    const QVector<int> chosen = DBGridEh1->selectedRecNos();
    auto reread = qScopeGuard([this] { reopenKeepingPlace(); });
    // The ids are taken from the marks as shown. Choosing one "-" line and one "+" line marks the
    // first and unmarks the second in a single call.
    finished::flipMarks(*DataModule6->ADO_DB, shown(false, chosen), shown(true, chosen));
}

void TForm53::Button2Click()
{
    if (!app_spec_in->Active() || app_spec_in->IsEmpty())
        return;
    auto reread = qScopeGuard([this] { reopenKeepingPlace(); });
    // Only the lines shown unmarked are sent. Lines already marked are left out.
    finished::mark(*DataModule6->ADO_DB, shown(false, {}));
}

void TForm53::Button3Click()
{
    // With the candidate list closed, the window was showing a received order, so there is nothing
    // to save and the window just closes.
    if (app_spec_in->Active()) {
        try {
            // Receives every line shown marked, whatever is selected.
            finished::receive(*DataModule6->ADO_DB, order_id_, shown(true, {}));
        } catch (const Refusal&) {
            // Received meanwhile elsewhere: the window shows how the order stands now.
            reopenKeepingPlace();
            showOrder();
            // The refusal is rethrown after the refresh, so the caller still sees it and Close
            // below is not reached.
            throw;
        }
    }
    Close();
}

void TForm53::Button5Click()
{
    // Both print buttons build the same report from order_id_, and they are visible only for a
    // received order.
    ui::printReport(this, printed::finishedReceipt(*DataModule6->ADO_DB, order_id_));
}

void TForm53::Button6Click()
{
    ui::saveReportAsPdf(this, printed::finishedReceipt(*DataModule6->ADO_DB, order_id_));
}
