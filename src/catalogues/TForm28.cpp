/*
 * Lists nomenclature kinds from the shared DataModule6->nomenclature query, with a search box on
 * s_caption. Add and edit open Form29, whose bool result says whether anything was saved; the list
 * is refreshed only then. Delete goes through deleteUnusedRow. A button cell in each row opens
 * Form3 filtered to the items of that kind.
 */
#include "TForm28.h"

#include <catalogues/TForm29.h>
#include <catalogues/TForm3.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/SearchBox.h>
#include <windowhelpers/ListActions.h>

TForm28::TForm28(QWidget* parent) : ui::Form(QStringLiteral("Form28"), parent)
{
    setCaption(QStringLiteral("Номенклатура"));
    ui::ButtonRow buttons(*this);
    buttons.add(Button5, "Button5").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button4, "Button4");
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(DataModule6->nomenclature);
    DBGridEh1->addColumn(QStringLiteral("s_caption"), QStringLiteral("Наименование"), 260);
    DBGridEh1->addColumn(QStringLiteral("s_department"), QStringLiteral("Подразделение"), 200);
    // The items column has no title and is drawn as a button; its click arrives through
    // cellButtonClicked.
    DBGridEh1->addColumn(QStringLiteral("items"), QString(), 24, ui::GridColumn::Button);
    Edit1->attach(DataModule6->nomenclature, QStringLiteral("s_caption"));

    setLayout(ui::column({Edit1, DBGridEh1, buttons.layout()}));
    resize(540, 420);

    ui::on(Button5, &QPushButton::clicked, this, &TForm28::Button5Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm28::Button2Click);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm28::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm28::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm28::Button4Click);
    ui::on(DBGridEh1, &ui::DataGrid::cellButtonClicked, this, &TForm28::DBGridEh1ItemsButtonClick);
}

void TForm28::browse()
{
    // The search box is cleared each time, so the list never opens narrowed by an earlier search.
    db::QueryScope kinds(DataModule6->nomenclature);
    Edit1->clear();
    ShowModal();
}

void TForm28::Button5Click()
{
    // Form29 does not refresh on its own, so the refresh happens here and only after a save.
    if (Form29->openNew())
        DataModule6->nomenclature->Refresh();
}

void TForm28::Button2Click()
{
    db::Query* list = DataModule6->nomenclature;
    if (list->IsEmpty())
        return;
    // Id, trimmed caption and department come from the current row; a cancelled edit leaves the
    // list untouched.
    if (Form29->openExisting(list->FieldByName("id").asInteger(),
                             list->FieldByName("s_caption").asString().trimmed(),
                             list->FieldByName("id_department").asInteger()))
        list->Refresh();
}

// A kind that items belong to stays: they would lose their kind.
void TForm28::Button3Click()
{
    deleteUnusedRow(DataModule6->nomenclature, QStringLiteral("cmn_inventory_items.nomenclature"),
                    {{"cmn_inventory_items.inventory_items.id_nom"}},
                    QStringLiteral("Вид номенклатуры нельзя удалить: к нему относятся ТМЦ."));
}

void TForm28::Button4Click()
{
    Close();
}

void TForm28::DBGridEh1ItemsButtonClick()
{
    db::Query* kinds = DataModule6->nomenclature;
    if (kinds->IsEmpty())
        return;
    // Form3 filters its items by id_nom equal to this id and presets the kind for new items.
    Form3->browseKind(kinds->FieldByName("id").asInteger());
}
