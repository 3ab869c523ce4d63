/*
 * Edits one request header (counterparty, person and two dates) in a modal dialog and writes it as
 * an INSERT or an UPDATE. openNew and openExisting both go through edit, which loads the fields,
 * stores Tag and the ids, shows the form and returns written_. The pick buttons replace the stored
 * ids with choices from the catalogue forms. Button1Click requires both ids to be nonzero before
 * it builds the SQL text from them and the picker dates.
 */
#include "TForm43.h"

#include <catalogues/TForm34.h>
#include <catalogues/TForm5.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/Command.h>
#include <db/SqlText.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/PickButton.h>

namespace {

// The database reads the Russian short date (datestyle DMY).
QString dateLiteral(const QDate& date)
{
    // The date goes into the SQL text as a dd.MM.yyyy literal passed through db::quoted.
    return db::quoted(date.toString(QStringLiteral("dd.MM.yyyy")));
}

}  // namespace

TForm43::TForm43(QWidget* parent) : ui::Form(QStringLiteral("Form43"), parent)
{
    setCaption(QStringLiteral("Ведение данных (43)"));
    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Заявка в производство"));
    Edit1 = ui::make<QLineEdit>(GroupBox1, "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(280);
    Button3 = ui::pickButton(GroupBox1, "Button3");
    Edit2 = ui::make<QLineEdit>(GroupBox1, "Edit2");
    Edit2->setReadOnly(true);
    Button5 = ui::pickButton(GroupBox1, "Button5");
    DateTimePicker1 = ui::make<QDateEdit>(GroupBox1, "DateTimePicker1");
    DateTimePicker2 = ui::make<QDateEdit>(GroupBox1, "DateTimePicker2");
    for (QDateEdit* picker : {DateTimePicker1, DateTimePicker2}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    GroupBox1->setLayout(ui::fieldRows({{"Label1", "Контрагент:", Edit1, Button3},
                                        {"Label2", "Исполнитель:", Edit2, Button5},
                                        {"Label3", "Дата пр-ва:", DateTimePicker1},
                                        {"Label4", "Дата отгрузки:", DateTimePicker2}}));
    setLayout(ui::column({GroupBox1, buttons.layout()}));

    ui::on(Button1, &QPushButton::clicked, this, &TForm43::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm43::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm43::Button3Click);
    ui::on(Button5, &QPushButton::clicked, this, &TForm43::Button5Click);
    ui::pickOnClick(Edit1, Button3);
    ui::pickOnClick(Edit2, Button5);
}

bool TForm43::openNew()
{
    RequestHeader request;
    // A new header starts with both ids 0, so both picks are needed before saving; both dates
    // start as today.
    request.production = request.shipping = QDate::currentDate();
    return edit(New, request);
}

bool TForm43::openExisting(const RequestHeader& request)
{
    return edit(Existing, request);
}

bool TForm43::edit(int mode, const RequestHeader& request)
{
    Tag = mode;
    request_id_ = request.id;
    person_id_ = request.personId;
    counterparty_id_ = request.counterpartyId;
    Edit1->setText(request.counterparty);
    Edit2->setText(request.person);
    // A request read with a null date opens on today instead of an invalid picker date.
    auto orToday = [](const QDate& date) { return date.isValid() ? date : QDate::currentDate(); };
    DateTimePicker1->setDate(orToday(request.production));
    DateTimePicker2->setDate(orToday(request.shipping));
    // Reset before each showing. Only Button1Click sets it, so cancelling or closing the window
    // returns false.
    written_ = false;
    ShowModal();
    return written_;
}

void TForm43::Button5Click()
{
    if (auto person = Form5->pick(TForm5::ForRequest)) {
        // The id is stored even when it is 0. The old text then stays, and saving is refused until
        // a real pick.
        person_id_ = person->id;
        if (person_id_ != 0)
            Edit2->setText(person->caption.trimmed());
    }
}

void TForm43::Button3Click()
{
    if (auto counterparty = Form34->pick(TForm34::ForRequest)) {
        // Same rule as for the person; here the text shown is the counterparty's full caption.
        counterparty_id_ = counterparty->id;
        if (counterparty_id_ != 0)
            Edit1->setText(counterparty->fullCaption.trimmed());
    }
}

void TForm43::Button1Click()
{
    // Checks only the stored ids; the dates always hold a value from the pickers.
    if (person_id_ == 0 || counterparty_id_ == 0) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    QString counterparty = QString::number(counterparty_id_);
    QString person = QString::number(person_id_);
    QString mnf = dateLiteral(DateTimePicker1->date());
    QString out = dateLiteral(DateTimePicker2->date());
    // A new header is inserted. Otherwise the UPDATE's affected-row count tells whether the
    // request still exists.
    if (Tag == New)
        DataModule6->execute(QStringLiteral("INSERT INTO mnf_app.app_doc(id_jur_person, "
                                            "id_person, d_mnf, d_out)VALUES(%1, %2, %3, %4)")
                                 .arg(counterparty, person, mnf, out));
    else if (db::Command(DataModule6->ADO_DB)
                 .Execute(QStringLiteral("UPDATE mnf_app.app_doc SET id_jur_person=%1, "
                                         "id_person=%2, d_mnf=%3, d_out=%4 where id=%5")
                              .arg(counterparty, person, mnf, out, QString::number(request_id_)))
             == 0)
        // Deleted meanwhile elsewhere: said, and the list read again without it.
        ui::showError(QStringLiteral("Заявка не найдена: её удалили."));
    // Set even when the update found nothing, so the caller re-reads its list in both cases.
    written_ = true;
    Close();
}

void TForm43::Button2Click()
{
    // Closing without saving leaves written_ false, so the caller does not re-read.
    Close();
}
