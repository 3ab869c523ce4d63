#include "TForm8.h"

#include "TForm10.h"
#include "TForm9.h"

#include <ListActions.h>
#include <QLineEdit>
#include <QPushButton>
#include <TDataModule6.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/SearchBox.h>

TForm8::TForm8(QWidget* parent) : ui::Form(QStringLiteral("Form8"), parent)
{
    setCaption(QStringLiteral("Операции"));
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    DBGrid1->setQuery(DataModule6->operation_type);
    DBGrid1->addColumn(QStringLiteral("s_caption"), QStringLiteral("Операции"), 220);
    DBGrid1->addColumn(QStringLiteral("s_description"), QStringLiteral("Описание"), 320);
    Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Добавить"));
    Button2 = ui::make<QPushButton>(this, "Button2", QStringLiteral("Изменить"));
    Button3 = ui::make<QPushButton>(this, "Button3", QStringLiteral("Удалить"));
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    Edit1->attach(DataModule6->operation_type, QStringLiteral("s_caption"));
    Button4 = ui::make<QPushButton>(this, "Button4", QStringLiteral("Выход"));

    setLayout(ui::column({Edit1, DBGrid1,
                          ui::row({Button1, Button2, Button3, ui::Item::stretch(), Button4})}));
    resize(580, 420);

    ui::on(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm8::Button2Click);
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm8::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm8::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm8::Button4Click);

    setDefaultButton(Button1);
    setCancelButton(Button4);
}

void TForm8::FormActivate()
{
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm8::Button1Click()
{
    Form9->Edit1->clear();
    Form9->Tag = 1;
    Form9->ShowModal();
}

void TForm8::Button2Click()
{
    db::Query* types = DataModule6->operation_type;
    if (!types->Active() || types->IsEmpty())
        return;
    int recNo = types->RecNo();
    if (Tag != 0) {
        Form10->Edit2->setText(types->FieldByName("s_caption").asString().trimmed());
        Form10->operation_type_id = types->FieldByName("id").asInteger();
        Close();
    } else {
        Form9->Tag = 2;
        Form9->Edit1->setText(types->FieldByName("s_caption").asString().trimmed());
        Form9->Edit2->setText(types->FieldByName("s_description").asString().trimmed());
        Form9->ShowModal();
    }
    if (types->Active() && !types->IsEmpty())
        types->setRecNo(recNo);
}

void TForm8::Button3Click()
{
    deleteCurrentRow(DataModule6->operation_type, QStringLiteral("mnf_operation.operation_type"));
}

void TForm8::Button4Click()
{
    Close();
}
