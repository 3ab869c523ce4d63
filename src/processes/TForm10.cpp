/*
 * A modal dialog for adding or editing one operation of a technological process. openNew proposes
 * the next order number through max_num and clears the fields; openExisting fills them from an
 * OperationData. Both open the state list for the lookup box, show the window through edit, and
 * close the lists once it returns. Button1Click validates the fields, writes an INSERT or UPDATE,
 * sets saved_ and closes the window, so edit returns true only after a write.
 */
#include "TForm10.h"

#include <processes/TForm8.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/Table.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>
#include <ui/PickButton.h>

TForm10::TForm10(QWidget* parent) : ui::Form(QStringLiteral("Form10"), parent)
{
    setCaption(QStringLiteral("Операция (10)"));
    operation_state = new db::Table(DataModule6->ADO_DB, this);
    operation_state->setTableName(QStringLiteral("mnf_operation.operation_state"));
    // Only states with an id below 2 are offered in the lookup.
    operation_state->setFilter(QStringLiteral("id<2"));
    operation_state->setFiltered(true);
    max_num = new db::Query(DataModule6->ADO_DB, this);
    // A process with no operations has a null maximum, so the query yields 1; otherwise it yields
    // the highest orderby plus one, so 1, 2 and 5 give 6.
    max_num->setSQL(QStringLiteral(
        "select (case when max(o.orderby) is null then 0 else max(o.orderby) end) +1 as orderby "
        "from mnf_operation.operation o where o.id_proc_tech=:id_pt"));

    Edit1 = ui::make<ui::NumberBox>(this, "Edit1");
    Edit1->setKind(ui::NumberBox::Whole);
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    Edit2->setReadOnly(true);
    Button4 = ui::pickButton(this, "Button4");
    cb_operation_state = ui::make<ui::LookupBox>(this, "cb_operation_state");
    cb_operation_state->setListSource(operation_state, QStringLiteral("id"),
                                      QStringLiteral("s_caption"));
    Edit3 = ui::make<ui::NumberBox>(this, "Edit3");
    ui::ButtonRow buttons(*this);
    buttons.accept(Button3, "Button3").cancel(Button5, "Button5");

    setLayout(ui::column({ui::fieldRows({{"Label1", "№ по порядку", Edit1},
                                         {"Label2", "Операция", Edit2, Button4},
                                         {"Label3", "Вид", cb_operation_state},
                                         {"Label4", "Цена", Edit3}}),
                          buttons.layout()}));
    Edit2->setMinimumWidth(260);

    ui::on(Button3, &QPushButton::clicked, this, &TForm10::Button1Click);
    ui::on(Button4, &QPushButton::clicked, this, &TForm10::Button4Click);
    ui::on(Button5, &QPushButton::clicked, this, &TForm10::Button5Click);
}

bool TForm10::openNew(qint64 processId, qint64 itemId)
{
    Tag = New;
    edited_.openNew();
    process_id_ = processId;
    item_id_ = itemId;
    operation_id_ = 0;
    // The guard closes both lists when openNew returns, which is after the modal window has
    // closed.
    auto closeLists = qScopeGuard([this] {
        max_num->Close();
        operation_state->Close();
    });
    // The next position after the highest.
    max_num->Close();
    max_num->setParam(QStringLiteral("id_pt"), processId);
    max_num->Open();
    Edit1->setText(max_num->FieldByName("orderby").asString());
    Edit2->clear();
    Edit3->clear();
    operation_state->Open();
    // -1 leaves no state chosen; saving rejects a negative key.
    cb_operation_state->setKeyValue(-1);
    return edit();
}

bool TForm10::openExisting(const OperationData& operation, qint64 itemId)
{
    Tag = Existing;
    item_id_ = itemId;
    operation_id_ = operation.id;
    // edited_ is opened on the operation's row here, and mayWrite consults it before the update is
    // written.
    edited_.open(*DataModule6->ADO_DB, QStringLiteral("mnf_operation.operation"), operation_id_);
    auto closeLists = qScopeGuard([this] { operation_state->Close(); });
    // Kept so that saving without a new pick writes the operation's existing type.
    operation_type_id_ = operation.typeId;
    Edit1->setText(operation.orderby);
    Edit2->setText(operation.typeCaption);
    Edit3->setText(operation.price);
    operation_state->Open();
    cb_operation_state->setKeyValue(operation.stateId);
    return edit();
}

bool TForm10::edit()
{
    saved_ = false;
    // ShowModal blocks until the window closes. saved_ is cleared first, so Cancel or closing the
    // window returns false.
    ShowModal();
    return saved_;
}

void TForm10::FormActivate()
{
    Button3->setFocus();
}

void TForm10::Button4Click()
{
    // Declining the pick leaves both the text and the type id unchanged.
    if (auto type = Form8->pick(TForm8::ForOperation)) {
        Edit2->setText(type->caption);
        operation_type_id_ = type->id;
    }
}

void TForm10::Button1Click()
{
    // A step without a type or a result would be left out of the process's list while
    // its price still counted in the process's total.
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()
        || cb_operation_state->KeyValue() < 0) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // The order number and price are checked before any SQL is built.
    if (!ui::checkNumbersFit({Edit1, Edit3}))
        return;
    QString type = QString::number(operation_type_id_);
    QString state = QString::number(cb_operation_state->KeyValue());
    QString price = DataModule6->SqlNumber(Edit3->text().trimmed());
    QString item = QString::number(item_id_);
    QString order = Edit1->text().trimmed();
    if (!edited_.mayWrite(*DataModule6->ADO_DB))
        return;
    // An insert takes the process id given to openNew; an update leaves id_proc_tech as it is.
    if (Tag == New) {
        DataModule6->execute(
            QStringLiteral("INSERT INTO mnf_operation.operation(id_type, id_state, price, "
                           "id_inventory_items, id_proc_tech, orderby)VALUES(%1,%2 ,%3, %4, %5, "
                           "%6)")
                .arg(type, state, price, item, QString::number(process_id_), order));
    } else {
        DataModule6->execute(
            QStringLiteral("UPDATE mnf_operation.operation SET id_type=%1, id_state=%2, "
                           "price=%3, id_inventory_items=%4, orderby=%5 WHERE id=%6")
                .arg(type, state, price, item, order, QString::number(operation_id_)));
    }
    // Set only after the statement has been executed, so edit reports a save only when a write was
    // made.
    saved_ = true;
    Close();
}

void TForm10::Button5Click()
{
    Close();
}
