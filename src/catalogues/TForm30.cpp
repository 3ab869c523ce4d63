/*
 * Lists the departments, which also serve as warehouses, over the shared DataModule6->department
 * query, and hands adding and editing to the Form31 editor. The search box filters that same
 * shared query. Deleting goes through deleteUnusedRow with kDepartmentUsers, the columns that may
 * still hold a department's id. The warehouse kinds in those entries follow the editor's list: 0
 * is finished goods, 1 blanks and 2 raw materials.
 */
#include "TForm30.h"

#include <catalogues/TForm31.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/SearchBox.h>
#include <windowhelpers/ListActions.h>

namespace {

// Rows that keep a department's id; deleting it would hide them from every list.
const std::vector<Reference> kDepartmentUsers = {
    {"cmn_department.department.id_parent"},
    {"cmn_contractor.person.id_department"},
    {"hrms_staffpos.staffpos.id_department"},
    {"cmn_inventory_items.nomenclature.id_department"},
    {"stk_stocks.stock.id_stock"},
    {"stk_stocks.stock_in.id_department"},
    // a receipt into the finished-goods or blanks warehouse may come from production
    {.column = "stk_stocks.stock_in.id_jur_pers",
     .kind = "id_department",
     .kindOf = "cmn_department.department.type",
     .kinds = {0, 1}},
    // a material line names its warehouse there; a shipment line (on a shipment
    // document) names its customer
    {.column = "stk_stocks.spec_out.id_stock", .kind = "id_stock_out", .kinds = {0}},
};

}  // namespace

TForm30::TForm30(QWidget* parent) : ui::Form(QStringLiteral("Form30"), parent)
{
    setCaption(QStringLiteral("Подразделения (30)"));
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    ui::ButtonRow buttons(*this);
    buttons.add(Button5, "Button5").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button4, "Button4");

    // The grid shows the shared query itself, so the refresh the editor makes after a save appears
    // here without reloading the window.
    DBGrid1->setQuery(DataModule6->department);
    DBGrid1->addColumn(QStringLiteral("s_caption"), QStringLiteral("Наименование"), 220);
    DBGrid1->addColumn(QStringLiteral("s_description"), QStringLiteral("Примечание"), 200);
    DBGrid1->addColumn(QStringLiteral("s_parent"), QStringLiteral("Род.  подразделение"), 180);
    DBGrid1->addColumn(QStringLiteral("s_type"), QStringLiteral("Тип склада"), 120);
    Edit1->attach(DataModule6->department, QStringLiteral("s_caption"));

    setLayout(ui::column({Edit1, DBGrid1, buttons.layout()}));
    resize(760, 440);

    ui::on(Button5, &QPushButton::clicked, this, &TForm30::Button5Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm30::Button2Click);
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm30::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm30::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm30::Button4Click);

    setDefaultButton(Button5);
}

// The QueryScope lives until ShowModal returns, so it spans the whole time the window is open.
void TForm30::browse()
{
    db::QueryScope list(DataModule6->department);
    ShowModal();
}

void TForm30::Button5Click()
{
    Form31->openNew();
}

// Reached from the button and from a double-click on a row; on an empty list it does nothing.
void TForm30::Button2Click()
{
    db::Query* list = DataModule6->department;
    if (list->IsEmpty())
        return;
    // The editor refreshes the shared list after a save, which can move the current row. The row
    // number is kept so the cursor goes back to it unless the refresh left the list empty; for
    // example, row 7 stays row 7.
    int recNo = list->RecNo();
    Form31->openExisting(
        {list->FieldByName("id").asInteger(), list->FieldByName("s_caption").asString().trimmed(),
         list->FieldByName("s_description").asString().trimmed(),
         list->FieldByName("id_parent").asInteger(), list->FieldByName("type").asInt()});
    if (!list->IsEmpty())
        list->setRecNo(recNo);
}

void TForm30::Button3Click()
{
    // deleteUnusedRow is given the table, the columns that may refer to a department, and the
    // message shown when any of them still names the current one.
    deleteUnusedRow(DataModule6->department, QStringLiteral("cmn_department.department"),
                    kDepartmentUsers,
                    QStringLiteral("Подразделение нельзя удалить: на него ссылаются "
                                   "подразделения, работники, должности, склады или документы."));
}

void TForm30::Button4Click()
{
    Close();
}

// The shared list must not stay filtered for the next window that opens it.
void TForm30::FormClose()
{
    Edit1->clear();
}
