/*
 * Edits one row of cmn_contractor.jur_person in a modal window. openNew and openExisting both go
 * through edit, which records the mode in Tag and the row id, prepares edited_ for that row and
 * fills the four boxes before the window shows. Button5Click checks the input and asks edited_
 * whether the write may go ahead. It then runs an INSERT or an UPDATE through DataModule6 and
 * refreshes the shared jur_person list; Button6Click only closes.
 */
#include "TForm14.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/SqlText.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <windowhelpers/ListActions.h>

TForm14::TForm14(QWidget* parent) : ui::Form(QStringLiteral("Form14"), parent)
{
    setCaption(QStringLiteral("Ведение контрагентов"));
    auto* group = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Данные о позиции"));
    Edit2 = ui::make<QLineEdit>(group, "Edit2");
    Edit1 = ui::make<QLineEdit>(group, "Edit1");
    Edit3 = ui::make<QLineEdit>(group, "Edit3");
    Edit4 = ui::make<QLineEdit>(group, "Edit4");
    ui::ButtonRow buttons(*this);
    buttons.accept(Button5, "Button5").cancel(Button6, "Button6");

    group->setLayout(ui::fieldRows({{"Label1", "Наименование", Edit2},
                                    {"Label2", "Полное ниамен.", Edit1},
                                    {"Label3", "ИНН", Edit3},
                                    {"Label4", "ОГРН", Edit4}}));
    setLayout(ui::column({group, buttons.layout()}));
    Edit1->setMinimumWidth(360);

    ui::on(Button5, &QPushButton::clicked, this, &TForm14::Button5Click);
    ui::on(Button6, &QPushButton::clicked, this, &TForm14::Button6Click);
}

void TForm14::openNew()
{
    edit(New, 0, {});
}

void TForm14::openExisting(qint64 id, const CounterpartyText& text)
{
    edit(Existing, id, text);
}

void TForm14::edit(int mode, qint64 id, const CounterpartyText& text)
{
    // Button5Click reads Tag again to choose between INSERT and UPDATE, so it has to be set before
    // the window shows.
    Tag = mode;
    counterparty_id = id;
    // Only an existing row is opened in edited_ with its table and id; a new counterparty has no
    // row yet.
    if (Tag == Existing)
        edited_.open(*DataModule6->ADO_DB, QStringLiteral("cmn_contractor.jur_person"),
                     counterparty_id);
    else
        edited_.openNew();
    Edit2->setText(text.caption);
    Edit1->setText(text.fullCaption);
    Edit3->setText(text.inn);
    Edit4->setText(text.ogrn);
    ShowModal();
}

// Only the full name is required; all four go in as typed.
void TForm14::Button5Click()
{
    // The trimmed check also rejects a full name made only of blanks, such as "   ".
    if (Edit1->text().trimmed().isEmpty()) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    QString caption = Edit2->text();
    QString fullCaption = Edit1->text();
    QString inn = Edit3->text();
    QString ogrn = Edit4->text();
    if (!ui::fitsColumn(caption, 254, QStringLiteral("Наименование"))
        || !ui::fitsColumn(fullCaption, 254, QStringLiteral("Полное ниамен."))
        || !ui::fitsColumn(inn, 254, QStringLiteral("ИНН"))
        || !ui::fitsColumn(ogrn, 254, QStringLiteral("ОГРН")))
        return;
    // When edited_ refuses the write, the window stays open with the typed text still in it.
    if (!edited_.mayWrite(*DataModule6->ADO_DB))
        return;
    if (Tag == New) {
        // The multi-argument arg fills %1 to %4 in one pass, so a quoted value that itself
        // contains "%2" is not substituted again. OGRN is passed before INN here to match the
        // order of the column list.
        DataModule6->execute(
            QStringLiteral("INSERT INTO cmn_contractor.jur_person(s_caption, s_full_caption, "
                           "s_ogrn, s_inn)VALUES(%1,%2 ,%3, %4)")
                .arg(db::quoted(caption), db::quoted(fullCaption), db::quoted(ogrn),
                     db::quoted(inn)));
    } else {
        QString id = QString::number(counterparty_id);
        DataModule6->execute(QStringLiteral("UPDATE cmn_contractor.jur_person  SET s_caption=%1, "
                                            "s_full_caption=%2, s_ogrn=%3, s_inn=%4 WHERE id=%5")
                                 .arg(db::quoted(caption), db::quoted(fullCaption),
                                      db::quoted(ogrn), db::quoted(inn), id));
    }
    // Refreshed before closing so that the shared counterparty list already shows the saved row.
    DataModule6->jur_person->Refresh();
    Close();
}

void TForm14::Button6Click()
{
    Close();
}
