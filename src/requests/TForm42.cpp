/*
 * Shows one request's lines under a read-only copy of its header and lets the user add or delete
 * lines. openRequest fills the header from the RequestHeader passed in, opens app_spec for that
 * request and shows the form modally; the lines query is closed again when the dialog returns.
 * Adding goes through Form44 and is followed by a refresh. Deletion is refused for lines past
 * drawing up or with a blanks request, and the user is warned when a purchase request exists. Tag
 * records where the form was opened from and decides, on activation, whether the tick column is
 * shown.
 */
#include "TForm42.h"

#include <requests/TForm44.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

namespace {

// Lines still drawn up are the ones that need the office.
constexpr int kDrawnUpColour = 15658751;

// Closes before setting the parameter so the query is read anew for lineId, even when it was left
// open for another line.
void openFor(db::Query* query, qint64 lineId)
{
    query->Close();
    query->setParam(QStringLiteral("id_app_spec"), lineId);
    query->Open();
}

QString dateText(const QDate& date)
{
    // An invalid date gives an empty string, so a request without a date shows an empty box.
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

TForm42::TForm42(QWidget* parent) : ui::Form(QStringLiteral("Form42"), parent)
{
    setCaption(QStringLiteral("Ведение данных (42)"));
    app_spec = new db::Query(DataModule6->ADO_DB, this);
    app_spec->setObjectName(QStringLiteral("app_spec"));
    // b_state is 1 only for state 3, and s_state gives a caption for states 0 to 5 and an empty
    // one otherwise. The raw state column drives row colouring and the deletion check.
    app_spec->setSQL(QStringLiteral(
        "SELECT as1.id, id_ii, ii.marka ii_s_caption, ii.id_msm, m.s_identification as "
        "msm_s_caption, cnt, id_app_doc, as1.state, ii2.marka as ral_s_code, as1.price, "
        "as1.cost_price, case when as1.state=3 then 1 else 0 end as b_state, case when "
        "as1.state=0 then 'Оформление' when as1.state=1 then 'Склад' when as1.state=2 then "
        "'Пр-во' when as1.state=3 then 'Готово' when as1.state=4 then 'Отгрузка' when "
        "as1.state=5 then 'Отгружено' else '' end as s_state FROM mnf_app.app_spec as1 left "
        "join cmn_inventory_items.inventory_items ii2 on as1.id_ral = ii2.id left join "
        "cmn_inventory_items.inventory_items ii on as1.id_ii = ii.id left join cmn_msm.msm m "
        "on m.id = ii.id_msm where as1.id_app_doc =:id_app_doc"));
    in_work = new db::Query(DataModule6->ADO_DB, this);
    in_work->setSQL(
        QStringLiteral("select * from mnf_app.app_doc ad where ad.id_app_spec = :id_app_spec"));
    in_purchase = new db::Query(DataModule6->ADO_DB, this);
    in_purchase->setSQL(QStringLiteral(
        "select * from stk_purchase.purchase_doc pd where pd.id_app_spec =:id_app_spec"));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Заявка"));
    DBEditEh1 = ui::make<QLineEdit>(GroupBox1, "DBEditEh1");
    DBEditEh2 = ui::make<QLineEdit>(GroupBox1, "DBEditEh2");
    DBEditEh3 = ui::make<QLineEdit>(GroupBox1, "DBEditEh3");
    DBEditEh4 = ui::make<QLineEdit>(GroupBox1, "DBEditEh4");
    DBEditEh5 = ui::make<QLineEdit>(GroupBox1, "DBEditEh5");
    for (QLineEdit* box : {DBEditEh1, DBEditEh2, DBEditEh3, DBEditEh4, DBEditEh5})
        box->setReadOnly(true);
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(app_spec);
    DBGridEh1->addColumns({{"ii_s_caption", "Изделие", 220},
                           {"cnt", "Количество", 80},
                           {"msm_s_caption", "Ед. изм.", 60},
                           {"ral_s_code", "Цвет", 140},
                           {"price", "Цена", 80},
                           {"cost_price", "Себес.", 80},
                           {"s_state", "Состояние", 90}});
    DBGridEh1->addColumn(QStringLiteral("b_state"), QStringLiteral("!"), 24,
                         ui::GridColumn::CheckBox);
    DBGridEh1->setRowColor([](const ui::RowView& row) {
        // Rows in state 0 get the fixed highlight; every other state gets an empty QColor.
        return row.integer(QStringLiteral("state")) == 0 ? ui::bgrColor(kDrawnUpColour) : QColor();
    });
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").remove(Button3, "Button3").exit(Button4, "Button4");

    GroupBox1->setLayout(ui::fieldPairs({{"Label1", "Номер:", DBEditEh1},
                                         {"Label2", "Дата пр-ва:", DBEditEh2},
                                         {"Label3", "Контрагент:", DBEditEh3},
                                         {"Label4", "Дата отгр.:", DBEditEh4},
                                         {"Label5", "Исполнитель:", DBEditEh5}}));
    setLayout(ui::column({GroupBox1, DBGridEh1, buttons.layout()}));
    resize(860, 480);

    ui::on(Button1, &QPushButton::clicked, this, &TForm42::Button1Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm42::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm42::Button4Click);

    setDefaultButton(Button1);
}

void TForm42::openRequest(const RequestHeader& request)
{
    Tag = FromRequestList;
    request_id_ = request.id;
    DBEditEh1->setText(QString::number(request.id));
    DBEditEh2->setText(dateText(request.production));
    DBEditEh3->setText(request.counterparty);
    DBEditEh4->setText(dateText(request.shipping));
    DBEditEh5->setText(request.person);
    app_spec->Close();
    app_spec->setParam(QStringLiteral("id_app_doc"), request.id);
    // Closes the lines when ShowModal returns or throws, so the next openRequest starts from a
    // closed query.
    auto closeLines = qScopeGuard([this] { app_spec->Close(); });
    app_spec->Open();
    ShowModal();
}

void TForm42::FormActivate()
{
    // When opened from the request list (Tag 1) the tick column is hidden; any other Tag shows it.
    DBGridEh1->setColumnVisible(QStringLiteral("b_state"), Tag != FromRequestList);
}

void TForm42::Button1Click()
{
    // Re-reads the lines only when Form44 reports that it inserted one.
    if (Form44->openNew(request_id_))
        app_spec->Refresh();
}

void TForm42::Button3Click()
{
    if (!app_spec->Active() || app_spec->IsEmpty())
        return;
    const QString inWork = QString::fromUtf8(requests::kLineInWork);
    qint64 id = app_spec->FieldByName("id").asInteger();
    // Any state other than 0 means the line has left drawing up, and it is refused with the same
    // message as a line in work.
    if (app_spec->FieldByName("state").asInteger() != 0) {
        ui::showError(inWork);
        return;
    }
    // Both check queries are closed on every way out, including the early returns and a throw.
    auto closeChecks = qScopeGuard([this] {
        in_work->Close();
        in_purchase->Close();
    });
    openFor(in_work, id);
    openFor(in_purchase, id);
    if (!in_work->IsEmpty()) {
        ui::showError(inWork);
        return;
    }
    // For example, a line in state 0 with no blanks request but one purchase document gets the
    // longer question that warns about the purchase.
    QString question = in_purchase->IsEmpty()
        ? QStringLiteral("Удалить строку?")
        : QStringLiteral("По данной строке спецификации ведется закупка МТР! Удалить строку?");
    if (!ui::confirmDelete(question))
        return;
    try {
        requests::deleteRequestLine(*DataModule6->ADO_DB, id);
    } catch (const Refusal&) {
        // Taken into work meanwhile elsewhere: the list shows how it stands now.
        app_spec->Refresh();
        // Rethrown after the refresh so the refusal still propagates.
        throw;
    }
    app_spec->Refresh();
}

void TForm42::Button4Click()
{
    Close();
}
