/*
 * Keeps the catalogue of operation types from DataModule6->operation_type and also serves as a
 * picker for them. browse opens it with Tag 0, so edit opens Form9. pick shows the same list under
 * ui::PickScope and returns chosen_, which Button2Click fills whenever Tag is nonzero. Add and
 * edit refresh the list only when Form9 reports a save. Delete is refused while
 * mnf_operation.operation.id_type still refers to the type.
 */
#include "TForm8.h"

#include <processes/TForm9.h>

#include <QPushButton>
#include <data/TDataModule6.h>
#include <db/QueryScope.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/SearchBox.h>
#include <utility>
#include <windowhelpers/ListActions.h>

TForm8::TForm8(QWidget* parent) : ui::Form(QStringLiteral("Form8"), parent)
{
    setCaption(QStringLiteral("Операции"));
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    DBGrid1->setQuery(DataModule6->operation_type);
    DBGrid1->addColumn(QStringLiteral("s_caption"), QStringLiteral("Операции"), 220);
    DBGrid1->addColumn(QStringLiteral("s_description"), QStringLiteral("Описание"), 320);
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").edit(Button2, "Button2").remove(Button3, "Button3");
    Edit1 = ui::make<ui::SearchBox>(this, "Edit1");
    Edit1->attach(DataModule6->operation_type, QStringLiteral("s_caption"));
    buttons.exit(Button4, "Button4");

    setLayout(ui::column({Edit1, DBGrid1, buttons.layout()}));
    resize(580, 420);

    ui::on(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm8::Button2Click);
    ui::on(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, &TForm8::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm8::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm8::Button4Click);

    setDefaultButton(Button1);
}

ui::ListControls TForm8::listControls()
{
    // These controls are handed to ui::PickScope when picking.
    return {Button1, Button2, Button3, Edit1};
}

void TForm8::browse()
{
    db::QueryScope types(DataModule6->operation_type);
    // Tag 0 means browsing, so edit opens the editor instead of choosing a row.
    Tag = 0;
    Edit1->setVisible(true);
    Edit1->clear();
    ShowModal();
}

std::optional<PickedOperationType> TForm8::pick(PickMode mode)
{
    db::QueryScope types(DataModule6->operation_type);
    ui::PickScope picking(*this, listControls(), mode);
    // If the window is closed without a choice, chosen_ stays empty and pick returns nullopt.
    chosen_.reset();
    ShowModal();
    // std::exchange returns the choice and empties chosen_, so nothing carries over to the next
    // pick.
    return std::exchange(chosen_, std::nullopt);
}

void TForm8::FormActivate()
{
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm8::Button1Click()
{
    // Form9 returns true only after a save, and the query is re-read only in that case.
    if (Form9->openNew())
        DataModule6->operation_type->Refresh();
}

void TForm8::Button2Click()
{
    db::Query* types = DataModule6->operation_type;
    if (!types->Active() || types->IsEmpty())
        return;
    qint64 id = types->FieldByName("id").asInteger();
    QString caption = types->FieldByName("s_caption").asString().trimmed();
    // Any nonzero Tag is handled as picking: the row's id and caption are stored and the list
    // closes.
    if (Tag != 0) {
        chosen_ = PickedOperationType{id, caption};
        Close();
    } else if (Form9->openExisting(id, caption,
                                   types->FieldByName("s_description").asString().trimmed())) {
        types->Refresh();
    }
}

// A type that operations use stays: the process lists join it.
void TForm8::Button3Click()
{
    // Deletion is blocked by a single reference, the type column of mnf_operation.operation.
    deleteUnusedRow(DataModule6->operation_type, QStringLiteral("mnf_operation.operation_type"),
                    {{"mnf_operation.operation.id_type"}},
                    QStringLiteral("Операцию нельзя удалить: она входит в техпроцессы."));
}

void TForm8::Button4Click()
{
    Close();
}
