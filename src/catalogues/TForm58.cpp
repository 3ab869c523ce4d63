/*
 * Role editor with two text fields and an active flag. openNew and openExisting set Tag, prepare
 * the EditedRow, fill the fields and show the window modally. On Save, Button5Click checks the
 * fields and asks edited_.mayWrite. It then inserts or updates adm_role.roles with
 * DataModule6->execute, depending on Tag, and closes.
 */
#include "TForm58.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/SqlText.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

TForm58::TForm58(QWidget* parent) : ui::Form(QStringLiteral("Form58"), parent)
{
    setCaption(QStringLiteral("Ведение ролей (58)"));
    auto* group = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Данные о роли"));
    Edit2 = ui::make<QLineEdit>(group, "Edit2");
    Edit1 = ui::make<QLineEdit>(group, "Edit1");
    CheckBox1 = ui::make<QCheckBox>(group, "CheckBox1", QStringLiteral("Активна"));
    ui::ButtonRow buttons(*this);
    buttons.accept(Button5, "Button5").exit(Button4, "Button4");

    group->setLayout(ui::fieldRows({{"Label1", "Наименование", Edit2},
                                    {"Label2", "Ситемное имя", Edit1},
                                    {nullptr, CheckBox1}}));
    setLayout(ui::column({group, buttons.layout()}));
    Edit2->setMinimumWidth(300);

    ui::on(Button5, &QPushButton::clicked, this, &TForm58::Button5Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm58::Button4Click);
}

// A role saved as active starts anew today; saved as inactive it ends today.
void TForm58::openNew()
{
    // Tag decides in Button5Click whether an INSERT or an UPDATE runs.
    Tag = New;
    edited_.openNew();
    // There is no row yet, so the id is 0.
    role_id = 0;
    Edit1->clear();
    Edit2->clear();
    // A new role starts checked as active.
    CheckBox1->setChecked(true);
    ShowModal();
}

void TForm58::openExisting(const RoleData& role)
{
    Tag = Existing;
    role_id = role.id;
    // The EditedRow is opened on the role's row before the fields are filled; mayWrite consults it
    // at save time.
    edited_.open(*DataModule6->ADO_DB, QStringLiteral("adm_role.roles"), role_id);
    Edit2->setText(role.caption);
    Edit1->setText(role.systemName);
    CheckBox1->setChecked(role.active);
    ShowModal();
}

void TForm58::Button5Click()
{
    QString name = Edit2->text().trimmed();
    QString systemName = Edit1->text().trimmed();
    // Both fields are trimmed first, so text of only spaces counts as empty.
    if (name.isEmpty() || systemName.isEmpty()) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // The name may be at most 254 characters and the system name at most 30; a longer one returns
    // without saving.
    if (!ui::fitsColumn(name, 254, QStringLiteral("Наименование"))
        || !ui::fitsColumn(systemName, 30, QStringLiteral("Ситемное имя")))
        return;
    // The flag goes into the SQL as the digit 1 or 0 and is cast to t_boolean.
    QString active = CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // The write check runs only once the fields have passed, and before any SQL.
    if (!edited_.mayWrite(*DataModule6->ADO_DB))
        return;
    if (Tag == New) {
        DataModule6->execute(
            QStringLiteral("INSERT INTO adm_role.roles(s_name, s_caption, d_begin, b_active)"
                           "VALUES(%1, %2, now()::t_date, %3::t_boolean)")
                .arg(db::quoted(systemName), db::quoted(name), active));
    } else {
        QString id = QString::number(role_id);
        // Example: checked, the role gets today as d_begin and its d_end cleared; unchecked, d_end
        // becomes today and d_begin stays.
        QString dates = CheckBox1->isChecked() ? QStringLiteral("d_begin=now()::t_date, d_end=NULL")
                                               : QStringLiteral("d_end=now()::t_date");
        DataModule6->execute(QStringLiteral("UPDATE adm_role.roles SET s_caption=%1, s_name= %2, "
                                            "b_active= %3::t_boolean, %4 where id=%5")
                                 .arg(db::quoted(name), db::quoted(systemName), active, dates, id));
    }
    // The window closes only after a write; a failed check leaves it open for correction.
    Close();
}

void TForm58::Button4Click()
{
    Close();
}
