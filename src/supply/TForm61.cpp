/*
 * Edits a purchase request's header: supplier, responsible person and delivery date. openNew and
 * openExisting fill the fields and call edit. edit sets Tag, prepares edited_, shows the window
 * modally and returns written_. The pick buttons set supplier_id_ and person_id_ through Form34
 * and Form5. Button1Click requires both ids and asks edited_.mayWrite. It then inserts or updates
 * stk_purchase.purchase_doc according to Tag.
 */
#include "TForm61.h"

#include <catalogues/TForm34.h>
#include <catalogues/TForm5.h>
#include <plant/supply/Purchases.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/SqlText.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/PickButton.h>

TForm61::TForm61(QWidget* parent) : ui::Form(QStringLiteral("Form61"), parent)
{
    setCaption(QStringLiteral("Ведение данных (61)"));
    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Заявка на закупку"));
    Edit1 = ui::make<QLineEdit>(GroupBox1, "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(280);
    Button3 = ui::pickButton(GroupBox1, "Button3");
    DateTimePicker1 = ui::make<QDateEdit>(GroupBox1, "DateTimePicker1");
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Edit2 = ui::make<QLineEdit>(GroupBox1, "Edit2");
    Edit2->setReadOnly(true);
    Button5 = ui::pickButton(GroupBox1, "Button5");
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    GroupBox1->setLayout(ui::fieldRows({{"Label1", "Контрагент:", Edit1, Button3},
                                        {"Label2", "Дата поставки:", DateTimePicker1},
                                        {"Label3", "Исполнитель:", Edit2, Button5}}));
    setLayout(ui::column({GroupBox1, buttons.layout()}));

    ui::on(Button1, &QPushButton::clicked, this, &TForm61::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm61::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm61::Button3Click);
    ui::on(Button5, &QPushButton::clicked, this, &TForm61::Button5Click);
}

bool TForm61::openNew()
{
    request_id_ = 0;
    // A new request defaults to delivery tomorrow. request_id_ is 0 because the database assigns
    // the id on insert.
    DateTimePicker1->setDate(QDate::currentDate().addDays(1));
    return edit(New);
}

bool TForm61::openExisting(const PurchaseHeader& request)
{
    request_id_ = request.id;
    person_id_ = request.personId;
    supplier_id_ = request.supplierId;
    Edit1->setText(request.supplier);
    Edit2->setText(request.person);
    // An invalid (for example null) delivery date falls back to tomorrow, as for a new request.
    DateTimePicker1->setDate(request.delivery.isValid() ? request.delivery
                                                        : QDate::currentDate().addDays(1));
    return edit(Existing);
}

bool TForm61::edit(int mode)
{
    Tag = mode;
    // Only an existing request ties edited_ to its row. mayWrite later judges the write against
    // that row.
    if (Tag == Existing)
        edited_.open(*DataModule6->ADO_DB, QStringLiteral("stk_purchase.purchase_doc"),
                     request_id_);
    else
        edited_.openNew();
    // Reset before the window shows, so closing with Button2 makes edit return false.
    written_ = false;
    ShowModal();
    return written_;
}

void TForm61::Button3Click()
{
    if (auto supplier = Form34->pick(TForm34::ForPurchaseRequest)) {
        supplier_id_ = supplier->id;
        // Only a completed pick changes the id and the text. A cancelled pick keeps the previous
        // choice.
        Edit1->setText(supplier->fullCaption.trimmed());
    }
}

void TForm61::Button5Click()
{
    if (auto person = Form5->pick(TForm5::ForPurchaseRequest)) {
        person_id_ = person->id;
        Edit2->setText(person->caption.trimmed());
    }
}

void TForm61::Button1Click()
{
    // Either id still 0 refuses the write. After openNew this checks the carried-over ids, or 0 on
    // first use.
    if (person_id_ == 0 || supplier_id_ == 0) {
        ui::showError(QString::fromUtf8(purchases::kAllFields));
        return;
    }
    QString supplier = QString::number(supplier_id_);
    QString person = QString::number(person_id_);
    // The database reads the Russian short date (datestyle DMY).
    QString date = db::quoted(DateTimePicker1->date().toString(QStringLiteral("dd.MM.yyyy")));
    // When mayWrite refuses, the window stays open and nothing is written.
    if (!edited_.mayWrite(*DataModule6->ADO_DB))
        return;
    // Tag chooses between insert and update. The update is keyed by request_id_ set in
    // openExisting.
    if (Tag == New)
        DataModule6->execute(QStringLiteral("INSERT INTO stk_purchase.purchase_doc( "
                                            "id_jur_person, id_person, d_in)VALUES(%1, %2, %3)")
                                 .arg(supplier, person, date));
    else
        DataModule6->execute(QStringLiteral("UPDATE stk_purchase.purchase_doc SET "
                                            "id_jur_person=%1, id_person=%2, d_in=%3 where id=%4")
                                 .arg(supplier, person, date, QString::number(request_id_)));
    // Set only after execute returns. A failing statement leaves written_ false.
    written_ = true;
    Close();
}

void TForm61::Button2Click()
{
    Close();
}
