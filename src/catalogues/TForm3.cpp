#include "TForm3.h"

#include "TForm33.h"
#include "TForm4.h"
#include "TForm40.h"
#include "TForm44.h"
#include "TForm63.h"
#include "TForm7.h"

#include <ListActions.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <TDataModule6.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>
#include <ui/SearchBox.h>
#include <ui/SortToggle.h>

namespace {

// Fills a caller's box or label by its component name; callers not built yet have none.
void setChildText(QWidget* caller, const char* name, const QString& text)
{
    if (!caller)
        return;
    if (auto* box = caller->findChild<QLineEdit*>(QLatin1String(name)))
        box->setText(text);
    else if (auto* label = caller->findChild<QLabel*>(QLatin1String(name)))
        label->setText(text);
}

qint64 integerOf(const db::Query* list, const QString& field)
{
    return list->hasField(field) ? list->FieldByName(field).asInteger() : 0;
}

QString textOf(const db::Query* list, const QString& field)
{
    return list->hasField(field) ? list->FieldByName(field).asString().trimmed() : QString();
}

PickedItem currentItem(const db::Query* list)
{
    PickedItem item;
    item.id = integerOf(list, QStringLiteral("id"));
    item.marka = textOf(list, QStringLiteral("marka"));
    item.id_msm = integerOf(list, QStringLiteral("id_msm"));
    item.s_identification = textOf(list, QStringLiteral("s_identification"));
    item.ral = int(integerOf(list, QStringLiteral("ral")));
    item.id_gds = integerOf(list, QStringLiteral("id_gds"));
    return item;
}

} // namespace

TForm3::TForm3(QWidget* parent) : ui::Form(QStringLiteral("Form3"), parent)
{
    setCaption(QStringLiteral("ТМЦ (3)"));
    pt_cnt = new db::Query(DataModule6->ADO_DB, this);
    pt_cnt->setSQL(QStringLiteral("select count(*) as cnt from mnf_proc_tech.proc_tech pt "
                                  "where pt.id_inventory_items = :id_ii"));

    Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Добавить"));
    Button2 = ui::make<QPushButton>(this, "Button2", QStringLiteral("Изменить"));
    Button3 = ui::make<QPushButton>(this, "Button3", QStringLiteral("Удалить"));
    Button8 = ui::make<QPushButton>(this, "Button8", QStringLiteral("Выход"));
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    DBGridEh1 = ui::make<ui::DataGrid>(this, "DBGridEh1");
    DBGridEh1->setQuery(DataModule6->inventory_items);
    DBGridEh1->addColumns({{"marka", "Наименование", 240},
                           {"s_nom", "Вид номенклатуры", 140},
                           {"cost_price", "Себес.", 70},
                           {"s_identification", "Ед. изм.", 60},
                           {"width", "Длина", 60},
                           {"thick", "Толщина", 60},
                           {"massa_kg", "Масса", 60},
                           {"massa", "Расх. МТР", 70},
                           {"s_ral", "Краска", 50},
                           {"ral_cons", "Расх. кр.", 60},
                           {"s_type", "Тип ТМЦ", 120}});
    DBGridEh1->addColumn(QStringLiteral("tp_cnt"), QStringLiteral("ТП"), 40,
                         ui::GridColumn::Button);
    Edit1->attach(DataModule6->inventory_items, QStringLiteral("marka"), ui::SearchBox::Anywhere,
                  ui::SearchBox::ArrowsOnly);

    setLayout(ui::column({Edit1, DBGridEh1,
                          ui::row({Button1, Button2, Button3, ui::Item::stretch(), Button8})}));
    resize(1100, 520);

    ui::on(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    ui::on(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, &TForm3::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    ui::on(Button8, &QPushButton::clicked, this, &TForm3::Button8Click);
    ui::on(DBGridEh1, &ui::DataGrid::titleClicked, this, &TForm3::DBGridEh1TitleClick);
    ui::on(DBGridEh1, &ui::DataGrid::cellButtonClicked, this,
           &TForm3::DBGridEh1ProcessButtonClick);

    setDefaultButton(Button2);
    setCancelButton(Button8);
}

void TForm3::FormActivate()
{
    db::Query* items = DataModule6->inventory_items;
    if (!items->Active())
        items->Open();
    items->setSort(QStringLiteral("marka, s_nom ASC"));
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm3::FormClose()
{
    DataModule6->inventory_items->Close();
    kind_preset = -1;
}

void TForm3::DBGridEh1TitleClick(const QString& field)
{
    db::Query* items = DataModule6->inventory_items;
    if (field == QLatin1String("marka"))
        ui::toggleSort(items, QStringLiteral("marka, s_nom ASC"),
                       QStringLiteral("marka DESC, s_nom ASC"));
    else if (field == QLatin1String("s_nom"))
        ui::toggleSort(items, QStringLiteral("s_nom, marka ASC"),
                       QStringLiteral("s_nom DESC, marka ASC"));
}

void TForm3::Button1Click()
{
    db::Query* items = DataModule6->inventory_items;
    int recNo = items->RecNo();
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{
             Form7->Edit1, Form7->Edit2, Form7->Edit3, Form7->Edit4, Form7->Edit5, Form7->Edit6})
        box->clear();
    Form7->openLists();
    Form7->combo_nomenclature->setKeyValue(kind_preset);
    Form7->Tag = 1;
    Form7->ShowModal();
    Form7->msm->Close();
    Form7->operation_state->Close();
    if (items->Active() && !items->IsEmpty())
        items->setRecNo(recNo);
}

void TForm3::Button2Click()
{
    db::Query* items = DataModule6->inventory_items;
    if (!items->Active() || items->IsEmpty())
        return;
    int recNo = items->RecNo();
    if (Tag == 0)
        editCurrentItem();
    else if (pickCurrentItem())
        Close();
    if (items->Active() && !items->IsEmpty())
        items->setRecNo(recNo);
}

void TForm3::editCurrentItem()
{
    db::Query* items = DataModule6->inventory_items;
    Form7->openLists();
    Form7->Tag = 2;
    auto text = [items](const char* field) {
        return items->FieldByName(QLatin1String(field)).asString().trimmed();
    };
    Form7->Edit1->setText(text("marka"));
    Form7->Edit2->setText(text("massa"));
    Form7->Edit3->setText(text("width"));
    Form7->Edit4->setText(text("thick"));
    Form7->Edit5->setText(text("ral_cons"));
    Form7->Edit6->setText(text("massa_kg"));
    Form7->combo_nomenclature->setKeyValue(items->FieldByName("id_nom").asInteger());
    Form7->cb_operation_state->setKeyValue(items->FieldByName("id_type").asInteger());
    Form7->cb_msm->setKeyValue(items->FieldByName("id_msm").asInteger());
    Form7->ShowModal();
    Form7->msm->Close();
    Form7->operation_state->Close();
}

bool TForm3::itemHasProcess(qint64 id)
{
    pt_cnt->Close();
    pt_cnt->setParam(QStringLiteral("id_ii"), id);
    pt_cnt->Open();
    qint64 count = pt_cnt->FieldByName("cnt").asInteger();
    pt_cnt->Close();
    return count > 0;
}

bool TForm3::pickCurrentItem()
{
    picked = currentItem(DataModule6->inventory_items);
    switch (Tag) {
    case 3:
        Form33->Edit4->setText(picked.marka);
        Form33->material_id = picked.id;
        return true;
    case 33:
        Form33->Edit2->setText(picked.marka);
        Form33->Edit3->setText(picked.marka);
        Form33->item_id = picked.id;
        return true;
    case 4:
        setChildText(Form40, "Edit2", picked.marka);
        setChildText(Form40, "Label5", picked.s_identification);
        return true;
    case 5:
        if (!itemHasProcess(picked.id)) {
            ui::showError(QStringLiteral("Техпроцесс не найден!"));
            return false;
        }
        setChildText(Form44, "Edit2", picked.marka);
        setChildText(Form44, "Label2", picked.s_identification);
        return true;
    case 63:
        setChildText(Form63, "Edit2", picked.marka);
        setChildText(Form63, "Label2", picked.s_identification);
        return true;
    default:
        return false;
    }
}

void TForm3::Button3Click()
{
    deleteCurrentRow(DataModule6->inventory_items,
                     QStringLiteral("cmn_inventory_items.inventory_items"));
}

void TForm3::Button8Click()
{
    Close();
}

void TForm3::DBGridEh1ProcessButtonClick()
{
    db::Query* items = DataModule6->inventory_items;
    // Picking for a process: the process list is already open beneath and owns its dataset.
    if (!items->Active() || items->IsEmpty() || Form4->isVisible())
        return;
    db::Query* processes = DataModule6->proc_tech;
    processes->setFilter(QStringLiteral("id_inventory_items=")
                         + items->FieldByName("id").asString());
    processes->setFiltered(true);
    processes->Open();
    Form4->item_id = items->FieldByName("id").asInteger();
    Form4->item_marka = items->FieldByName("marka").asString().trimmed();
    Form4->Tag = 2;
    Form4->ShowModal();
    Form4->Tag = 0;
    processes->Close();
    processes->setFiltered(false);
}
