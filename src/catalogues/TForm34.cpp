#include "TForm34.h"

#include "TForm14.h"
#include "TForm39.h"
#include "TForm43.h"
#include "TForm60.h"
#include "TForm61.h"
#include "TForm68.h"

#include <ListActions.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <TDataModule6.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/SearchBox.h>

namespace {

// Documents that name a counterparty; a supplier receipt goes to a warehouse of kind 1 or
// 2, while a finished-goods receipt keeps a department in the same column.
const QStringList kCounterpartyUsers = {
    QStringLiteral("mnf_app.app_doc where id_jur_person=%1"),
    QStringLiteral("stk_purchase.purchase_doc where id_jur_person=%1"),
    QStringLiteral("stk_stocks.stock_out where id_jur_pers=%1"),
    QStringLiteral("stk_stocks.stock_in si, cmn_department.department d "
                   "where si.id_jur_pers=%1 and d.id=si.id_department and d.\"type\" <> 0"),
};

} // namespace

QString TForm34::allCounterpartiesSql()
{
    return QStringLiteral("select jp.* from cmn_contractor.jur_person jp order by jp.s_caption");
}

QString TForm34::purchaseSuppliersSql()
{
    return QStringLiteral("SELECT distinct  jp.* FROM cmn_contractor.jur_person jp, "
                          "stk_purchase.purchase_doc pd where pd.id_jur_person = jp.id  "
                          "order by jp.id");
}

TForm34::TForm34(QWidget* parent) : ui::Form(QStringLiteral("Form34"), parent)
{
    setCaption(QStringLiteral("Контрагенты (34)"));
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    CheckBox1 = ui::make<QCheckBox>(this, "CheckBox1", QStringLiteral("Заявки"));
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Добавить"));
    Button2 = ui::make<QPushButton>(this, "Button2", QStringLiteral("Изменить"));
    Button3 = ui::make<QPushButton>(this, "Button3", QStringLiteral("Удалить"));
    Button4 = ui::make<QPushButton>(this, "Button4", QStringLiteral("Выход"));

    DBGrid1->setQuery(DataModule6->jur_person);
    DBGrid1->addColumn(QStringLiteral("s_full_caption"), QStringLiteral("Наименование"), 320);
    DBGrid1->addColumn(QStringLiteral("s_ogrn"), QStringLiteral("ОГРН"), 130);
    DBGrid1->addColumn(QStringLiteral("s_inn"), QStringLiteral("ИНН"), 110);
    Edit1->attach(DataModule6->jur_person, QStringLiteral("s_caption"));

    setLayout(ui::column({ui::row({Edit1, CheckBox1}), DBGrid1,
                          ui::row({Button1, Button2, Button3, ui::Item::stretch(), Button4})}));
    resize(640, 440);

    ui::on(CheckBox1, &QCheckBox::clicked, this, &TForm34::CheckBox1Click);
    ui::on(Button1, &QPushButton::clicked, this, &TForm34::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm34::Button2Click);
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm34::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm34::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm34::Button4Click);

    setDefaultButton(Button1);
    setCancelButton(Button4);
}

ui::ListControls TForm34::listControls()
{
    return {Button1, Button2, Button3, Edit1};
}

void TForm34::prepareToPick(int tag)
{
    ui::enterPickMode(*this, listControls(), tag);
}

void TForm34::restoreAfterPick()
{
    ui::leavePickMode(*this, listControls());
}

void TForm34::CheckBox1Click()
{
    db::Query* list = DataModule6->jur_person;
    list->Close();
    list->setSQL(CheckBox1->isChecked() ? purchaseSuppliersSql() : allCounterpartiesSql());
    list->Open();
}

void TForm34::Button1Click()
{
    Form14->Tag = 1;
    for (QLineEdit* box : {Form14->Edit1, Form14->Edit2, Form14->Edit3, Form14->Edit4})
        box->clear();
    Form14->ShowModal();
}

void TForm34::Button2Click()
{
    switch (Tag) {
    case 0:
        editCounterparty();
        break;
    case 39:
        pickCounterparty(Form39->counterparty_id, Form39->Edit3);
        break;
    case 43:
        pickCounterparty(Form43->counterparty_id, Form43->Edit1);
        break;
    case 60:
        pickPurchaseSupplier();
        break;
    case 61:
        pickCounterparty(Form61->counterparty_id, Form61->Edit1);
        break;
    case 68:
        pickCounterparty(Form68->customer_id, Form68->Edit1);
        break;
    default:
        break;
    }
}

void TForm34::editCounterparty()
{
    db::Query* list = DataModule6->jur_person;
    if (list->IsEmpty())
        return;
    int recNo = list->RecNo();
    Form14->Tag = 0;
    Form14->Edit2->setText(list->FieldByName("s_caption").asString().trimmed());
    Form14->Edit1->setText(list->FieldByName("s_full_caption").asString().trimmed());
    Form14->Edit3->setText(list->FieldByName("s_inn").asString().trimmed());
    Form14->Edit4->setText(list->FieldByName("s_ogrn").asString().trimmed());
    Form14->ShowModal();
    if (!list->IsEmpty())
        list->setRecNo(recNo);
}

void TForm34::pickCounterparty(int& counterpartyId, QLineEdit* nameBox)
{
    db::Query* list = DataModule6->jur_person;
    if (!list->IsEmpty()) {
        counterpartyId = list->FieldByName("id").asInt();
        if (counterpartyId != 0)
            nameBox->setText(list->FieldByName("s_full_caption").asString().trimmed());
    }
    Close();
}

// The purchase list names the chosen supplier on its current request at once.
void TForm34::pickPurchaseSupplier()
{
    db::Query* list = DataModule6->jur_person;
    db::Query* requests = Form60->purchase_doc;
    if (!list->IsEmpty() && !requests->IsEmpty()) {
        DataModule6->execute(
            QStringLiteral("UPDATE stk_purchase.purchase_doc SET id_jur_person=%1 where id=%2")
                .arg(QString::number(list->FieldByName("id").asInteger()),
                     QString::number(requests->FieldByName("id").asInteger())));
        refreshList(requests);
    }
    Close();
}

void TForm34::Button3Click()
{
    deleteUnusedRow(DataModule6->jur_person, QStringLiteral("cmn_contractor.jur_person"),
                    kCounterpartyUsers,
                    QStringLiteral("Контрагента нельзя удалить: он указан в заявках "
                                   "или складских документах."));
}

void TForm34::Button4Click()
{
    Close();
}

// Whoever opens the list next expects every counterparty and no leftover filter.
void TForm34::FormClose()
{
    Edit1->clear();
    DataModule6->jur_person->setSQL(allCounterpartiesSql());
}
