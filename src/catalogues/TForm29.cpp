/*
 * Edits one nomenclature kind: its name and a department chosen through p_department from
 * cb_department. openNew and openExisting set Tag and kind_id_, prepare edited_, open the
 * departments and call edit. edit shows the window modally and returns saved_. Button1Click sets
 * saved_ only after its INSERT or UPDATE has run. FormClose stores the shown department in
 * lastDepartment_, which the next openDepartments selects again.
 */
#include "TForm29.h"

#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/SqlText.h>
#include <db/Table.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>

TForm29::TForm29(QWidget* parent) : ui::Form(QStringLiteral("Form29"), parent)
{
    setCaption(QStringLiteral("Номенклатура"));
    cb_department = new db::Table(DataModule6->ADO_DB, this);
    cb_department->setTableName(QStringLiteral("cmn_department.department"));
    cb_department->setOrderBy(QStringLiteral("s_caption"));

    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    p_department = ui::make<ui::LookupBox>(this, "p_department");
    p_department->setListSource(cb_department, QStringLiteral("id"), QStringLiteral("s_caption"));
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    setLayout(ui::column(
        {ui::fieldRows({{"Label1", "Наименование", Edit1}, {"Label2", "Склад", p_department}}),
         buttons.layout()}));
    Edit1->setMinimumWidth(300);

    ui::on(Button1, &QPushButton::clicked, this, &TForm29::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm29::Button2Click);
}

bool TForm29::openNew()
{
    Tag = New;
    edited_.openNew();
    kind_id_ = 0;
    Edit1->clear();
    openDepartments();
    return edit();
}

bool TForm29::openExisting(qint64 id, const QString& caption, qint64 departmentId)
{
    Tag = Existing;
    kind_id_ = id;
    edited_.open(*DataModule6->ADO_DB, QStringLiteral("cmn_inventory_items.nomenclature"),
                 kind_id_);
    Edit1->setText(caption);
    openDepartments();
    // This overrides the department that openDepartments selected, so an existing kind shows its
    // own department.
    p_department->setKeyValue(departmentId);
    return edit();
}

bool TForm29::edit()
{
    // Reset first so that a cancel, or a window closed without saving, returns false; the value is
    // read once ShowModal has returned.
    saved_ = false;
    ShowModal();
    return saved_;
}

void TForm29::openDepartments()
{
    cb_department->Open();
    // lastDepartment_ starts at -1 until a window has closed.
    p_department->setKeyValue(lastDepartment_);
}

void TForm29::Button1Click()
{
    QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    if (!ui::fitsColumn(name, 254, QStringLiteral("Наименование")))
        return;
    qint64 chosen = p_department->KeyValue();
    // A negative key, meaning no department chosen, is stored as 0.
    QString department = chosen < 0 ? QStringLiteral("0") : QString::number(chosen);
    if (!edited_.mayWrite(*DataModule6->ADO_DB))
        return;
    if (Tag == New) {
        DataModule6->execute(QStringLiteral("insert into cmn_inventory_items.nomenclature"
                                            "(s_caption, id_department)VALUES(%1 ,%2)")
                                 .arg(db::quoted(name), department));
    } else {
        DataModule6->execute(QStringLiteral("UPDATE cmn_inventory_items.nomenclature SET "
                                            "s_caption=%1, id_department=%2 where id=%3")
                                 .arg(db::quoted(name), department, QString::number(kind_id_)));
    }
    // Set only after the statement has run; every earlier return leaves it false.
    saved_ = true;
    Close();
}

void TForm29::Button2Click()
{
    Close();
}

void TForm29::FormClose()
{
    // Runs on every close, including a cancel, so the last department shown is remembered whether
    // or not it was saved.
    lastDepartment_ = p_department->KeyValue();
    cb_department->Close();
}
