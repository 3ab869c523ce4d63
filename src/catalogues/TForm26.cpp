/*
 * Lists staff positions from the shared DataModule6->staffpos query, with a search box bound to
 * s_caption. Add and edit hand off to Form27, which saves the row and refreshes that same query.
 * Delete goes through deleteUnusedRow with the person column that refers to a position.
 * Double-clicking a row edits it just like Button2.
 */
#include "TForm26.h"

#include <catalogues/TForm27.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/SearchBox.h>
#include <windowhelpers/ListActions.h>

TForm26::TForm26(QWidget* parent) : ui::Form(QStringLiteral("Form26"), parent)
{
    setCaption(QStringLiteral("Должности"));
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button4, "Button4");

    DBGrid1->setQuery(DataModule6->staffpos);
    DBGrid1->addColumn(QStringLiteral("s_caption"), QStringLiteral("Наименование"), 220);
    DBGrid1->addColumn(QStringLiteral("s_description"), QStringLiteral("Описание"), 220);
    DBGrid1->addColumn(QStringLiteral("s_dep"), QStringLiteral("Подразделение"), 200);
    Edit1->attach(DataModule6->staffpos, QStringLiteral("s_caption"));

    setLayout(ui::column({Edit1, DBGrid1, buttons.layout()}));
    resize(680, 420);

    ui::on(Button1, &QPushButton::clicked, this, &TForm26::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm26::Button2Click);
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm26::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm26::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm26::Button4Click);

    setDefaultButton(Button1);
}

void TForm26::browse()
{
    // The scope object lives until browse returns, which is after the modal window has closed.
    db::QueryScope list(DataModule6->staffpos);
    ShowModal();
}

void TForm26::Button1Click()
{
    // No refresh is needed here; Form27 refreshes staffpos itself after a save.
    Form27->openNew();
}

void TForm26::Button2Click()
{
    db::Query* list = DataModule6->staffpos;
    if (list->IsEmpty())
        return;
    // The row number is kept because Form27's refresh can move the cursor. For example, after
    // editing row 5 the list is put back on row 5 unless it has become empty.
    int recNo = list->RecNo();
    Form27->openExisting({list->FieldByName("id").asInteger(),
                          list->FieldByName("s_caption").asString().trimmed(),
                          list->FieldByName("s_description").asString().trimmed(),
                          list->FieldByName("id_department").asInteger()});
    if (!list->IsEmpty())
        list->setRecNo(recNo);
}

void TForm26::Button3Click()
{
    // The message is shown when cmn_contractor.person.id_staffpos still points at the row.
    deleteUnusedRow(DataModule6->staffpos, QStringLiteral("hrms_staffpos.staffpos"),
                    {{"cmn_contractor.person.id_staffpos"}},
                    QStringLiteral("Должность нельзя удалить: она указана у работников."));
}

void TForm26::Button4Click()
{
    Close();
}

// The shared list must not stay filtered for the next window that opens it.
void TForm26::FormClose()
{
    Edit1->clear();
}
