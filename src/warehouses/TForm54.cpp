#include "TForm54.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/SqlText.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>

TForm54::TForm54(QWidget* parent) : ui::Form(QStringLiteral("Form54"), parent)
{
    setCaption(QStringLiteral("Приход (54)"));
    dep_from = new db::Query(DataModule6->ADO_DB, this);
    dep_from->setSQL(QStringLiteral("SELECT s_caption, s_type, id FROM "
                                    "cmn_department.department d where d.type =-1"));
    dep_in = new db::Query(DataModule6->ADO_DB, this);
    dep_in->setSQL(QStringLiteral("SELECT s_caption, s_type, id FROM "
                                  "cmn_department.department d where d.type =0 or d.type=1"));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Приходный ордер"));
    DateT = ui::make<QDateEdit>(GroupBox1, "DateT");
    DateT->setCalendarPopup(true);
    DateT->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    lcb_dep_from = ui::make<ui::LookupBox>(GroupBox1, "lcb_dep_from");
    lcb_dep_from->setListSource(dep_from, QStringLiteral("id"), QStringLiteral("s_caption"));
    lcb_dep_from->setMinimumWidth(240);
    lcb_stock = ui::make<ui::LookupBox>(GroupBox1, "lcb_stock");
    lcb_stock->setListSource(dep_in, QStringLiteral("id"), QStringLiteral("s_caption"));
    Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Записать"));
    Button2 = ui::make<QPushButton>(this, "Button2", QStringLiteral("Отмена"));

    auto label = [this](const char* name, const char* text, QWidget* buddy) {
        return ui::label(GroupBox1, name, QString::fromUtf8(text), buddy);
    };
    auto* box = new QGridLayout;
    box->addWidget(label("Label1", "Дата:", DateT), 0, 0);
    box->addWidget(DateT, 0, 1);
    box->addWidget(label("Label2", "Подразделение:", lcb_dep_from), 1, 0);
    box->addWidget(lcb_dep_from, 1, 1);
    box->addWidget(label("Label3", "Склад отгрузки:", lcb_stock), 2, 0);
    box->addWidget(lcb_stock, 2, 1);
    GroupBox1->setLayout(box);
    setLayout(ui::column({GroupBox1, ui::row({ui::Item::stretch(), Button1, Button2})}));

    ui::on(Button1, &QPushButton::clicked, this, &TForm54::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm54::Close);
    setDefaultButton(Button1);
    setCancelButton(Button2);
}

bool TForm54::openNew()
{
    Tag = New;
    dep_from->Open();
    dep_in->Open();
    auto closeLists = qScopeGuard([this] {
        dep_from->Close();
        dep_in->Close();
    });
    lcb_dep_from->setKeyValue(-1);
    lcb_stock->setKeyValue(-1);
    written_ = false;
    ShowModal();
    return written_;
}

void TForm54::FormActivate()
{
    DateT->setDate(QDate::currentDate());
}

void TForm54::Button1Click()
{
    if (lcb_dep_from->KeyValue() < 0 || lcb_stock->KeyValue() < 0) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    DataModule6->execute(QStringLiteral("INSERT INTO stk_stocks.stock_in (date_in, "
                                        "id_accomp_doc, id_jur_pers, id_department)VALUES(%1, "
                                        "0, %2, %3)")
                             .arg(db::literal(DateT->date()))
                             .arg(lcb_dep_from->KeyValue())
                             .arg(lcb_stock->KeyValue()));
    written_ = true;
    Close();
}
