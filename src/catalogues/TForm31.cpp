/*
 * Edits one department, new or existing: its name, description, and parent department, chosen from
 * a lookup over the department table. It also records whether the department is a warehouse and of
 * which kind. openNew and openExisting fill the fields, set Tag, ready edited_ and show the window
 * modally. Button1Click checks the input, asks edited_ whether it may write, inserts or updates
 * the row, refreshes the shared department list and closes. The kind is the combo index, 0 to 2,
 * or -1 for an ordinary department.
 */
#include "TForm31.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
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

TForm31::TForm31(QWidget* parent) : ui::Form(QStringLiteral("Form31"), parent)
{
    setCaption(QStringLiteral("Ведение подразделений (31)"));
    // The lookup reads the department table ordered by caption. openNew and openExisting open it,
    // and FormClose closes it.
    cb_department = new db::Table(DataModule6->ADO_DB, this);
    cb_department->setTableName(QStringLiteral("cmn_department.department"));
    cb_department->setOrderBy(QStringLiteral("s_caption"));

    auto* group = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Данные о позиции"));
    Edit1 = ui::make<QLineEdit>(group, "Edit1");
    Edit2 = ui::make<QLineEdit>(group, "Edit2");
    p_department = ui::make<ui::LookupBox>(group, "p_department");
    p_department->setListSource(cb_department, QStringLiteral("id"), QStringLiteral("s_caption"));
    CheckBox1 = ui::make<QCheckBox>(group, "CheckBox1", QStringLiteral("Склад"));
    Label3 = ui::make<QLabel>(group, "Label3", QStringLiteral("Тип склада"));
    type_combo = ui::make<QComboBox>(group, "type_combo");
    type_combo->addItems({QStringLiteral("Склад ГП"), QStringLiteral("Склад заготовок"),
                          QStringLiteral("Склад сырья")});
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    group->setLayout(ui::fieldRows({{"Label1", "Наименование", Edit1},
                                    {"Label2", "Описание", Edit2},
                                    {"Label4", "Род. подразделение", p_department},
                                    {nullptr, CheckBox1},
                                    {Label3, type_combo}}));
    setLayout(ui::column({group, buttons.layout()}));
    Edit1->setMinimumWidth(320);

    ui::on(CheckBox1, &QCheckBox::clicked, this, &TForm31::CheckBox1Click);
    ui::on(Button1, &QPushButton::clicked, this, &TForm31::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm31::Button2Click);

    // The window starts with no kind chosen and the kind controls disabled, as for an ordinary
    // department.
    showWarehouseKind(-1);
}

void TForm31::openNew()
{
    Tag = New;
    // There is no row yet, so edited_.openNew is called in place of opening an existing row, and
    // department_id 0 names none.
    edited_.openNew();
    department_id = 0;
    cb_department->Open();
    cb_department->First();
    Edit1->clear();
    Edit2->clear();
    CheckBox1->setChecked(false);
    showWarehouseKind(-1);
    ShowModal();
}

void TForm31::openExisting(const DepartmentData& department)
{
    Tag = Existing;
    department_id = department.id;
    // edited_ is opened on this row before the window shows, and Button1Click asks it through
    // mayWrite before saving.
    edited_.open(*DataModule6->ADO_DB, QStringLiteral("cmn_department.department"), department_id);
    Edit1->setText(department.caption);
    Edit2->setText(department.description);
    cb_department->Open();
    // The box is checked for any kind from 0 to 2, and showWarehouseKind selects that entry in the
    // combo.
    CheckBox1->setChecked(department.kind >= 0);
    showWarehouseKind(department.kind);
    // The lookup's table is opened above, before the parent's key is set into it.
    p_department->setKeyValue(department.parent_id);
    ShowModal();
}

void TForm31::showWarehouseKind(int kind)
{
    // A negative kind leaves the combo with no selection. Button1Click then reads index -1 and
    // saves the department as ordinary.
    type_combo->setCurrentIndex(kind >= 0 ? kind : -1);
    type_combo->setEnabled(kind >= 0);
    Label3->setEnabled(kind >= 0);
}

// Only a click proposes a kind; the list sets the box and the kind itself.
void TForm31::CheckBox1Click()
{
    // Checking the box proposes index 0, finished goods; unchecking it clears the kind and
    // disables the combo.
    showWarehouseKind(CheckBox1->isChecked() ? 0 : -1);
}

void TForm31::Button1Click()
{
    QString name = Edit1->text().trimmed();
    QString description = Edit2->text().trimmed();
    // Only the name is required; an empty description is saved as it is.
    if (name.isEmpty()) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // The limits are 254 characters for the name and 4000 for the description. fitsColumn gets the
    // field caption for its message.
    if (!ui::fitsColumn(name, 254, QStringLiteral("Наименование"))
        || !ui::fitsColumn(description, 4000, QStringLiteral("Описание")))
        return;
    // With no parent chosen, a negative key is saved as 0; for example, a KeyValue of -1 becomes
    // parent 0.
    qint64 parent = qMax<qint64>(p_department->KeyValue(), 0);
    int kind = type_combo->currentIndex();
    // For an ordinary department, kind is -1 and kindCaption stays a null QString, so no kind name
    // is stored in s_type.
    QString kindCaption = kind >= 0 ? type_combo->currentText() : QString();
    // When edited_.mayWrite refuses, the method returns without writing, and the window stays
    // open.
    if (!edited_.mayWrite(*DataModule6->ADO_DB))
        return;
    if (Tag == New) {
        // Text values go into the statement through db::quoted, and numbers go in through
        // QString::number.
        DataModule6->execute(
            QStringLiteral("insert into cmn_department.department(s_caption, s_description, "
                           "id_parent, type, s_type)VALUES(%1 ,%2, %3, %4,%5)")
                .arg(db::quoted(name), db::quoted(description), QString::number(parent),
                     QString::number(kind), db::quoted(kindCaption)));
    } else {
        qint64 id = department_id;
        DataModule6->execute(
            QStringLiteral("UPDATE cmn_department.department SET s_caption=%1, "
                           "s_description=%2, id_parent=%3, type=%4, s_type=%5 where id=%6")
                .arg(db::quoted(name), db::quoted(description), QString::number(parent),
                     QString::number(kind), db::quoted(kindCaption), QString::number(id)));
    }
    // The refresh makes the saved row appear in the department list, whose window then restores
    // its row number.
    DataModule6->department->Refresh();
    Close();
}

void TForm31::Button2Click()
{
    Close();
}

void TForm31::FormClose()
{
    // The lookup's table is closed on each close and reopened by the next openNew or openExisting.
    cb_department->Close();
}

void TForm31::wheelEvent(QWheelEvent* event)
{
    // A wheel turn is first offered to ui::wheelFocusedLookup for p_department; the form handles
    // it only when that call returns false.
    if (!ui::wheelFocusedLookup(event, {p_department}))
        ui::Form::wheelEvent(event);
}
