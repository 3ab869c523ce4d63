/*
 * Edits the name and description of one operation type. openNew and openExisting set Tag, the type
 * id and the EditedRow state, then edit() shows the window modally and returns saved_. Only
 * Button1Click sets saved_, after it has validated the fields, passed the EditedRow check and
 * written the row, so a cancel returns false.
 */
#include "TForm9.h"

#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/SqlText.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

TForm9::TForm9(QWidget* parent) : ui::Form(QStringLiteral("Form9"), parent)
{
    setCaption(QStringLiteral("Ведение оераций"));
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    setLayout(
        ui::column({ui::fieldRows({{"Label1", "Операция", Edit1}, {"Label2", "Описание", Edit2}}),
                    buttons.layout()}));
    Edit1->setMinimumWidth(360);

    ui::on(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm9::Button2Click);
}

bool TForm9::openNew()
{
    Tag = New;
    edited_.openNew();
    type_id_ = 0;
    // Edit2 is not cleared here.
    Edit1->clear();
    return edit();
}

bool TForm9::openExisting(qint64 id, const QString& caption, const QString& description)
{
    Tag = Existing;
    type_id_ = id;
    // The edited row is registered by table and id before the window opens, and Button1Click
    // consults it again before writing.
    edited_.open(*DataModule6->ADO_DB, QStringLiteral("mnf_operation.operation_type"), type_id_);
    Edit1->setText(caption);
    Edit2->setText(description);
    return edit();
}

bool TForm9::edit()
{
    // Reset before showing, so closing with Cancel or the window frame yields false.
    saved_ = false;
    ShowModal();
    return saved_;
}

void TForm9::FormActivate()
{
    Edit1->setFocus();
}

void TForm9::Button1Click()
{
    QString name = Edit1->text().trimmed();
    // Only the name is required. The description may be empty.
    if (name.isEmpty()) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    QString description = Edit2->text().trimmed();
    // The limits are 254 characters for the name and 4000 for the description. When fitsColumn
    // refuses a field, the window stays open.
    if (!ui::fitsColumn(name, 254, QStringLiteral("Операция"))
        || !ui::fitsColumn(description, 4000, QStringLiteral("Описание")))
        return;
    // If EditedRow refuses the write, the window stays open with nothing saved.
    if (!edited_.mayWrite(*DataModule6->ADO_DB))
        return;
    // Tag decides between inserting a new row and updating the row with type_id_. Both values pass
    // through db::quoted.
    if (Tag == New) {
        DataModule6->execute(QStringLiteral("insert into mnf_operation.operation_type(s_caption, "
                                            "s_description)VALUES(%1 ,%2)")
                                 .arg(db::quoted(name), db::quoted(description)));
    } else {
        DataModule6->execute(
            QStringLiteral("UPDATE mnf_operation.operation_type SET "
                           "s_caption=%1, s_description=%2 where id=%3")
                .arg(db::quoted(name), db::quoted(description), QString::number(type_id_)));
    }
    // Set only after the statement has run, so the caller refreshes its list.
    saved_ = true;
    Close();
}

void TForm9::Button2Click()
{
    Close();
}
