/*
 * Lists technological processes from DataModule6->proc_tech in a grid, with a search box on the
 * item column, sorting by column title, and add, edit and delete buttons. browse shows every
 * process, while browseItem filters the same query to one item and records that item so a new
 * process starts on it. Add and edit open Form33 modally and refresh the list once it closes.
 * Delete goes through deleteUnusedRow, which is given the tables in kProcessUsers that may still
 * reference the process.
 */
#include "TForm4.h"

#include <processes/TForm33.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/SearchBox.h>
#include <ui/SortToggle.h>
#include <windowhelpers/ListActions.h>

namespace {

// A process whose operations were copied for request lines or named by work records stays:
// deleting it would take the operations those rows join.
const std::vector<Reference> kProcessUsers = {
    {"mnf_proc_tech.tp_operation.tp_id"},
    {.column = "mnf_proc_tech.tp_operation.operation_id",
     .through = "mnf_operation.operation.id_proc_tech"},
    {.column = "accounts_dep.smena.o_id", .through = "mnf_operation.operation.id_proc_tech"},
};

}  // namespace

// Builds the grid over the shared proc_tech query, with one column per field shown, and the button
// row with the search box placed to the left of Exit.
TForm4::TForm4(QWidget* parent) : ui::Form(QStringLiteral("Form4"), parent)
{
    setCaption(QStringLiteral("Техпроцессы (4)"));
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    DBGrid1->setQuery(DataModule6->proc_tech);
    DBGrid1->addColumn(QStringLiteral("id"), QStringLiteral("Номер"), 60);
    DBGrid1->addColumn(QStringLiteral("s_ii"), QStringLiteral("Изделие"), 220);
    DBGrid1->addColumn(QStringLiteral("s_gds"), QStringLiteral("Материал"), 220);
    DBGrid1->addColumn(QStringLiteral("s_caption"), QStringLiteral("Наименование"), 220);
    DBGrid1->addColumn(QStringLiteral("full_price"), QStringLiteral("Цена"), 80);
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    Edit1->attach(DataModule6->proc_tech, QStringLiteral("s_ii"));
    buttons.left(Edit1).exit(Button9, "Button9");

    setLayout(ui::column({DBGrid1, buttons.layout()}));
    resize(860, 460);

    ui::on(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    // Double-clicking a row does the same as the edit button.
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm4::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    ui::on(Button9, &QPushButton::clicked, this, &TForm4::Button9Click);
    ui::on(DBGrid1, &ui::DataGrid::titleClicked, this, &TForm4::DBGrid1TitleClick);

    setDefaultButton(Button1);
}

void TForm4::browse()
{
    db::QueryScope processes(DataModule6->proc_tech);
    // Button1Click reads Tag, so the all-processes mode makes Add open an empty process.
    Tag = AllProcesses;
    ShowModal();
}

void TForm4::browseItem(qint64 itemId, const QString& marka)
{
    // The item list may be showing above this list, picking for its process window: a
    // window is shown once at a time.
    if (isVisible())
        return;
    db::QueryScope processes(DataModule6->proc_tech);
    // A search left from before would take the item filter's place.
    Edit1->clear();
    // The filter is built from QString::number, so it is an equality test on the item id column,
    // for example "id_inventory_items=42".
    processes->setFilter(QStringLiteral("id_inventory_items=") + QString::number(itemId));
    processes->setFiltered(true);
    item_id_ = itemId;
    item_marka_ = marka;
    Tag = ItemProcesses;
    ShowModal();
    // Once the modal window closes, the form is put back into its all-processes mode.
    Tag = AllProcesses;
}

// Each time the window activates, non-blank search text is applied again as a prefix filter on
// s_ii.
void TForm4::FormActivate()
{
    if (Edit1->isVisible())
        Edit1->setFocus();
    QString text = Edit1->text();
    // Blank text leaves the current filter as it is, so the item filter set by browseItem stays in
    // force.
    if (!text.trimmed().isEmpty()) {
        DataModule6->proc_tech->setFilter(
            ui::SearchBox::filterFor(QStringLiteral("s_ii"), text, ui::SearchBox::Prefix));
        DataModule6->proc_tech->setFiltered(true);
    }
}

void TForm4::DBGrid1TitleClick(const QString& field)
{
    struct Order {
        const char* field;
        const char* ascending;
        const char* descending;
    };
    // For each sortable column there is an ascending order and a descending one, and the
    // descending order adds tie-breakers. Clicking "s_ii", for instance, passes "s_ii ASC" and
    // "s_ii DESC, id ASC" to ui::toggleSort. A title not listed here, such as s_gds, matches
    // nothing and does nothing.
    static const Order orders[] = {
        {"id", "id ASC", "id DESC, s_ii ASC"},
        {"s_ii", "s_ii ASC", "s_ii DESC, id ASC"},
        {"s_caption", "s_caption  ASC", "s_caption DESC, s_ii, id ASC"},
        {"full_price", "full_price, s_ii, id ASC", "full_price DESC, s_ii, id ASC"},
    };
    for (const Order& o : orders)
        if (field == QLatin1String(o.field))
            ui::toggleSort(DataModule6->proc_tech, QLatin1String(o.ascending),
                           QLatin1String(o.descending));
}

void TForm4::Button1Click()
{
    // In item mode the new process gets the item that browseItem stored.
    if (Tag == ItemProcesses)
        Form33->openNewForItem(item_id_, item_marka_);
    else
        Form33->openNew();
    // A process saved there, and its operations' prices, show in this list.
    DataModule6->proc_tech->Refresh();
}

void TForm4::Button2Click()
{
    db::Query* processes = DataModule6->proc_tech;
    // With no open query or no rows there is nothing to edit.
    if (!processes->Active() || processes->IsEmpty())
        return;
    auto text = [processes](const char* field) {
        return processes->FieldByName(QLatin1String(field)).asString().trimmed();
    };
    auto id = [processes](const char* field) {
        return processes->FieldByName(QLatin1String(field)).asInteger();
    };
    // The values go into ProcessHeader in its field order: id, item id, item marka, caption,
    // material id, material marka. Text fields are trimmed.
    Form33->openExisting({id("id"), id("id_inventory_items"), text("s_ii"), text("s_caption"),
                          id("id_gds"), text("s_gds")});
    // The row may have changed or gained new operation prices in Form33, so the list is read
    // again.
    processes->Refresh();
}

// The database removes the process's operations with it.
void TForm4::Button3Click()
{
    // The arguments are the table, the references that block deletion, the message shown when one
    // exists, and the confirmation question.
    deleteUnusedRow(DataModule6->proc_tech, QStringLiteral("mnf_proc_tech.proc_tech"),
                    kProcessUsers,
                    QStringLiteral("Техпроцесс нельзя удалить: его операции уже в работе "
                                   "по заявкам."),
                    QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?"));
}

void TForm4::Button9Click()
{
    // In browseItem, closing ends ShowModal, and control returns there to reset Tag.
    Close();
}
