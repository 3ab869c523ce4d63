/*
 * A modal window for a technological process's header (product, name and source material) and its
 * operations. edit fills the header from a ProcessHeader, binds the shared DataModule6->operation
 * query to the process id, opens the total-price query and shows the window. Button4Click saves
 * the header by insert or update. Until a new process is saved, the operation buttons stay
 * disabled, because operations need its id. Adding or editing an operation goes through Form10 and
 * refreshes the list and the total on success; deletion goes through deleteUnusedRow with the
 * references in kOperationUsers.
 */
#include "TForm33.h"

#include <catalogues/TForm3.h>
#include <catalogues/TForm303.h>
#include <processes/TForm10.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <db/SqlText.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/NumberDisplay.h>
#include <ui/PickButton.h>
#include <windowhelpers/ListActions.h>

namespace {

// An operation copied for request lines or named by work records stays: those rows join it.
const std::vector<Reference> kOperationUsers = {
    {"mnf_proc_tech.tp_operation.operation_id"},
    {"accounts_dep.smena.o_id"},
};

}  // namespace

TForm33::TForm33(QWidget* parent) : ui::Form(QStringLiteral("Form33"), parent)
{
    setCaption(QStringLiteral("Список операций (33)"));
    full_price = new db::Query(DataModule6->ADO_DB, this);
    // Sums the prices of the process's operations; with no operations the sum is null, which
    // showTotal shows as an empty label.
    full_price->setSQL(QStringLiteral("select sum(o.price) as full_price from "
                                      "mnf_operation.operation o where o.id_proc_tech = :id_pt"));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Техпроцесс № "));
    Edit2 = ui::make<QLineEdit>(GroupBox1, "Edit2");
    Edit2->setReadOnly(true);
    Button5 = ui::pickButton(GroupBox1, "Button5");
    Edit3 = ui::make<QLineEdit>(GroupBox1, "Edit3");
    Edit4 = ui::make<QLineEdit>(GroupBox1, "Edit4");
    Edit4->setReadOnly(true);
    Button7 = ui::pickButton(GroupBox1, "Button7");
    Button6 = ui::make<QPushButton>(GroupBox1, "Button6", QStringLiteral("Сохранить"));
    price = ui::make<QLabel>(GroupBox1, "price");
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    DBGrid1->setQuery(DataModule6->operation);
    DBGrid1->addColumn(QStringLiteral("orderby"), QStringLiteral("Номер п.п."), 80);
    DBGrid1->addColumn(QStringLiteral("s_type"), QStringLiteral("Операция"), 240);
    DBGrid1->addColumn(QStringLiteral("s_state"), QStringLiteral("Результат"), 160);
    DBGrid1->addColumn(QStringLiteral("price"), QStringLiteral("Цена"), 80);
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.right(Button4, "Button4", QStringLiteral("Сохранить и выйти"))
        .cancel(Button8, "Button8");

    QGridLayout* header = ui::fieldRows({{"Label1", "Изделие:", Edit2, Button5},
                                         {"Label2", "Наименование ТП:", Edit3, nullptr, 2},
                                         {"Label3", "Исходный ТМЦ:", Edit4, Button7}});
    header->addLayout(
        ui::row({Button6, ui::Item::stretch(),
                 ui::make<QLabel>(GroupBox1, "Label4", QStringLiteral("Итого:")), price}),
        header->rowCount(), 1, 1, 2);
    GroupBox1->setLayout(header);
    setLayout(ui::column({GroupBox1, DBGrid1, buttons.layout()}));
    resize(640, 520);

    ui::on(Button1, &QPushButton::clicked, this, &TForm33::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm33::Button2Click);
    // A double-click on a row does the same as the edit button.
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm33::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm33::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm33::Button4Click);
    // "Сохранить и выйти" closes whatever the save did.
    ui::on(Button4, &QPushButton::clicked, this, [this] { Close(); });
    // Button6 saves the header without closing the window.
    ui::on(Button6, &QPushButton::clicked, this, &TForm33::Button4Click);
    ui::on(Button5, &QPushButton::clicked, this, &TForm33::Button5Click);
    ui::on(Button7, &QPushButton::clicked, this, &TForm33::Button7Click);
    ui::on(Button8, &QPushButton::clicked, this, &TForm33::Button8Click);
    // The total label follows every open and close of the query, so a reopen updates the text and
    // a close clears it.
    ui::on(full_price, &db::Query::opened, this, &TForm33::showTotal);
    ui::on(full_price, &db::Query::closed, this, &TForm33::showTotal);

    setDefaultButton(Button1);
}

void TForm33::openNew()
{
    // A new process starts with an empty header, so all ids are zero.
    edit(New, {});
}

void TForm33::openNewForItem(qint64 itemId, const QString& marka)
{
    ProcessHeader process;
    process.itemId = itemId;
    process.itemMarka = marka;
    edit(NewForItem, process);
}

void TForm33::openExisting(const ProcessHeader& process)
{
    edit(Existing, process);
}

void TForm33::edit(int mode, const ProcessHeader& process)
{
    Tag = mode;
    process_id_ = process.id;
    item_id_ = process.itemId;
    material_id_ = process.materialId;
    Edit2->setText(process.itemMarka);
    Edit3->setText(process.caption);
    Edit4->setText(process.materialMarka);
    saved_item_ = process.itemMarka;
    // For NewForItem, the name and material baselines hold the item's marka while those fields
    // start out holding the header's caption and material marka, so headerChanged reports a change
    // whenever they differ.
    saved_name_ = mode == NewForItem ? process.itemMarka : process.caption;
    saved_material_ = mode == NewForItem ? process.itemMarka : process.materialMarka;
    GroupBox1->setTitle(QStringLiteral("Техпроцесс № ")
                        + (mode == Existing ? QString::number(process.id) : QString()));
    // Operations can be added or edited only for a process that already exists in the database.
    enableOperations(mode == Existing);
    db::Query* operations = DataModule6->operation;
    operations->Close();
    // The parameter is set while the query is closed, so the list is read for this process when it
    // opens.
    operations->setParam(QStringLiteral("id_proc_tech"), process.id);
    db::QueryScope list(operations);
    // closeTotal closes the total query once edit returns, after the modal window has closed.
    auto closeTotal = qScopeGuard([this] { full_price->Close(); });
    openTotal(process.id);
    ShowModal();
}

void TForm33::FormActivate()
{
    // The item list may be showing beneath this window: it cannot pick the item then.
    Button5->setEnabled(Form3->canPick());
}

void TForm33::openTotal(qint64 processId)
{
    full_price->Close();
    full_price->setParam(QStringLiteral("id_pt"), processId);
    full_price->Open();
}

void TForm33::refreshTotal()
{
    full_price->Close();
    full_price->Open();
}

void TForm33::showTotal()
{
    // An inactive or empty query, or a null sum, gives an empty label.
    bool shown = full_price->Active() && !full_price->IsEmpty()
        && !full_price->FieldByName("full_price").isNull();
    price->setText(shown ? ui::moneyText(full_price->FieldByName("full_price").asFloat())
                         : QString());
}

void TForm33::enableOperations(bool on)
{
    // Button4 is included, so save-and-exit also waits for an existing process; Button6 stays
    // enabled for the first save.
    for (QPushButton* button : {Button1, Button2, Button3, Button4})
        button->setEnabled(on);
}

bool TForm33::headerChanged() const
{
    return Edit2->text() != saved_item_ || Edit3->text() != saved_name_
        || Edit4->text() != saved_material_;
}

void TForm33::Button4Click()
{
    // An entirely empty header does nothing, not even show an error.
    if (Edit2->text().isEmpty() && Edit3->text().isEmpty() && Edit4->text().isEmpty())
        return;
    // An existing process with an unchanged header has nothing to write.
    if (!headerChanged() && process_id_ != 0)
        return;
    QString item = Edit2->text().trimmed();
    QString name = Edit3->text().trimmed();
    QString material = Edit4->text().trimmed();
    if (item.isEmpty() || name.isEmpty() || material.isEmpty()) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены."));
        return;
    }
    // The name must fit the column's 254 characters, and the user must confirm the save.
    if (!ui::fitsColumn(name, 254, QStringLiteral("Наименование ТП")) || !ui::askSave())
        return;
    if (Tag == New || Tag == NewForItem) {
        // The id comes from the insert itself: another client may insert meanwhile.
        db::Query insert(DataModule6->ADO_DB);
        insert.setSQL(
            QStringLiteral("insert into mnf_proc_tech.proc_tech(s_caption, "
                           "id_inventory_items, id_gds)VALUES(%1 ,%2 ,%3) "
                           "returning id")
                .arg(db::quoted(name), QString::number(item_id_), QString::number(material_id_)));
        insert.Open();
        // The list's and the total's parameters take the new id, so later refreshes read this
        // process. Tag becomes Existing, so the next save updates instead of inserting.
        process_id_ = insert.FieldByName("id").asInteger();
        GroupBox1->setTitle(QStringLiteral("Техпроцесс № ") + QString::number(process_id_));
        DataModule6->operation->setParam(QStringLiteral("id_proc_tech"), process_id_);
        full_price->setParam(QStringLiteral("id_pt"), process_id_);
        Tag = Existing;
    } else {
        DataModule6->execute(QStringLiteral("UPDATE mnf_proc_tech.proc_tech SET s_caption=%1, "
                                            "id_inventory_items=%2, id_gds=%3 where id=%4")
                                 .arg(db::quoted(name), QString::number(item_id_),
                                      QString::number(material_id_), QString::number(process_id_)));
    }
    // The baselines take the untrimmed text, because headerChanged compares the raw field text.
    saved_item_ = Edit2->text();
    saved_name_ = Edit3->text();
    saved_material_ = Edit4->text();
    enableOperations(true);
}

// The item's name is proposed as the process's name.
void TForm33::Button5Click()
{
    // Picking a product also overwrites the process name with the product's marka.
    if (auto item = Form3->pick(TForm3::ForProcessProduct)) {
        Edit2->setText(item->marka);
        Edit3->setText(item->marka);
        item_id_ = item->id;
    }
}

void TForm33::Button7Click()
{
    // With the item list beneath this window, the second list picks.
    std::optional<PickedItem> material = Form3->canPick()
        ? Form3->pick(TForm3::ForProcessMaterial)
        : Form303->pick(TForm303::ForProcessMaterial);
    if (material) {
        Edit4->setText(material->marka);
        material_id_ = material->id;
    }
}

void TForm33::Button1Click()
{
    // Both the product and the material must be chosen before an operation can be added.
    if (item_id_ == 0 || material_id_ == 0) {
        ui::showError(QStringLiteral("Необходимо выбрать издение и материал."));
        return;
    }
    // The operation list and total are refreshed only when Form10 reports a save.
    if (Form10->openNew(process_id_, item_id_)) {
        DataModule6->operation->Refresh();
        refreshTotal();
    }
}

void TForm33::Button2Click()
{
    db::Query* operations = DataModule6->operation;
    // Nothing happens with no list open or no row selected.
    if (!operations->Active() || operations->IsEmpty())
        return;
    OperationData operation;
    // The current row's values are copied so Form10 can show them without reading the shared query
    // itself.
    operation.id = operations->FieldByName("id").asInteger();
    operation.orderby = operations->FieldByName("orderby").asString();
    operation.typeId = operations->FieldByName("id_type").asInteger();
    operation.typeCaption = operations->FieldByName("s_type").asString();
    operation.stateId = operations->FieldByName("id_state").asInteger();
    operation.price = operations->FieldByName("price").asString();
    if (Form10->openExisting(operation, item_id_)) {
        operations->Refresh();
        refreshTotal();
    }
}

void TForm33::Button3Click()
{
    // The total is refreshed only when deleteUnusedRow returns true.
    if (deleteUnusedRow(DataModule6->operation, QStringLiteral("mnf_operation.operation"),
                        kOperationUsers,
                        QStringLiteral("Операцию техпроцесса нельзя удалить: она уже в работе "
                                       "по заявкам."),
                        QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?")))
        refreshTotal();
}

void TForm33::Button8Click()
{
    Close();
}
