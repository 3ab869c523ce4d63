/*
 * Collects a new shipment request: the performer picked through Form5, the customer through
 * Form34, and a shipment date that starts at today. openNew resets the form, shows it modally and
 * returns written_. Only Button1Click sets written_, after its insert; cancel closes with written_
 * still false.
 */
#include "TForm68.h"

#include <catalogues/TForm34.h>
#include <catalogues/TForm5.h>
#include <plant/shipping/Shipments.h>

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

TForm68::TForm68(QWidget* parent) : ui::Form(QStringLiteral("Form68"), parent)
{
    setCaption(QStringLiteral("Ведение заявки(68)"));
    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Заявка на отгрузку"));
    Edit2 = ui::make<QLineEdit>(GroupBox1, "Edit2");
    // Read-only, so the shown names come only from a pick, which also sets the ids kept in
    // person_id_ and customer_id_.
    Edit2->setReadOnly(true);
    Edit2->setMinimumWidth(280);
    Button5 = ui::pickButton(GroupBox1, "Button5");
    Edit1 = ui::make<QLineEdit>(GroupBox1, "Edit1");
    Edit1->setReadOnly(true);
    Button3 = ui::pickButton(GroupBox1, "Button3");
    DateT = ui::make<QDateEdit>(GroupBox1, "DateT");
    DateT->setCalendarPopup(true);
    DateT->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    GroupBox1->setLayout(ui::fieldRows({{"Label1", "Исполнитель:", Edit2, Button5},
                                        {"Label2", "Контрагент:", Edit1, Button3},
                                        {"Label3", "Дата отгрузки:", DateT}}));
    setLayout(ui::column({GroupBox1, buttons.layout()}));

    ui::on(Button1, &QPushButton::clicked, this, &TForm68::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm68::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm68::Button3Click);
    ui::on(Button5, &QPushButton::clicked, this, &TForm68::Button5Click);
}

bool TForm68::openNew()
{
    Tag = New;
    // Picks from the previous request are cleared, so each request starts with no performer and no
    // customer.
    person_id_ = 0;
    customer_id_ = 0;
    Edit1->clear();
    Edit2->clear();
    DateT->setDate(QDate::currentDate());
    written_ = false;
    ShowModal();
    return written_;
}

void TForm68::Button5Click()
{
    // A cancelled pick changes nothing and keeps the earlier choice.
    if (auto person = Form5->pick(TForm5::ForShipment)) {
        person_id_ = person->id;
        Edit2->setText(person->caption.trimmed());
    }
}

void TForm68::Button3Click()
{
    if (auto customer = Form34->pick(TForm34::ForShipment)) {
        customer_id_ = customer->id;
        Edit1->setText(customer->fullCaption.trimmed());
    }
}

void TForm68::Button1Click()
{
    // Checks the shown captions rather than the ids, so a pick whose caption is blank after
    // trimming is refused as well.
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        ui::showError(QString::fromUtf8(shipments::kAllFields));
        return;
    }
    // The database reads the Russian short date (datestyle DMY).
    DataModule6->execute(
        QStringLiteral("INSERT INTO stk_stocks.stock_out(id_person, id_jur_pers, id_accomp_doc, "
                       "date_out)VALUES(%1, %2, 0, %3)")
            .arg(QString::number(person_id_), QString::number(customer_id_),
                 db::quoted(DateT->date().toString(QStringLiteral("dd.MM.yyyy")))));
    // The insert writes id_accomp_doc as 0 and the date as quoted day.month.year text. This is set
    // only once execute has returned, and the request list re-reads itself only when openNew
    // reports true.
    written_ = true;
    Close();
}

void TForm68::Button2Click()
{
    Close();
}
