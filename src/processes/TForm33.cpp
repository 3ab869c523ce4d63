#include "TForm33.h"

#include "TForm10.h"
#include "TForm3.h"
#include "TForm303.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <TDataModule6.h>
#include <db/SqlText.h>
#include <db/Table.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/SearchBox.h>

namespace {

const QString kProducts = QStringLiteral("where ii.id_type <> 0");

// The item lists a process picks from: every column the pick reads, items filtered by the
// closing condition. The texts are sent as the program always sent them, so the product's
// list keeps its missing blank before the count.
QString pickingQuery(const QString& condition)
{
    return QStringLiteral("select ii.*, (CASE ii.ral WHEN true THEN 'Да' END) as s_ral, "
                          "it.s_caption as s_type, n.s_caption as s_nom, s_identification,")
        + (condition == kProducts ? QString() : QStringLiteral(" "))
        + QStringLiteral(
               "(select count(pt.id) from  "
               "mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) as tp_cnt, "
               "pt2.id_gds, ii2.marka as s_caption_gds  from cmn_inventory_items.inventory_items "
               "ii left join cmn_inventory_items.ii_type it on ii.id_type = it.id left join "
               "cmn_inventory_items.nomenclature n on ii.id_nom = n.id left join  cmn_msm.msm m "
               "on m.id = ii.id_msm left join mnf_proc_tech.proc_tech pt2 on "
               "ii.id=pt2.id_inventory_items left join cmn_inventory_items.inventory_items ii2 on "
               "ii2.id=pt2.id_gds ")
        + condition;
}

void returnTo(db::Query* list, int recNo)
{
    if (list->Active() && !list->IsEmpty())
        list->setRecNo(recNo);
}

} // namespace

TForm33::TForm33(QWidget* parent) : ui::Form(QStringLiteral("Form33"), parent)
{
    setCaption(QStringLiteral("Список операций (33)"));
    full_price = new db::Query(DataModule6->ADO_DB, this);
    full_price->setSQL(QStringLiteral("select sum(o.price) as full_price from "
                                      "mnf_operation.operation o where o.id_proc_tech = :id_pt"));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Техпроцесс № "));
    Edit2 = ui::make<QLineEdit>(GroupBox1, "Edit2");
    Edit2->setReadOnly(true);
    Button5 = ui::make<QPushButton>(GroupBox1, "Button5", QStringLiteral("..."));
    Edit3 = ui::make<QLineEdit>(GroupBox1, "Edit3");
    Edit4 = ui::make<QLineEdit>(GroupBox1, "Edit4");
    Edit4->setReadOnly(true);
    Button7 = ui::make<QPushButton>(GroupBox1, "Button7", QStringLiteral("..."));
    Button6 = ui::make<QPushButton>(GroupBox1, "Button6", QStringLiteral("Сохранить"));
    price = ui::make<QLabel>(GroupBox1, "price");
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    DBGrid1->setQuery(DataModule6->operation);
    DBGrid1->addColumn(QStringLiteral("orderby"), QStringLiteral("Номер п.п."), 80);
    DBGrid1->addColumn(QStringLiteral("s_type"), QStringLiteral("Операция"), 240);
    DBGrid1->addColumn(QStringLiteral("s_state"), QStringLiteral("Результат"), 160);
    DBGrid1->addColumn(QStringLiteral("price"), QStringLiteral("Цена"), 80);
    Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Добавить"));
    Button2 = ui::make<QPushButton>(this, "Button2", QStringLiteral("Изменить"));
    Button3 = ui::make<QPushButton>(this, "Button3", QStringLiteral("Удалить"));
    Button4 = ui::make<QPushButton>(this, "Button4", QStringLiteral("Сохранить и выйти"));
    Button8 = ui::make<QPushButton>(this, "Button8", QStringLiteral("Отмена"));
    for (QPushButton* pick : {Button5, Button7})
        pick->setFixedWidth(30);

    auto label = [this](const char* name, const char* text, QWidget* buddy) {
        return ui::label(GroupBox1, name, QString::fromUtf8(text), buddy);
    };
    auto* header = new QGridLayout;
    header->addWidget(label("Label1", "Изделие:", Edit2), 0, 0);
    header->addWidget(Edit2, 0, 1);
    header->addWidget(Button5, 0, 2);
    header->addWidget(label("Label2", "Наименование ТП:", Edit3), 1, 0);
    header->addWidget(Edit3, 1, 1, 1, 2);
    header->addWidget(label("Label3", "Исходный ТМЦ:", Edit4), 2, 0);
    header->addWidget(Edit4, 2, 1);
    header->addWidget(Button7, 2, 2);
    header->addLayout(ui::row({Button6, ui::Item::stretch(),
                               ui::make<QLabel>(GroupBox1, "Label4", QStringLiteral("Итого:")),
                               price}),
                      3, 1, 1, 2);
    GroupBox1->setLayout(header);
    setLayout(ui::column({GroupBox1, DBGrid1, ui::row({Button1, Button2, Button3,
                                                        ui::Item::stretch(), Button4,
                                                        Button8})}));
    resize(640, 520);

    ui::on(Button1, &QPushButton::clicked, this, &TForm33::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm33::Button2Click);
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm33::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm33::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm33::Button4Click);
    // "Сохранить и выйти" closes whatever the save did.
    ui::on(Button4, &QPushButton::clicked, this, [this] { Close(); });
    ui::on(Button6, &QPushButton::clicked, this, &TForm33::Button4Click);
    ui::on(Button5, &QPushButton::clicked, this, &TForm33::Button5Click);
    ui::on(Button7, &QPushButton::clicked, this, &TForm33::Button7Click);
    ui::on(Button8, &QPushButton::clicked, this, &TForm33::Button8Click);
    ui::on(full_price, &db::Query::opened, this, &TForm33::showTotal);
    ui::on(full_price, &db::Query::closed, this, &TForm33::showTotal);

    setDefaultButton(Button1);
    setCancelButton(Button8);
}

void TForm33::FormActivate()
{
    // The item list beneath this window cannot be shown a second time to pick the item.
    Button5->setEnabled(!Form3->isVisible());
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
    bool shown = full_price->Active() && !full_price->IsEmpty();
    price->setText(shown ? full_price->FieldByName("full_price").asString() : QString());
}

void TForm33::enableOperations(bool on)
{
    for (QPushButton* button : {Button1, Button2, Button3, Button4})
        button->setEnabled(on);
}

bool TForm33::headerChanged() const
{
    return Edit2->text() != saved_item || Edit3->text() != saved_name
        || Edit4->text() != saved_material;
}

void TForm33::Button4Click()
{
    db::Query* processes = DataModule6->proc_tech;
    int recNo = processes->RecNo();
    if (Edit2->text().isEmpty() && Edit3->text().isEmpty() && Edit4->text().isEmpty())
        return;
    if (headerChanged() || process_id == 0) {
        QString item = Edit2->text().trimmed();
        QString name = Edit3->text().trimmed();
        QString material = Edit4->text().trimmed();
        if (item.isEmpty() || name.isEmpty() || material.isEmpty()) {
            ui::showError(QStringLiteral("Все поля должны быть заполнены."));
        } else if (ui::askSave()) {
            if (Tag == 1 || Tag == 11) {
                // The id comes from the insert itself: another client may insert meanwhile.
                db::Query insert(DataModule6->ADO_DB);
                insert.setSQL(QStringLiteral("insert into mnf_proc_tech.proc_tech(s_caption, "
                                             "id_inventory_items, id_gds)VALUES(%1 ,%2 ,%3) "
                                             "returning id")
                                  .arg(db::quoted(name), QString::number(item_id),
                                       QString::number(material_id)));
                insert.Open();
                process_id = insert.FieldByName("id").asInteger();
                GroupBox1->setTitle(QStringLiteral("Техпроцесс № ")
                                    + QString::number(process_id));
                DataModule6->operation->setParam(QStringLiteral("id_proc_tech"), process_id);
                full_price->setParam(QStringLiteral("id_pt"), process_id);
                Tag = 0;
            } else {
                DataModule6->execute(
                    QStringLiteral("UPDATE mnf_proc_tech.proc_tech SET s_caption=%1, "
                                   "id_inventory_items=%2, id_gds=%3 where id=%4")
                        .arg(db::quoted(name), QString::number(item_id),
                             QString::number(material_id), QString::number(process_id)));
            }
            saved_item = Edit2->text();
            saved_name = Edit3->text();
            saved_material = Edit4->text();
            if (processes->Active()) {
                processes->Close();
                processes->Open();
            }
            enableOperations(true);
        }
    }
    returnTo(processes, recNo);
}

void TForm33::pickInItemList(int tag, const QString& condition)
{
    db::Query* items = DataModule6->inventory_items;
    QStringList kept = items->SQL();
    Form3->Button1->setVisible(false);
    Form3->Button3->setVisible(false);
    Form3->Button2->setText(QStringLiteral("Выбрать"));
    items->Close();
    items->setSQL(pickingQuery(condition));
    Form3->Edit1->clear();
    items->Open();
    Form3->Tag = tag;
    Form3->ShowModal();
    Form3->Button1->setVisible(true);
    Form3->Button3->setVisible(true);
    Form3->Button2->setText(QStringLiteral("Изменить"));
    items->Close();
    items->SQL() = kept;
}

void TForm33::pickMaterialBeneathItemList()
{
    db::Query* items = Form303->inventory_items;
    Form303->Button2->setText(QStringLiteral("Выбрать"));
    items->Close();
    items->setSQL(pickingQuery(QStringLiteral("where ii.id_type <> 1 and ii.id_type <> 3")));
    Form303->Edit1->clear();
    items->Open();
    Form303->Tag = 3;
    Form303->ShowModal();
}

void TForm33::Button5Click()
{
    pickInItemList(33, kProducts);
}

void TForm33::Button7Click()
{
    if (Form3->isVisible())
        pickMaterialBeneathItemList();
    else
        pickInItemList(3, QStringLiteral("where ii.id_type <> -1"));
}

void TForm33::Button1Click()
{
    Form10->Tag = 1;
    if (item_id == 0 || material_id == 0) {
        ui::showError(QStringLiteral("Необходимо выбрать издение и материал."));
        return;
    }
    Form10->prepareNew(process_id);
    Form10->ShowModal();
    Form10->max_num->Close();
    Form10->operation_state->Close();
    refreshTotal();
}

void TForm33::Button2Click()
{
    db::Query* operations = DataModule6->operation;
    if (!operations->Active() || operations->IsEmpty())
        return;
    int recNo = operations->RecNo();
    Form10->Tag = 0;
    Form10->prepareEdit(*operations);
    Form10->ShowModal();
    Form10->operation_state->Close();
    returnTo(operations, recNo);
    refreshTotal();
}

void TForm33::Button3Click()
{
    db::Query* operations = DataModule6->operation;
    if (!operations->Active() || operations->IsEmpty())
        return;
    int recNo = operations->RecNo();
    if (ui::confirmDelete(QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?"))) {
        DataModule6->execute(QStringLiteral("delete from mnf_operation.operation where id=")
                             + operations->FieldByName("id").asString());
        operations->Close();
        operations->Open();
    }
    returnTo(operations, recNo);
    refreshTotal();
}

void TForm33::Button8Click()
{
    Close();
}
