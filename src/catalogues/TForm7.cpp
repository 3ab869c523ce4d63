/*
 * Editor for one inventory item. Three db::Table lists, for kind, type and unit, feed the lookup
 * boxes. openNew and openExisting fill the form and set Tag and the EditedRow, then edit() shows
 * it modally and returns saved_. Button1Click checks the input, builds an items::Item, and adds or
 * saves it through items after mayWrite allows it. The type and unit on screen at each close are
 * kept and preset the next time.
 */
#include "TForm7.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/Table.h>
#include <plant/catalogues/Items.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>

namespace {
// Creates a table on DataModule6->ADO_DB whose QObject parent is owner; the sort order is set only
// when one is given.
db::Table* table(QObject* owner, const char* name, const QString& order = {})
{
    auto* t = new db::Table(DataModule6->ADO_DB, owner);
    t->setTableName(QLatin1String(name));
    if (!order.isEmpty())
        t->setOrderBy(order);
    return t;
}
}  // namespace

TForm7::TForm7(QWidget* parent) : ui::Form(QStringLiteral("Form7"), parent)
{
    setCaption(QStringLiteral("Ведение (7)"));
    // Only the kind list is sorted, by caption.
    nomenclature = table(this, "cmn_inventory_items.nomenclature", QStringLiteral("s_caption"));
    operation_state = table(this, "cmn_inventory_items.ii_type");
    msm = table(this, "cmn_msm.msm");

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Данные ТМЦ"));
    Edit1 = ui::make<QLineEdit>(GroupBox1, "Edit1");
    combo_nomenclature = ui::make<ui::LookupBox>(GroupBox1, "combo_nomenclature");
    combo_nomenclature->setListSource(nomenclature, QStringLiteral("id"),
                                      QStringLiteral("s_caption"));
    cb_operation_state = ui::make<ui::LookupBox>(GroupBox1, "cb_operation_state");
    cb_operation_state->setListSource(operation_state, QStringLiteral("id"),
                                      QStringLiteral("s_caption"));
    cb_msm = ui::make<ui::LookupBox>(GroupBox1, "cb_msm");
    // The unit box shows s_identification and keeps id as its key.
    cb_msm->setListSource(msm, QStringLiteral("id"), QStringLiteral("s_identification"));
    Edit2 = ui::make<ui::NumberBox>(GroupBox1, "Edit2");
    Edit3 = ui::make<ui::NumberBox>(GroupBox1, "Edit3");
    Edit4 = ui::make<ui::NumberBox>(GroupBox1, "Edit4");
    Edit6 = ui::make<ui::NumberBox>(GroupBox1, "Edit6");
    Edit5 = ui::make<ui::NumberBox>(GroupBox1, "Edit5");
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    GroupBox1->setLayout(ui::fieldRows({{"Label1", "Наименование", Edit1},
                                        {"Label2", "Вид номенклатуры", combo_nomenclature},
                                        {"Label3", "Тип", cb_operation_state},
                                        {"Label4", "Ед. изм.", cb_msm},
                                        {"Label5", "Расх. МТР", Edit2},
                                        {"Label6", "Длина (мм)", Edit3},
                                        {"Label7", "Толщина (мм)", Edit4},
                                        {"Label8", "Масса", Edit6},
                                        {"Label9", "Расх. краски", Edit5}}));
    setLayout(ui::column({GroupBox1, buttons.layout()}));
    Edit1->setMinimumWidth(320);

    ui::on(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
}

bool TForm7::openNew(qint64 kindId)
{
    // Clears the six text boxes; the lookup boxes are set by openLists and kindId.
    for (QLineEdit* box :
         std::initializer_list<QLineEdit*>{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        box->clear();
    // The lists are opened first, and the keys are set on them afterwards.
    openLists();
    // The kind comes from the caller, while type and unit stay on the last ones chosen.
    combo_nomenclature->setKeyValue(kindId);
    Tag = New;
    edited_.openNew();
    // A new item has no row id yet.
    item_id_ = 0;
    return edit();
}

bool TForm7::openExisting(const ItemData& item)
{
    // openLists presets the last type and unit, and then this item's own keys replace them.
    openLists();
    Tag = Existing;
    item_id_ = item.id;
    edited_.open(*DataModule6->ADO_DB, QStringLiteral("cmn_inventory_items.inventory_items"),
                 item_id_);
    // By this code Edit2 takes massa, Edit5 ral_cons and Edit6 massa_kg, matching the rows laid
    // out in the constructor.
    Edit1->setText(item.marka);
    Edit2->setText(item.massa);
    Edit3->setText(item.width);
    Edit4->setText(item.thick);
    Edit5->setText(item.ral_cons);
    Edit6->setText(item.massa_kg);
    combo_nomenclature->setKeyValue(item.id_nom);
    cb_operation_state->setKeyValue(item.id_type);
    cb_msm->setKeyValue(item.id_msm);
    return edit();
}

bool TForm7::edit()
{
    // Reset so that a cancelled edit returns false even after an earlier save.
    saved_ = false;
    // Runs when edit() returns, after the modal window has closed; the kind list is closed in
    // FormClose instead.
    auto closeLists = qScopeGuard([this] {
        msm->Close();
        operation_state->Close();
    });
    ShowModal();
    // True only when Button1Click reached its write.
    return saved_;
}

void TForm7::openLists()
{
    msm->Open();
    operation_state->Open();
    nomenclature->Open();
    // lastType_ and lastUnit_ start at -1 and hold the keys seen at the last close.
    cb_operation_state->setKeyValue(lastType_);
    cb_msm->setKeyValue(lastUnit_);
}

void TForm7::FormActivate()
{
    Edit1->setFocus();
}

void TForm7::FormClose()
{
    // Recorded on every close, whether saved or cancelled, so the next openLists restores them.
    lastType_ = cb_operation_state->KeyValue();
    lastUnit_ = cb_msm->KeyValue();
    nomenclature->Close();
}

void TForm7::Button1Click()
{
    QString marka = Edit1->text().trimmed();
    // The name is checked only against its 254-character limit.
    if (!ui::fitsColumn(marka, 254, QStringLiteral("Наименование")))
        return;
    // All five numbers are checked before any of them is read.
    if (!ui::checkNumbersFit({Edit2, Edit3, Edit4, Edit6, Edit5}))
        return;
    items::Item item;
    item.marka = marka;
    item.kind = combo_nomenclature->KeyValue();
    item.type = cb_operation_state->KeyValue();
    item.unit = cb_msm->KeyValue();
    item.massa = Edit2->value();
    item.width = Edit3->value();
    item.thick = Edit4->value();
    item.massaKg = Edit6->value();
    item.paintUse = Edit5->value();
    // The item is built first, and the write check runs just before writing.
    if (!edited_.mayWrite(*DataModule6->ADO_DB))
        return;
    if (Tag == New)
        items::add(*DataModule6->ADO_DB, item);
    else
        items::save(*DataModule6->ADO_DB, item_id_, item);
    // Set only after add or save has returned, so the caller refreshes only after a write.
    saved_ = true;
    Close();
}

void TForm7::Button2Click()
{
    Close();
}
