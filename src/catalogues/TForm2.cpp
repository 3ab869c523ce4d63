/*
 * Edits one row of cmn_contractor.person: surname, name and patronymic boxes plus three lookups
 * for department, staff position and role. Each lookup has its own table owned by the window.
 * openNew and openExisting reopen those tables, set Tag and person_id, prepare edited_ and then
 * show the window modally. Button1Click checks the input, builds an INSERT or UPDATE in cmd_person
 * and executes it. FormClose closes the three tables again, so each opening reads them afresh.
 */
#include "TForm2.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <data/TDataModule6.h>
#include <db/Command.h>
#include <db/SqlText.h>
#include <db/Table.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>

namespace {

// The window given as owner owns the table. Rows come ordered by s_caption, so each lookup lists
// its names alphabetically.
db::Table* catalogueTable(QObject* owner, const QString& name)
{
    auto* table = new db::Table(DataModule6->ADO_DB, owner);
    table->setTableName(name);
    table->setOrderBy(QStringLiteral("s_caption"));
    return table;
}

// The lookup stores the id column as its key and shows s_caption, so KeyValue later yields the
// chosen row's id.
ui::LookupBox* captionLookup(QWidget* parent, const char* name, db::Table* table)
{
    auto* lookup = ui::make<ui::LookupBox>(parent, name);
    lookup->setListSource(table, QStringLiteral("id"), QStringLiteral("s_caption"));
    return lookup;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : ui::Form(QStringLiteral("Form2"), parent)
{
    setCaption(QStringLiteral("Работники"));
    department = catalogueTable(this, QStringLiteral("cmn_department.department"));
    staffpos = catalogueTable(this, QStringLiteral("hrms_staffpos.staffpos"));
    roles = catalogueTable(this, QStringLiteral("adm_role.roles"));
    cmd_person = new db::Command(DataModule6->ADO_DB, this);

    auto* group = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Данные о работнике"));
    Edit1 = ui::make<QLineEdit>(group, "Edit1");
    Edit2 = ui::make<QLineEdit>(group, "Edit2");
    Edit3 = ui::make<QLineEdit>(group, "Edit3");
    LCB_department = captionLookup(group, "LCB_department", department);
    LCB_staffpos = captionLookup(group, "LCB_staffpos", staffpos);
    LCB_roles = captionLookup(group, "LCB_roles", roles);
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    group->setLayout(ui::fieldRows({{"Label1", "Фамилия", Edit1},
                                    {"Label2", "Имя", Edit2},
                                    {"Label3", "Отчество", Edit3},
                                    {"Label4", "Подразделение", LCB_department},
                                    {"Label5", "Должность", LCB_staffpos},
                                    {"Label6", "Роль", LCB_roles}}));
    setLayout(ui::column({group, buttons.layout()}));
    Edit1->setMinimumWidth(320);

    ui::on(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
}

// The lookups keep whatever key they held before; only the three text boxes are cleared.
void TForm2::openNew()
{
    for (QLineEdit* box : {Edit1, Edit2, Edit3})
        box->clear();
    setCaption(QStringLiteral("Заведение данных нового работника"));
    Tag = New;
    edited_.openNew();
    person_id = 0;
    openLookups();
    ShowModal();
}

void TForm2::openExisting(const EmployeeData& employee)
{
    setCaption(QStringLiteral("Изменение данных работника"));
    Tag = Existing;
    // The tables are reopened before the keys are set, so each lookup has rows in which to find
    // its id.
    openLookups();
    Edit1->setText(employee.surname);
    Edit2->setText(employee.name);
    Edit3->setText(employee.patronymic);
    LCB_roles->setKeyValue(employee.role_id);
    LCB_department->setKeyValue(employee.department_id);
    LCB_staffpos->setKeyValue(employee.staffpos_id);
    person_id = int(employee.id);
    edited_.open(*DataModule6->ADO_DB, QStringLiteral("cmn_contractor.person"), person_id);
    ShowModal();
}

// Closing and reopening re-reads each table, so departments, positions or roles added elsewhere
// since the last opening appear.
void TForm2::openLookups()
{
    for (db::Table* table : {staffpos, roles, department}) {
        table->Close();
        table->Open();
        table->First();
    }
}

// Any of the six values that is empty after trimming fails the check, including a lookup whose
// shown text is blank.
bool TForm2::allFilled() const
{
    for (const QString& text : {Edit1->text(), Edit2->text(), Edit3->text(), LCB_department->Text(),
                                LCB_staffpos->Text(), LCB_roles->Text()})
        if (text.trimmed().isEmpty())
            return false;
    return true;
}

void TForm2::Button1Click()
{
    if (!allFilled()) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    QString surname = Edit1->text().trimmed();
    QString name = Edit2->text().trimmed();
    QString patronymic = Edit3->text().trimmed();
    // The three trimmed parts are joined with single blanks into s_caption. For example, "A", "B"
    // and "C" give "A B C". Only this joined text is checked against the 254 limit.
    QString fullName = surname + ' ' + name + ' ' + patronymic;
    if (!ui::fitsColumn(fullName, 254, QStringLiteral("ФИО")))
        return;
    // The key values go into the SQL as bare numbers, unquoted.
    QString position = QString::number(LCB_staffpos->KeyValue());
    QString dep = QString::number(LCB_department->KeyValue());
    QString role = QString::number(LCB_roles->KeyValue());
    if (!edited_.mayWrite(*DataModule6->ADO_DB))
        return;
    if (Tag == New) {
        cmd_person->setCommandText(
            QStringLiteral("INSERT INTO cmn_contractor.person (s_caption, s_second_name, "
                           "s_first_name, s_third_name, id_staffpos, id_department, id_role)"
                           "VALUES(%1, %2, %3, %4, %5, %6, %7)")
                .arg(db::quoted(fullName), db::quoted(surname), db::quoted(name),
                     db::quoted(patronymic), position, dep, role));
    } else {
        cmd_person->setCommandText(
            QStringLiteral("UPDATE cmn_contractor.person SET s_caption=%1, s_second_name=%2, "
                           "s_first_name=%3, s_third_name=%4, id_staffpos=%5, "
                           "id_department=%6, id_role=%7 where cmn_contractor.person.id=%8")
                .arg(db::quoted(fullName), db::quoted(surname), db::quoted(name),
                     db::quoted(patronymic), position, dep, role, QString::number(person_id)));
    }
    // No list is refreshed here; the caller refreshes its own list once the window closes.
    cmd_person->Execute();
    Close();
}

void TForm2::Button2Click()
{
    Close();
}

void TForm2::FormActivate()
{
    Edit1->setFocus();
}

// Pairs with openLookups: the tables stay closed between openings.
void TForm2::FormClose()
{
    department->Close();
    staffpos->Close();
    roles->Close();
}

void TForm2::wheelEvent(QWheelEvent* event)
{
    // If no lookup takes the wheel, the event goes to the form as usual.
    if (!ui::wheelFocusedLookup(event, {LCB_department, LCB_staffpos, LCB_roles}))
        ui::Form::wheelEvent(event);
}
