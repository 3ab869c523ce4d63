/*
 * Edits one row of hrms_staffpos.staffpos: name, description and department. The department comes
 * from cb_department, a table of cmn_department.department ordered by s_caption and shown through
 * the p_department lookup. openNew and openExisting set Tag and position_id, prepare edited_, open
 * the department table and show the window modally. Button1Click validates the input, writes
 * through DataModule6 and refreshes the shared staffpos list before closing.
 */
#include "TForm27.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <data/TDataModule6.h>
#include <db/SqlText.h>
#include <db/Table.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>
#include <windowhelpers/ListActions.h>

TForm27::TForm27(QWidget* parent) : ui::Form(QStringLiteral("Form27"), parent)
{
    setCaption(QStringLiteral("Ведение должностей"));
    cb_department = new db::Table(DataModule6->ADO_DB, this);
    cb_department->setTableName(QStringLiteral("cmn_department.department"));
    cb_department->setOrderBy(QStringLiteral("s_caption"));

    auto* group = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Данные о позиции"));
    Edit1 = ui::make<QLineEdit>(group, "Edit1");
    Edit2 = ui::make<QLineEdit>(group, "Edit2");
    p_department = ui::make<ui::LookupBox>(group, "p_department");
    p_department->setListSource(cb_department, QStringLiteral("id"), QStringLiteral("s_caption"));
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    group->setLayout(ui::fieldRows({{"Label1", "Наименование", Edit1},
                                    {"Label2", "Описание", Edit2},
                                    {"Label3", "Подразделение", p_department}}));
    setLayout(ui::column({group, buttons.layout()}));
    Edit1->setMinimumWidth(320);

    ui::on(Button1, &QPushButton::clicked, this, &TForm27::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm27::Button2Click);
}

void TForm27::openNew()
{
    Tag = New;
    edited_.openNew();
    position_id = 0;
    // First puts the department table on its first row for a new position.
    cb_department->Open();
    cb_department->First();
    Edit1->clear();
    Edit2->clear();
    ShowModal();
}

void TForm27::openExisting(const StaffPositionData& position)
{
    Tag = Existing;
    position_id = position.id;
    edited_.open(*DataModule6->ADO_DB, QStringLiteral("hrms_staffpos.staffpos"), position_id);
    Edit1->setText(position.caption);
    Edit2->setText(position.description);
    // The table is opened before setKeyValue, so the lookup can find the position's department
    // among its rows.
    cb_department->Open();
    p_department->setKeyValue(position.department_id);
    ShowModal();
    // Runs only after the modal window has closed.
    cb_department->Close();
}

void TForm27::Button1Click()
{
    QString name = Edit1->text().trimmed();
    QString description = Edit2->text().trimmed();
    // Only the name is required; an empty description is still saved.
    if (name.isEmpty()) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // The description may be up to 4000 characters, the name only 254.
    if (!ui::fitsColumn(name, 254, QStringLiteral("Наименование"))
        || !ui::fitsColumn(description, 4000, QStringLiteral("Описание")))
        return;
    // A lookup with no choice yields a negative key, which is stored as 0. For example, -1 becomes
    // "0", while 7 stays "7".
    QString department = QString::number(qMax<qint64>(p_department->KeyValue(), 0));
    if (!edited_.mayWrite(*DataModule6->ADO_DB))
        return;
    if (Tag == New) {
        DataModule6->execute(
            QStringLiteral("insert into hrms_staffpos.staffpos(s_caption, s_description, "
                           "id_department)VALUES(%1 ,%2, %3)")
                .arg(db::quoted(name), db::quoted(description), department));
    } else {
        QString id = QString::number(position_id);
        DataModule6->execute(
            QStringLiteral("UPDATE hrms_staffpos.staffpos SET s_caption=%1, s_description=%2, "
                           "id_department=%3 where id=%4")
                .arg(db::quoted(name), db::quoted(description), department, id));
    }
    // The shared list is refreshed so that TForm26 shows the change when this window closes.
    DataModule6->staffpos->Refresh();
    Close();
}

void TForm27::Button2Click()
{
    Close();
}

void TForm27::wheelEvent(QWheelEvent* event)
{
    if (!ui::wheelFocusedLookup(event, {p_department}))
        ui::Form::wheelEvent(event);
}
