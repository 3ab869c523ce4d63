/*
 * Creates a new finished-goods receipt order. The user picks a date, a department of type -1 and a
 * warehouse of type 0 or 1, and Button1Click inserts the row. openNew opens both lookup lists only
 * while the modal window is shown. It reports whether a row was written, so the order list knows
 * whether to read itself again.
 */
#include "TForm54.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/SqlText.h>
#include <ui/ButtonRow.h>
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
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    GroupBox1->setLayout(ui::fieldRows({{"Label1", "Дата:", DateT},
                                        {"Label2", "Подразделение:", lcb_dep_from},
                                        {"Label3", "Склад отгрузки:", lcb_stock}}));
    setLayout(ui::column({GroupBox1, buttons.layout()}));

    ui::on(Button1, &QPushButton::clicked, this, &TForm54::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm54::Close);
}

bool TForm54::openNew()
{
    Tag = New;
    // The lookup lists are opened for this showing only, and the guard closes both once ShowModal
    // returns.
    dep_from->Open();
    dep_in->Open();
    auto closeLists = qScopeGuard([this] {
        dep_from->Close();
        dep_in->Close();
    });
    // A key of -1 leaves both boxes unchosen, and Button1Click refuses that, so the user has to
    // pick each one.
    lcb_dep_from->setKeyValue(-1);
    lcb_stock->setKeyValue(-1);
    // The flag is reset on every call. Only a completed insert sets it, so cancelling returns
    // false.
    written_ = false;
    ShowModal();
    return written_;
}

void TForm54::FormActivate()
{
    // Each activation sets the date to today.
    DateT->setDate(QDate::currentDate());
}

void TForm54::Button1Click()
{
    // A negative key means nothing was chosen in that box.
    if (lcb_dep_from->KeyValue() < 0 || lcb_stock->KeyValue() < 0) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // The date goes in through db::literal, and the two keys go in as integers.
    DataModule6->execute(QStringLiteral("INSERT INTO stk_stocks.stock_in (date_in, "
                                        "id_accomp_doc, id_jur_pers, id_department)VALUES(%1, "
                                        "0, %2, %3)")
                             .arg(db::literal(DateT->date()))
                             .arg(lcb_dep_from->KeyValue())
                             .arg(lcb_stock->KeyValue()));
    // The flag is set only after execute returns. If execute throws, the window stays open and
    // openNew reports nothing written.
    written_ = true;
    Close();
}
