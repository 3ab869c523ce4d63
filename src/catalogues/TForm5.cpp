/*
 * Employee list over DataModule6->workers that serves both as a catalogue and as a person picker.
 * browse() shows it with Tag 0, where Edit and a double-click open the Form2 editor. pick() shows
 * it in a PickScope for the asking window's mode, and there the same actions store the current row
 * in chosen_ and close. Delete refuses a person still referenced by any column in kPersonUsers.
 * The search box filters the shared list and is cleared on close.
 */
#include "TForm5.h"

#include <catalogues/TForm2.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/SearchBox.h>
#include <utility>
#include <windowhelpers/ListActions.h>

namespace {

// Rows that keep a person's id: work, timesheets, documents and logins.
const std::vector<Reference> kPersonUsers = {
    {"accounts_dep.smena.w_id"},
    {"accounts_dep.h_tabel.w_id"},
    {"accounts_dep.person_temp.id_person"},
    {"mnf_app.app_doc.id_person"},
    {"stk_purchase.purchase_doc.id_person"},
    {"stk_stocks.stock_out.id_person"},
    {"adm_user.users.id_person"},
};

}  // namespace

TForm5::TForm5(QWidget* parent) : ui::Form(QStringLiteral("Form5"), parent)
{
    setCaption(QStringLiteral("Список рабочих (5)"));
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button4, "Button4");

    DBGrid1->setQuery(DataModule6->workers);
    DBGrid1->addColumn(QStringLiteral("s_caption"), QStringLiteral("ФИО"), 240);
    DBGrid1->addColumn(QStringLiteral("s_staffpos"), QStringLiteral("Должность"), 160);
    DBGrid1->addColumn(QStringLiteral("s_department"), QStringLiteral("Подразделение"), 160);
    DBGrid1->addColumn(QStringLiteral("s_role"), QStringLiteral("Роль"), 120);
    // The search box filters the workers list by caption; FormClose clears it again.
    Edit1->attach(DataModule6->workers, QStringLiteral("s_caption"));

    setLayout(ui::column({Edit1, DBGrid1, buttons.layout()}));
    resize(720, 460);

    ui::on(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm5::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm5::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm5::Button4Click);

    setDefaultButton(Button1);
}

ui::ListControls TForm5::listControls()
{
    // The add, edit and delete buttons and the search box are handed to PickScope while picking.
    return {Button1, Button2, Button3, Edit1};
}

void TForm5::browse()
{
    db::QueryScope list(DataModule6->workers);
    Tag = 0;
    ShowModal();
}

std::optional<PickedPerson> TForm5::pick(PickMode mode)
{
    db::QueryScope list(DataModule6->workers);
    ui::PickScope picking(*this, listControls(), mode);
    // Cleared first so that an earlier pick's choice is never returned again.
    chosen_.reset();
    ShowModal();
    // std::exchange returns the choice and leaves chosen_ empty for the next call.
    return std::exchange(chosen_, std::nullopt);
}

void TForm5::FormActivate()
{
    // Focus goes to the search box only when it is visible.
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm5::Button1Click()
{
    Form2->openNew();
    DataModule6->workers->Refresh();
}

void TForm5::Button2Click()
{
    db::Query* list = DataModule6->workers;
    // Tag 0 is browsing: the row is edited. Any other Tag, such as a PickMode of 11, is treated as
    // picking.
    if (Tag == 0) {
        editEmployee();
        return;
    }
    // Closing on an empty list leaves chosen_ unset, so pick() returns nothing.
    if (!list->IsEmpty())
        chosen_ = PickedPerson{list->FieldByName("id").asInteger(),
                               list->FieldByName("s_caption").asString().trimmed()};
    Close();
}

void TForm5::editEmployee()
{
    db::Query* list = DataModule6->workers;
    if (list->IsEmpty())
        return;
    // Both lambdas read a field of the row that is current when they run.
    auto text = [list](const char* field) {
        return list->FieldByName(QLatin1String(field)).asString().trimmed();
    };
    auto id = [list](const char* field) {
        return list->FieldByName(QLatin1String(field)).asInteger();
    };
    // Arguments follow the editor's order: id, surname, first name, patronymic, then department,
    // staff position and role ids.
    Form2->openExisting({id("id"), text("s_second_name"), text("s_first_name"),
                         text("s_third_name"), id("dep_id"), id("staff_id"), id("role_id")});
    // The editor is modal, so the refresh runs after any save.
    list->Refresh();
}

void TForm5::Button3Click()
{
    // Passes the table, the referencing columns, the refusal text and the confirmation question.
    deleteUnusedRow(DataModule6->workers, QStringLiteral("cmn_contractor.person"), kPersonUsers,
                    QStringLiteral("Работника нельзя удалить: на него ссылаются записи "
                                   "о работе, табель, документы или логин."),
                    QStringLiteral("Удалить работника?"));
}

void TForm5::Button4Click()
{
    Close();
}

// The shared list must not stay filtered for the next window that opens it.
void TForm5::FormClose()
{
    Edit1->clear();
}
