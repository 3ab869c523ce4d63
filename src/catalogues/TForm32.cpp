#include "TForm32.h"

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/SearchBox.h>

TForm32::TForm32(QWidget* parent) : ui::Form(QStringLiteral("Form32"), parent)
{
    setCaption(QStringLiteral("Роли"));
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    buttons.exit(Button4, "Button4");

    DBGrid1->setQuery(DataModule6->role);
    DBGrid1->addColumn(QStringLiteral("s_caption"), QStringLiteral("Наименование"), 260);
    DBGrid1->addColumn(QStringLiteral("s_name"), QStringLiteral("Системное имя"), 160);
    Edit1->attach(DataModule6->role, QStringLiteral("s_caption"));

    setLayout(ui::column({Edit1, DBGrid1, buttons.layout()}));
    resize(500, 400);

    // Roles are kept under "Администрарование"; here the buttons stay without action.
    ui::on(Button4, &QPushButton::clicked, this, &TForm32::Button4Click);
}

void TForm32::browse()
{
    db::QueryScope list(DataModule6->role);
    ShowModal();
}

void TForm32::Button4Click()
{
    Close();
}

// The shared list must not stay filtered for the next window that opens it.
void TForm32::FormClose()
{
    Edit1->clear();
}
