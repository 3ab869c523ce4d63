/*
 * Role list window over DataModule6->role, shown modally from browse(). Add opens the Form58
 * editor empty, and Edit or a double-click opens it on the current row. Each editor call returns
 * only once its modal window closes, so the list is refreshed right after it to show the written
 * row. The role query is opened on every activation and closed when the window closes.
 */
#include "TForm35.h"

#include <catalogues/TForm58.h>

#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <windowhelpers/ListActions.h>

TForm35::TForm35(QWidget* parent) : ui::Form(QStringLiteral("Form35"), parent)
{
    setCaption(QStringLiteral("Роли"));
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button4, "Button4");

    // The grid shows the role query's rows; the column names must match fields that query selects.
    DBGridEh1->setQuery(DataModule6->role);
    DBGridEh1->addColumn(QStringLiteral("s_caption"), QStringLiteral("Наименование"), 220);
    DBGridEh1->addColumn(QStringLiteral("s_name"), QStringLiteral("Системное имя"), 140);
    DBGridEh1->addColumn(QStringLiteral("d_begin"), QStringLiteral("Дата начала"), 90);
    DBGridEh1->addColumn(QStringLiteral("d_end"), QStringLiteral("Дата оконч."), 90);
    DBGridEh1->addColumn(QStringLiteral("yesno"), QStringLiteral("Активна"), 60);

    setLayout(ui::column({Edit1, DBGridEh1, buttons.layout()}));
    resize(640, 400);

    // Persons keep their role, so roles are not deleted; "Удалить" stays without action.
    ui::on(Button1, &QPushButton::clicked, this, &TForm35::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm35::Button2Click);
    // A double-click on a row takes the same path as the Edit button.
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm35::Button2Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm35::Button4Click);

    setDefaultButton(Button1);
}

void TForm35::FormActivate()
{
    // Reopening on each activation rereads roles changed in other windows.
    DataModule6->role->Open();
}

void TForm35::FormClose()
{
    DataModule6->role->Close();
}

void TForm35::browse()
{
    // The role list is held in a db::QueryScope for as long as the modal window is up.
    db::QueryScope list(DataModule6->role);
    Tag = 0;
    ShowModal();
}

void TForm35::Button1Click()
{
    Form58->openNew();
    // Form58 shows modally, so by this point any new row is written and Refresh can show it.
    DataModule6->role->Refresh();
}

void TForm35::Button2Click()
{
    db::Query* list = DataModule6->role;
    // With no rows there is no current role to pass, so nothing opens.
    if (list->IsEmpty())
        return;
    // Fields go into RoleData in its order: id, trimmed caption, trimmed system name, active flag.
    Form58->openExisting({list->FieldByName("id").asInteger(),
                          list->FieldByName("s_caption").asString().trimmed(),
                          list->FieldByName("s_name").asString().trimmed(),
                          list->FieldByName("b_active").asBoolean()});
    list->Refresh();
}

void TForm35::Button4Click()
{
    Close();
}
