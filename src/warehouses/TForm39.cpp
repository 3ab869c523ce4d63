/*
 * Edits the header of one receipt order in a modal dialog, either new or existing. openNew and
 * openExisting both go through edit, which stores the ids and accepted-line count, fills the
 * fields, opens the warehouse list for the dialog's lifetime and returns written_. Tag carries the
 * mode to Button1Click. In that handler an existing order goes through receipts::changeOrder, and
 * a new one is inserted directly. The supplier is chosen through Form34, and only its id and
 * caption are kept here.
 */
#include "TForm39.h"

#include <catalogues/TForm34.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <data/TDataModule6.h>
#include <db/SqlText.h>
#include <ui/ButtonRow.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>
#include <ui/PickButton.h>

namespace {

// The column holds 254 characters; a document number is digits.
constexpr int kDocumentDigits = 18;

}  // namespace

TForm39::TForm39(QWidget* parent) : ui::Form(QStringLiteral("Form39"), parent)
{
    setCaption(QStringLiteral("Ведение приходных ордеров (39)"));
    department = new db::Query(DataModule6->ADO_DB, this);
    // Only departments of type 2 are offered as the warehouse.
    department->setSQL(QStringLiteral("SELECT s_caption, s_type, id FROM "
                                      "cmn_department.department d where d.type =2"));

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Приходный ордер"));
    Edit1 = ui::make<ui::NumberBox>(GroupBox1, "Edit1");
    Edit1->setKind(ui::NumberBox::Whole);
    // The number is display-only; the insert gives no id, so the database supplies it.
    Edit1->setEnabled(false);
    Edit2 = ui::make<ui::NumberBox>(GroupBox1, "Edit2");
    Edit2->setKind(ui::NumberBox::Whole);
    Edit2->setMaxLength(kDocumentDigits);
    DateTimePicker1 = ui::make<QDateEdit>(GroupBox1, "DateTimePicker1");
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    cb_department = ui::make<ui::LookupBox>(GroupBox1, "cb_department");
    cb_department->setListSource(department, QStringLiteral("id"), QStringLiteral("s_caption"));
    Edit3 = ui::make<QLineEdit>(GroupBox1, "Edit3");
    Edit3->setReadOnly(true);
    Edit3->setMinimumWidth(260);
    Button3 = ui::pickButton(GroupBox1, "Button3");
    ui::ButtonRow buttons(*this);
    buttons.accept(Button1, "Button1").cancel(Button2, "Button2");

    GroupBox1->setLayout(ui::fieldRows({{"Label1", "Номер:", Edit1},
                                        {"Label2", "Сопроводит. док-т:", Edit2},
                                        {"Label3", "Дата:", DateTimePicker1},
                                        {"Label4", "Склад:", cb_department},
                                        {"Label5", "Контрагент:", Edit3, Button3}}));
    setLayout(ui::column({GroupBox1, buttons.layout()}));

    ui::on(Button1, &QPushButton::clicked, this, &TForm39::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm39::Close);
    ui::on(Button3, &QPushButton::clicked, this, &TForm39::Button3Click);
    ui::pickOnClick(Edit3, Button3);
}

bool TForm39::openNew()
{
    ReceiptOrder order;
    // A new order starts dated today, with no id, supplier or document.
    order.date = QDate::currentDate();
    return edit(New, order);
}

bool TForm39::openExisting(const ReceiptOrder& order)
{
    return edit(Existing, order);
}

bool TForm39::edit(int mode, const ReceiptOrder& order)
{
    Tag = mode;
    order_id_ = order.id;
    supplier_id_ = order.supplierId;
    warehouse_id_ = order.warehouseId;
    accepted_lines_ = order.acceptedLines;
    // A new order shows blank number and document. For an existing one, document_ keeps the stored
    // text so that Button1Click can let an unchanged old value through.
    Edit1->setText(mode == New ? QString() : QString::number(order.id));
    document_ = mode == New ? QString() : order.accompanyingDocument;
    Edit2->setText(document_);
    Edit3->setText(order.supplier);
    // An invalid date falls back to today.
    DateTimePicker1->setDate(order.date.isValid() ? order.date : QDate::currentDate());
    department->Open();
    // The warehouse list stays open only while the dialog is shown; the guard closes it after
    // ShowModal returns.
    auto closeWarehouses = qScopeGuard([this] { department->Close(); });
    cb_department->setKeyValue(order.warehouseId);
    // Reset on each opening so that a write from an earlier dialog is not reported again.
    written_ = false;
    ShowModal();
    return written_;
}

void TForm39::Button3Click()
{
    // When the pick is cancelled, the previous supplier stays.
    if (auto supplier = Form34->pick(TForm34::ForReceiptOrder, TForm34::PurchaseSuppliers)) {
        supplier_id_ = supplier->id;
        Edit3->setText(supplier->fullCaption.trimmed());
    }
}

void TForm39::Button1Click()
{
    // A negative key counts as no warehouse chosen.
    if (Edit3->text().isEmpty() || cb_department->KeyValue() < 0) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // Older orders may carry a document number with letters: kept as it was, it passes.
    if (Edit2->text() != document_ && !ui::checkNumbers({Edit2}))
        return;
    if (Tag == Existing) {
        ReceiptOrder order;
        order.id = order_id_;
        order.date = DateTimePicker1->date();
        order.accompanyingDocument = Edit2->text();
        order.supplierId = supplier_id_;
        order.warehouseId = cb_department->KeyValue();
        // Once any line has been accepted, the warehouse is fixed. The date, document and supplier
        // can still change.
        if (accepted_lines_ > 0 && order.warehouseId != warehouse_id_) {
            ui::showError(QString::fromUtf8(receipts::kWarehouseOfAcceptedLines));
            return;
        }
        receipts::changeOrder(*DataModule6->ADO_DB, order);
        written_ = true;
        Close();
        return;
    }
    QString document = Edit2->text().trimmed();
    // An empty document is stored as "0". For example, blank input inserts '0' and " 0042 "
    // inserts '0042'.
    if (document.isEmpty())
        document = QStringLiteral("0");
    // The date goes into the SQL as quoted dd.MM.yyyy text.
    QString date = db::quoted(DateTimePicker1->date().toString(QStringLiteral("dd.MM.yyyy")));
    // The number is stored as text: quoted, so leading zeros survive.
    DataModule6->execute(QStringLiteral("INSERT INTO stk_stocks.stock_in (date_in, "
                                        "id_accomp_doc, id_jur_pers, id_department)VALUES("
                                        "%1, %2, %3, %4)")
                             .arg(date, db::quoted(document), QString::number(supplier_id_),
                                  QString::number(cb_department->KeyValue())));
    written_ = true;
    Close();
}
