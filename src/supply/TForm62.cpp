/*
 * Shows one purchase request's lines under its header and handles add (Form63), delete, state
 * toggle by double-click, and quantity and price edits (Form66). The query names state 0
 * "Оформление", 1 "Закупка" and any other value "На складе". Lines in kInStock are left alone.
 * Each line action from purchases:: runs through thenRefresh, so the grid re-reads even when the
 * action throws.
 */
#include "TForm62.h"

#include <plant/supply/Purchases.h>
#include <supply/TForm63.h>
#include <supply/TForm66.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

namespace {

// The state the query shows as "На складе". Delete, toggle and cell edits skip lines in it.
constexpr int kInStock = 2;

// Runs a line action; whatever it did or refused, the list shows the lines as they are now.
template <typename Action>
void thenRefresh(db::Query* lines, Action action)
{
    // The guard exists before the action runs. Its destructor refreshes on a normal return and
    // also while an exception unwinds.
    auto refresh = qScopeGuard([lines] { lines->Refresh(); });
    action();
}

}  // namespace

TForm62::TForm62(QWidget* parent) : ui::Form(QStringLiteral("Form62"), parent)
{
    setCaption(QStringLiteral("Заявка на закупку (62)"));
    purchase_spec = new db::Query(DataModule6->ADO_DB, this);
    purchase_spec->setObjectName(QStringLiteral("purchase_spec"));
    purchase_spec->setSQL(QStringLiteral(
        "SELECT ps.id, id_item as id_ii, ii.marka ii_s_caption, ii.id_msm, m.s_identification "
        "as msm_s_caption, cnt, ps.cnt_need, id_purchase_doc, ps.state, ps.gds_price, case "
        "when ps.state=0 then 'Оформление' when ps.state=1 then 'Закупка' else 'На складе' end "
        "as s_state FROM stk_purchase.purchase_spec ps left join "
        "cmn_inventory_items.inventory_items ii on ps.id_gds = ii.id left join cmn_msm.msm m "
        "on m.id = ii.id_msm where ps.id_purchase_doc = :id_purchase_doc order by "
        "ii_s_caption"));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Заявка"));
    DBEditEh1 = ui::make<QLineEdit>(GroupBox1, "DBEditEh1");
    DBEditEh2 = ui::make<QLineEdit>(GroupBox1, "DBEditEh2");
    DBEditEh3 = ui::make<QLineEdit>(GroupBox1, "DBEditEh3");
    DBEditEh4 = ui::make<QLineEdit>(GroupBox1, "DBEditEh4");
    for (QLineEdit* box : {DBEditEh1, DBEditEh2, DBEditEh3, DBEditEh4})
        box->setReadOnly(true);
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(purchase_spec);
    DBGridEh1->addColumn(QStringLiteral("ii_s_caption"), QStringLiteral("МТР"), 260);
    DBGridEh1->addColumn(QStringLiteral("cnt"), QStringLiteral("Количество"), 100,
                         ui::GridColumn::Button);
    DBGridEh1->addColumn(QStringLiteral("msm_s_caption"), QStringLiteral("Ед. изм."), 60);
    DBGridEh1->addColumn(QStringLiteral("gds_price"), QStringLiteral("Цена"), 100,
                         ui::GridColumn::Button);
    DBGridEh1->addColumn(QStringLiteral("s_state"), QStringLiteral("Состояние"), 90);
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").remove(Button3, "Button3").exit(Button4, "Button4");

    GroupBox1->setLayout(ui::fieldPairs({{"Label1", "Номер:", DBEditEh1},
                                         {"Label3", "Дата отгр.:", DBEditEh3},
                                         {"Label2", "Контрагент:", DBEditEh2},
                                         {"Label4", "Исполнитель:", DBEditEh4}}));
    setLayout(ui::column({GroupBox1, DBGridEh1, buttons.layout()}));
    resize(760, 460);

    ui::on(Button1, &QPushButton::clicked, this, &TForm62::Button1Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm62::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm62::Button4Click);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm62::DBGridEh1DblClick);
    ui::on(DBGridEh1, &ui::DataGrid::cellButtonClicked, this, &TForm62::DBGridEh1CellButtonClick);

    setDefaultButton(Button1);
}

void TForm62::openRequest(const PurchaseHeader& request)
{
    Tag = FromRequestList;
    request_id_ = request.id;
    DBEditEh1->setText(QString::number(request.id));
    DBEditEh2->setText(request.supplier);
    DBEditEh3->setText(request.delivery.toString(QStringLiteral("dd.MM.yyyy")));
    DBEditEh4->setText(request.person);
    purchase_spec->Close();
    purchase_spec->setParam(QStringLiteral("id_purchase_doc"), request.id);
    // The guard closes the lines after ShowModal returns, or if Open or the window throws. The
    // parameter is set on the closed query before it opens.
    auto closeLines = qScopeGuard([this] { purchase_spec->Close(); });
    purchase_spec->Open();
    ShowModal();
}

bool TForm62::hasRows() const
{
    return purchase_spec->Active() && !purchase_spec->IsEmpty();
}

int TForm62::currentState() const
{
    return int(purchase_spec->FieldByName("state").asInteger());
}

void TForm62::Button1Click()
{
    // Form63 adds a line to this request. The list re-reads only when a line was written.
    if (Form63->openNew(request_id_))
        purchase_spec->Refresh();
}

void TForm62::Button3Click()
{
    // Lines in stock are skipped silently. Any other nonzero state (1, purchasing) is refused with
    // a message.
    if (!hasRows() || currentState() == kInStock)
        return;
    if (currentState() != 0) {
        ui::showError(QString::fromUtf8(purchases::kReleasedLine));
        return;
    }
    if (!ui::confirmDelete())
        return;
    // The id is taken before the action, because the refresh moves the query.
    qint64 line = purchase_spec->FieldByName("id").asInteger();
    thenRefresh(purchase_spec, [line] { purchases::deleteLine(*DataModule6->ADO_DB, line); });
}

void TForm62::Button4Click()
{
    Close();
}

void TForm62::DBGridEh1DblClick()
{
    if (!hasRows())
        return;
    // The zero-price check comes before the state check, so even a line in stock with price 0
    // shows this message.
    if (purchase_spec->FieldByName("gds_price").asFloat() == 0) {
        ui::showError(QString::fromUtf8(purchases::kZeroPrice));
        return;
    }
    int state = currentState();
    if (state == kInStock)
        return;
    qint64 line = purchase_spec->FieldByName("id").asInteger();
    // toggleLine gets the state read here. The lambda copies it, so the refresh cannot change what
    // is passed.
    thenRefresh(purchase_spec, [=] { purchases::toggleLine(*DataModule6->ADO_DB, line, state); });
}

void TForm62::DBGridEh1CellButtonClick(const QString& field)
{
    if (!hasRows() || currentState() == kInStock)
        return;
    qint64 line = purchase_spec->FieldByName("id").asInteger();
    QString item = purchase_spec->FieldByName("ii_s_caption").asString().trimmed();
    // The quantity column opens the quantity editor, and the other ellipsis column (gds_price)
    // opens the price editor. Each gets the cell's current text.
    bool written = field == QLatin1String("cnt")
        ? Form66->editQuantity(line, item, purchase_spec->FieldByName("cnt").asString())
        : Form66->editPrice(line, item, purchase_spec->FieldByName("gds_price").asString());
    if (written)
        purchase_spec->Refresh();
}
