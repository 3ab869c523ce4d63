#include "TForm5.h"

#include "TForm11.h"
#include "TForm2.h"
#include "TForm43.h"
#include "TForm61.h"
#include "TForm68.h"

#include <ListActions.h>
#include <QLineEdit>
#include <QPushButton>
#include <TDataModule6.h>
#include <db/Table.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/SearchBox.h>

namespace {

// Rows that keep a person's id: work, timesheets, documents and logins.
const QStringList kPersonUsers = {
    QStringLiteral("accounts_dep.smena where w_id=%1"),
    QStringLiteral("accounts_dep.h_tabel where w_id=%1"),
    QStringLiteral("accounts_dep.person_temp where id_person=%1"),
    QStringLiteral("mnf_app.app_doc where id_person=%1"),
    QStringLiteral("stk_purchase.purchase_doc where id_person=%1"),
    QStringLiteral("stk_stocks.stock_out where id_person=%1"),
    QStringLiteral("adm_user.users where id_person=%1"),
};

} // namespace

TForm5::TForm5(QWidget* parent) : ui::Form(QStringLiteral("Form5"), parent)
{
    setCaption(QStringLiteral("Список рабочих (5)"));
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Добавить"));
    Button2 = ui::make<QPushButton>(this, "Button2", QStringLiteral("Изменить"));
    Button3 = ui::make<QPushButton>(this, "Button3", QStringLiteral("Удалить"));
    Button4 = ui::make<QPushButton>(this, "Button4", QStringLiteral("Выход"));

    DBGrid1->setQuery(DataModule6->workers);
    DBGrid1->addColumn(QStringLiteral("s_caption"), QStringLiteral("ФИО"), 240);
    DBGrid1->addColumn(QStringLiteral("s_staffpos"), QStringLiteral("Должность"), 160);
    DBGrid1->addColumn(QStringLiteral("s_department"), QStringLiteral("Подразделение"), 160);
    DBGrid1->addColumn(QStringLiteral("s_role"), QStringLiteral("Роль"), 120);
    Edit1->attach(DataModule6->workers, QStringLiteral("s_caption"));

    setLayout(ui::column({Edit1, DBGrid1,
                          ui::row({Button1, Button2, Button3, ui::Item::stretch(), Button4})}));
    resize(720, 460);

    ui::on(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm5::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm5::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm5::Button4Click);

    setDefaultButton(Button1);
    setCancelButton(Button4);
}

ui::ListControls TForm5::listControls()
{
    return {Button1, Button2, Button3, Edit1};
}

void TForm5::prepareToPick(int tag)
{
    ui::enterPickMode(*this, listControls(), tag);
}

void TForm5::restoreAfterPick()
{
    ui::leavePickMode(*this, listControls());
}

void TForm5::FormActivate()
{
    picked = 0;
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm5::Button1Click()
{
    Form2->Edit1->clear();
    Form2->Edit2->clear();
    Form2->Edit3->clear();
    Form2->setCaption(QStringLiteral("Заведение данных нового работника"));
    Form2->Tag = 1;
    for (db::Table* table : {Form2->staffpos, Form2->roles, Form2->department}) {
        table->Open();
        table->First();
    }
    Form2->ShowModal();
    refreshList(DataModule6->workers);
}

void TForm5::Button2Click()
{
    switch (Tag) {
    case 0:
        editEmployee();
        break;
    case 11:
        pickForWorkEntry();
        break;
    case 43:
        pickPerson(Form43->person_id, Form43->Edit2);
        break;
    case 61:
        pickPerson(Form61->person_id, Form61->Edit2);
        break;
    case 68:
        pickPerson(Form68->employee_id, Form68->Edit2);
        break;
    default:
        break;
    }
}

void TForm5::editEmployee()
{
    db::Query* list = DataModule6->workers;
    if (list->IsEmpty())
        return;
    int recNo = list->RecNo();
    Form2->setCaption(QStringLiteral("Изменение данных работника"));
    Form2->Tag = 2;
    for (db::Table* table : {Form2->staffpos, Form2->roles, Form2->department}) {
        table->Close();
        table->Open();
    }
    Form2->Edit1->setText(list->FieldByName("s_second_name").asString().trimmed());
    Form2->Edit2->setText(list->FieldByName("s_first_name").asString().trimmed());
    Form2->Edit3->setText(list->FieldByName("s_third_name").asString().trimmed());
    Form2->LCB_roles->setKeyValue(list->FieldByName("role_id").asInteger());
    Form2->LCB_department->setKeyValue(list->FieldByName("dep_id").asInteger());
    Form2->LCB_staffpos->setKeyValue(list->FieldByName("staff_id").asInteger());
    Form2->person_id = list->FieldByName("id").asInt();
    Form2->ShowModal();
    list->Close();
    list->Open();
    if (!list->IsEmpty())
        list->setRecNo(recNo);
}

// The work entry keeps its main worker; choosing that same person again picks nobody.
void TForm5::pickForWorkEntry()
{
    db::Query* list = DataModule6->workers;
    picked = 0;
    if (!list->IsEmpty()) {
        int id = list->FieldByName("id").asInt();
        if (Form11->main_worker_id == 0)
            Form11->Edit1->setText(list->FieldByName("s_caption").asString().trimmed());
        if (id != Form11->main_worker_id) {
            Form11->worker_id = id;
            Form11->picked_person_id = id;
            picked = 1;
        }
    }
    Close();
}

void TForm5::pickPerson(int& personId, QLineEdit* nameBox)
{
    db::Query* list = DataModule6->workers;
    if (!list->IsEmpty()) {
        personId = list->FieldByName("id").asInt();
        if (personId != 0)
            nameBox->setText(list->FieldByName("s_caption").asString().trimmed());
    }
    Close();
}

void TForm5::Button3Click()
{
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
