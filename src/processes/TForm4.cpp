#include "TForm4.h"

#include "TForm33.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <TDataModule6.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/SearchBox.h>
#include <ui/SortToggle.h>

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
    Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Добавить"));
    Button2 = ui::make<QPushButton>(this, "Button2", QStringLiteral("Изменить"));
    Button3 = ui::make<QPushButton>(this, "Button3", QStringLiteral("Удалить"));
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    Edit1->attach(DataModule6->proc_tech, QStringLiteral("s_ii"));
    Button9 = ui::make<QPushButton>(this, "Button9", QStringLiteral("Выход"));

    setLayout(ui::column({DBGrid1, ui::row({Button1, Button2, Button3, Edit1,
                                            ui::Item::stretch(), Button9})}));
    resize(860, 460);

    ui::on(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm4::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    ui::on(Button9, &QPushButton::clicked, this, &TForm4::Button9Click);
    ui::on(DBGrid1, &ui::DataGrid::titleClicked, this, &TForm4::DBGrid1TitleClick);

    setDefaultButton(Button1);
    setCancelButton(Button9);
}

void TForm4::FormActivate()
{
    if (Edit1->isVisible())
        Edit1->setFocus();
    QString text = Edit1->text();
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
    Form33->Tag = 1;
    Form33->openTotal(0);
    db::Query* operations = DataModule6->operation;
    operations->Close();
    operations->setParam(QStringLiteral("id_proc_tech"), 0);
    operations->Open();
    Form33->enableOperations(false);
    Form33->material_id = 0;
    if (Tag == 2) {
        Form33->item_id = item_id;
        Form33->Edit2->setText(item_marka);
        Form33->saved_item = Form33->saved_name = Form33->saved_material = item_marka;
        Form33->Tag = 11;
    } else {
        Form33->item_id = 0;
        Form33->Edit2->clear();
        Form33->saved_item = Form33->saved_name = Form33->saved_material = QString();
    }
    Form33->process_id = 0;
    Form33->GroupBox1->setTitle(QStringLiteral("Техпроцесс № "));
    Form33->Edit3->clear();
    Form33->Edit4->clear();
    Form33->ShowModal();
    operations->Close();
    Form33->full_price->Close();
    // Operations added after the first save change the process's price in this list.
    db::Query* processes = DataModule6->proc_tech;
    if (processes->Active()) {
        int recNo = processes->RecNo();
        processes->Close();
        processes->Open();
        if (!processes->IsEmpty())
            processes->setRecNo(recNo);
    }
}

void TForm4::Button2Click()
{
    db::Query* processes = DataModule6->proc_tech;
    if (!processes->Active() || processes->IsEmpty())
        return;
    int recNo = processes->RecNo();
    qint64 id = processes->FieldByName("id").asInteger();
    Form33->process_id = id;
    Form33->item_id = processes->FieldByName("id_inventory_items").asInteger();
    Form33->material_id = processes->FieldByName("id_gds").asInteger();
    Form33->openTotal(id);
    Form33->Tag = 0;
    Form33->GroupBox1->setTitle(QStringLiteral("Техпроцесс № ") + QString::number(id));
    db::Query* operations = DataModule6->operation;
    operations->Close();
    operations->setParam(QStringLiteral("id_proc_tech"), id);
    operations->Open();
    Form33->saved_item = processes->FieldByName("s_ii").asString().trimmed();
    Form33->saved_name = processes->FieldByName("s_caption").asString().trimmed();
    Form33->saved_material = processes->FieldByName("s_gds").asString().trimmed();
    Form33->Edit2->setText(Form33->saved_item);
    Form33->Edit3->setText(Form33->saved_name);
    Form33->Edit4->setText(Form33->saved_material);
    Form33->enableOperations(true);
    Form33->ShowModal();
    operations->Close();
    Form33->full_price->Close();
    processes->Close();
    processes->Open();
    if (!processes->IsEmpty())
        processes->setRecNo(recNo);
}

void TForm4::Button3Click()
{
    db::Query* processes = DataModule6->proc_tech;
    if (!processes->Active() || processes->IsEmpty())
        return;
    int recNo = processes->RecNo();
    if (!ui::confirmDelete(QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?")))
        return;
    // The database removes the process's operations with it.
    DataModule6->execute(QStringLiteral("delete from mnf_proc_tech.proc_tech where id=")
                         + processes->FieldByName("id").asString());
    processes->Close();
    processes->Open();
    if (!processes->IsEmpty())
        processes->setRecNo(recNo);
}

void TForm4::Button9Click()
{
    Close();
}
