/*
 * Lists the receipt orders held in the shared DataModule6->stock_in query and lets the user add,
 * edit, delete and open them. Each row carries counts of its open and accepted lines, and these
 * drive the row colour and the deletion and warehouse checks. Header edits go to Form39 and line
 * work goes to Form38. Each of these returns before the list is re-read, and the re-read keeps the
 * sort and the current row where it can. browse has to run first: it gives the shared query this
 * window's SQL, and the other handlers check that the query is open before they read the current
 * row.
 */
#include "TForm37.h"

#include <warehouses/TForm38.h>
#include <warehouses/TForm39.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

namespace {

// Orders with lines still to accept.
constexpr int kOpenColour = 15658751;

// Supplier orders into raw-material warehouses and finished-goods orders into blanks
// warehouses: the latter name the producing department where the former name the supplier.
const char* const kOrdersSql =
    "select si.*, case when d.\"type\"=1 then d1.s_caption else jp.s_full_caption end as "
    "jp_caption, d.s_caption as dep_caption, (select count(si2.id) from stk_stocks.spec_in "
    "si2 where si2.accept = false and si.id=si2.id_stock_in) as cnt_accept, (select "
    "count(si2.id) from stk_stocks.spec_in si2 where si2.accept and si.id=si2.id_stock_in) as "
    "cnt_accepted from stk_stocks.stock_in si join cmn_department.department d on "
    "si.id_department = d.id left join cmn_contractor.jur_person jp on si.id_jur_pers = "
    "jp.id and d.\"type\"<>1 left join cmn_department.department d1 on si.id_jur_pers = "
    "d1.id and d.\"type\"=1 where d.\"type\" <>0";

}  // namespace

TForm37::TForm37(QWidget* parent) : ui::Form(QStringLiteral("Form37"), parent)
{
    setCaption(QStringLiteral("Приходные ордера (37)"));
    // Separate from the list query: it is parameterised by one order id and counts only that
    // order's accepted lines for the delete check.
    cnt_order_in = new db::Query(DataModule6->ADO_DB, this);
    cnt_order_in->setSQL(QStringLiteral(
        "select count(si.id) as cnt from stk_stocks.spec_in si where si.id_stock_in = "
        ":id_stock_in and si.accept=true"));

    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(DataModule6->stock_in);
    DBGridEh1->addColumns({{"date_in", "Дата", 90},
                           {"id", "№ ордера", 80},
                           {"id_accomp_doc", "№ сопр. док-та", 110},
                           {"jp_caption", "Контрагент", 240},
                           {"dep_caption", "Склад", 160}});
    // An unnamed narrow button column. Its click goes to the same handler as a row double-click.
    DBGridEh1->addColumn(QStringLiteral("lines"), QString(), 24, ui::GridColumn::Button);
    // A row with at least one line still to accept is tinted. Any other row gets an empty QColor.
    DBGridEh1->setRowColor([](const ui::RowView& row) {
        return row.integer(QStringLiteral("cnt_accept")) > 0 ? ui::bgrColor(kOpenColour) : QColor();
    });
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button4, "Button4");
    setLayout(ui::column({DBGridEh1, buttons.layout()}));
    resize(780, 440);

    ui::on(Button1, &QPushButton::clicked, this, &TForm37::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm37::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm37::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm37::Close);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm37::DBGridEh1DblClick);
    // Both the double-click and the cell button open the order's lines.
    ui::on(DBGridEh1, &ui::DataGrid::cellButtonClicked, this, &TForm37::DBGridEh1DblClick);
    ui::on(DBGridEh1, &ui::DataGrid::titleClicked, this, &TForm37::DBGridEh1TitleClick);
    setDefaultButton(Button1);
}

void TForm37::browse()
{
    // The SQL is set again on each browse because stock_in is a module-wide query. The sort is
    // applied after Open, so the newest orders come first.
    db::QueryScope list(DataModule6->stock_in);
    list->Close();
    list->setSQL(QString::fromUtf8(kOrdersSql));
    list->Open();
    list->setSort(QStringLiteral("date_in DESC"));
    Tag = 0;
    Button1->setVisible(true);
    Button3->setVisible(true);
    ShowModal();
}

bool TForm37::hasRows() const
{
    // Both a closed query and an empty one count as no rows, so no handler reads fields from a
    // missing record.
    return DataModule6->stock_in->Active() && !DataModule6->stock_in->IsEmpty();
}

// Copies the current row into a ReceiptOrder, with the text fields trimmed. cnt_accepted becomes
// acceptedLines, which Form39 uses to refuse a change of warehouse.
ReceiptOrder TForm37::currentOrder() const
{
    db::Query* list = DataModule6->stock_in;
    ReceiptOrder order;
    order.id = list->FieldByName("id").asInteger();
    order.date = list->FieldByName("date_in").asDate();
    order.accompanyingDocument = list->FieldByName("id_accomp_doc").asString().trimmed();
    order.supplierId = list->FieldByName("id_jur_pers").asInteger();
    order.supplier = list->FieldByName("jp_caption").asString().trimmed();
    order.warehouseId = list->FieldByName("id_department").asInteger();
    order.warehouse = list->FieldByName("dep_caption").asString().trimmed();
    order.acceptedLines = int(list->FieldByName("cnt_accepted").asInteger());
    return order;
}

// Sort and row number are saved before Close because the reopen loses both. The old position is
// clamped: if row 12 of 12 was deleted, the 11 remaining rows put the cursor on row 11. An empty
// result skips the positioning.
void TForm37::reopenKeepingPlace()
{
    db::Query* list = DataModule6->stock_in;
    QString sort = list->Sort();
    int place = list->RecNo();
    list->Close();
    list->Open();
    list->setSort(sort);
    if (!list->IsEmpty())
        list->setRecNo(std::min(place, list->RecordCount()));
}

void TForm37::Button1Click()
{
    // The list is re-read only when Form39 reports that it wrote the order.
    if (!Form39->openNew())
        return;
    DataModule6->stock_in->Close();
    DataModule6->stock_in->Open();
}

void TForm37::Button2Click()
{
    // Nothing is re-read when there is no current row or the edit was cancelled.
    if (hasRows() && Form39->openExisting(currentOrder()))
        reopenKeepingPlace();
}

void TForm37::Button3Click()
{
    if (!hasRows())
        return;
    // Accepted lines are counted fresh from the database rather than taken from the row's
    // cnt_accepted, which may have changed since the list was read. The count query is closed
    // again right after it is read.
    qint64 id = DataModule6->stock_in->FieldByName("id").asInteger();
    cnt_order_in->Close();
    cnt_order_in->setParam(QStringLiteral("id_stock_in"), id);
    cnt_order_in->Open();
    long long accepted = cnt_order_in->FieldByName("cnt").asInteger();
    cnt_order_in->Close();
    if (accepted > 0) {
        ui::showError(QString::fromUtf8(receipts::kOrderHasAcceptedLines));
        return;
    }
    if (!ui::confirmDelete(
            QStringLiteral("Удалить ордер (будут удалены все строки спецификации)?")))
        return;
    // A Refusal from deleteOrder still re-reads the list, and is then rethrown so the caller sees
    // it.
    try {
        receipts::deleteOrder(*DataModule6->ADO_DB, id);
    } catch (const Refusal&) {
        // A line was accepted meanwhile elsewhere: the list shows how it stands now.
        reopenKeepingPlace();
        throw;
    }
    reopenKeepingPlace();
}

void TForm37::DBGridEh1DblClick()
{
    if (!hasRows())
        return;
    // Form38 shows its lines modally, so the re-read below runs only after that window closes.
    Form38->openOrder(currentOrder());
    // Accepted lines change the colour of the row.
    reopenKeepingPlace();
}

void TForm37::DBGridEh1TitleClick(const QString& field)
{
    db::Query* list = DataModule6->stock_in;
    // The direction is taken from whether the current sort text contains DESC anywhere. From the
    // default "date_in DESC", a click on the date title gives "date_in, id ASC", and a second
    // click gives "date_in DESC, id ASC" again. For the document, counterparty and warehouse
    // columns, both choices sort that column ascending, newest date first within it. Any other
    // field leaves the sort unchanged.
    bool descending = list->Sort().contains(QStringLiteral("DESC"));
    auto pick = [&](const char* whenDescending, const char* otherwise) {
        list->setSort(QString::fromUtf8(descending ? whenDescending : otherwise));
    };
    if (field == QLatin1String("date_in"))
        pick("date_in, id ASC", "date_in DESC, id ASC");
    else if (field == QLatin1String("id"))
        pick("id ASC", "id DESC");
    else if (field == QLatin1String("id_accomp_doc"))
        pick("id_accomp_doc  ASC, date_in DESC", "id_accomp_doc, date_in DESC");
    else if (field == QLatin1String("jp_caption"))
        pick("jp_caption ASC, date_in DESC", "jp_caption, date_in DESC");
    else if (field == QLatin1String("dep_caption"))
        pick("dep_caption ASC, date_in DESC", "dep_caption, date_in DESC");
}
