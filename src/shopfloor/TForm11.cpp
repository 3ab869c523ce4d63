/*
 * Records one piece of shop-floor work and then its brigade. The user picks a product from lines
 * in state 2 summed per item, then one line of it, which sets the remaining-quantity limit and the
 * first pending technological operation. The user then enters the worker, pieces, hours, date and
 * defects. Button1Click writes the record through work::record and switches the form: the header
 * locks, and the brigade grid, bound to the new record id, can take and lose members. Button9Click
 * divides the record among the brigade, and FormClose drops an undivided brigade. openNew returns
 * the record id, or 0 if none was written.
 */
#include "TForm11.h"

#include <plant/shopfloor/WorkRecords.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <catalogues/TForm5.h>
#include <cmath>
#include <data/TDataModule6.h>
#include <db/Error.h>
#include <db/Query.h>
#include <db/SqlText.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/FieldBox.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/LookupBox.h>
#include <ui/MessageBox.h>
#include <ui/NumberBox.h>
#include <ui/PickButton.h>

namespace {

// Shown when a brigade member cannot be added or the record cannot be divided.
const QString kNotSaved = QStringLiteral("Невозможно сохранить данные в БД!");

}  // namespace

TForm11::TForm11(QWidget* parent) : ui::Form(QStringLiteral("Form11"), parent)
{
    setCaption(QStringLiteral("Заведение новой позиции (11)"));
    // Each query is made on the shared connection and owned by the form.
    auto query = [this](const char* sql) {
        auto* q = new db::Query(DataModule6->ADO_DB, this);
        q->setSQL(QString::fromUtf8(sql));
        return q;
    };
    // Per item, cnt_done is the sum of cnt minus done over its lines in state 2. The caption reads
    // marka, then that sum with two decimals, then the unit; a remainder of 20 - 7.5 shows as
    // 12.50.
    app_spec = query(
        "SELECT sum(as1.cnt-as1.done) as cnt_done, sum(as1.cnt) as sum_all, sum(as1.done) as "
        "done, id_ii, ii.marka as ii_s_caption, m.s_identification as msm_s_caption, "
        "format('%s - %s %s'::text, ii.marka, sum(as1.cnt-as1.done)::numeric(10,2), "
        "m.s_identification) AS s_full_caption FROM mnf_app.app_spec as1, "
        "cmn_inventory_items.inventory_items ii, cmn_msm.msm m  where id_ii = ii.id and m.id = "
        "ii.id_msm and as1.state=2 group by id_ii, ii.marka, m.s_identification");
    // One row per line of the chosen item, keyed by id_app_spec, with its own remainder and the
    // request number and date in the caption.
    app_doc_by_gds = query(
        "SELECT as1.id_app_doc, as1.id as id_app_spec, (as1.cnt-as1.done) as cnt_done, "
        "(as1.cnt) as sum_all, (as1.done) as done, id_ii, ii.marka as ii_s_caption, "
        "m.s_identification as msm_s_caption, format('%s - %s %s, Заявка №%s от %s'::text, "
        "ii.marka, (as1.cnt-as1.done)::numeric(10,2), m.s_identification, ad.id, "
        "to_char(ad.d_date, 'dd.mm.yyyy')) AS s_full_caption, as1.id_ral from mnf_app.app_doc "
        "ad, mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, cmn_msm.msm m  where "
        "id_ii = ii.id and m.id = ii.id_msm and as1.state=2 and ad.id=as1.id_app_doc  and "
        "ii.id=:id_ii");
    // Only operations with cnt above done, in orderby then id order, so the first row is the next
    // one to report.
    tp_operation = query(
        "select to2.*,ot.s_caption as vid_oper, o.price, pt.id_gds from "
        "mnf_proc_tech.tp_operation to2 left join  mnf_operation.operation o on "
        "o.id=to2.operation_id left join mnf_operation.operation_type ot on ot.id = o.id_type "
        "left join mnf_proc_tech.proc_tech pt on pt.id = to2.tp_id where to2.app_spec_id "
        "=:app_spec_id and to2.cnt> to2.done order by to2.orderby, to2.id");
    // Lists the brigade members of a record. id is the person_temp row, used to remove a member;
    // s_id is the record id.
    fio_smena_gds =
        query("select person_temp.id ,person.s_caption as s_caption from accounts_dep.person_temp "
              "person_temp inner join cmn_contractor.person person on person.id = "
              "person_temp.id_person where person_temp.id_smena = :s_id order by person_temp.id");
    // Every parameter has a value before any Open; FormClose puts s_id back to the same -1.
    app_doc_by_gds->setParam(QStringLiteral("id_ii"), 0);
    tp_operation->setParam(QStringLiteral("app_spec_id"), 0);
    fio_smena_gds->setParam(QStringLiteral("s_id"), -1);

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1", QStringLiteral("Закрыто мастером"));
    Label13 = ui::make<QLabel>(GroupBox1, "Label13", QStringLiteral("Продукция"));
    LCB_id_doc = ui::make<ui::LookupBox>(GroupBox1, "LCB_id_doc");
    LCB_id_doc->setListSource(app_spec, QStringLiteral("id_ii"), QStringLiteral("s_full_caption"));
    LCB_id_doc->setMinimumWidth(420);
    LCB_id_doc_item = ui::make<ui::LookupBox>(GroupBox1, "LCB_id_doc_item");
    LCB_id_doc_item->setListSource(app_doc_by_gds, QStringLiteral("id_app_spec"),
                                   QStringLiteral("s_full_caption"));
    Edit1 = ui::make<QLineEdit>(GroupBox1, "Edit1");
    Edit1->setReadOnly(true);
    Button3 = ui::pickButton(GroupBox1, "Button3");
    DBText1 = ui::make<ui::FieldBox>(GroupBox1, "DBText1");
    DBText1->setField(tp_operation, QStringLiteral("vid_oper"));
    Edit3 = ui::make<ui::NumberBox>(GroupBox1, "Edit3");
    Edit6 = ui::make<ui::NumberBox>(GroupBox1, "Edit6");
    Edit6->setKind(ui::NumberBox::Whole);
    DTimeP = ui::make<QDateEdit>(GroupBox1, "DTimeP");
    DTimeP->setCalendarPopup(true);
    DTimeP->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Edit4 = ui::make<ui::NumberBox>(GroupBox1, "Edit4");
    Edit4->setKind(ui::NumberBox::Whole);
    Edit7 = ui::make<ui::NumberBox>(GroupBox1, "Edit7");
    Edit8 = ui::make<ui::NumberBox>(GroupBox1, "Edit8");
    Edit5 = ui::make<ui::NumberBox>(GroupBox1, "Edit5");
    // Base price, final price and sum are filled in by Edit3Exit and are only shown.
    for (QWidget* box : std::initializer_list<QWidget*>{Edit7, Edit8, Edit5})
        box->setEnabled(false);
    Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Запись"));
    Label10 = ui::make<QLabel>(this, "Label10");
    DBGrid2 = ui::make<ui::DataGrid>(this, "DBGrid2");
    DBGrid2->addColumn(QStringLiteral("s_caption"), QStringLiteral("Фамилия Имя Отчество"), 300);
    DBGrid2->setQuery(fio_smena_gds);
    ui::ButtonRow buttons(*this);
    buttons.add(Button7, "Button7").remove(Button8, "Button8");
    buttons.right(Button9, "Button9", QStringLiteral("Сохранить")).exit(Button2, "Button2");

    GroupBox1->setLayout(ui::fieldPairs({{Label13, LCB_id_doc, nullptr, 4},
                                         {"Label1", "Строка", LCB_id_doc_item, nullptr, 4},
                                         {"Label2", "ФИО", Edit1, Button3, 3},
                                         {"Label3", "Операция", DBText1, nullptr, 4},
                                         {"Label4", "Кол-во", Edit3},
                                         {"Label5", "Время", Edit6},
                                         {"Label6", "Дата", DTimeP},
                                         {"Label7", "Брак", Edit4},
                                         {"Label8", "Цена база", Edit7},
                                         {"Label9", "Цена итог", Edit8},
                                         {"Label11", "Сумма", Edit5}}));
    setLayout(ui::column({GroupBox1, ui::row({Button1, Label10, ui::Item::stretch()}),
                          ui::label(this, "Label12", QStringLiteral("Бригада")), DBGrid2,
                          buttons.layout()}));

    ui::on(LCB_id_doc, &QComboBox::activated, this, &TForm11::LCB_id_docCloseUp);
    ui::on(LCB_id_doc_item, &QComboBox::activated, this, &TForm11::LCB_id_doc_itemCloseUp);
    ui::on(Button3, &QPushButton::clicked, this, &TForm11::Button3Click);
    ui::pickOnClick(Edit1, Button3);
    ui::on(Edit3, &QLineEdit::editingFinished, this, &TForm11::Edit3Exit);
    ui::on(Edit6, &QLineEdit::editingFinished, this, &TForm11::Edit6Exit);
    ui::on(Edit4, &QLineEdit::editingFinished, this, &TForm11::Edit4Exit);
    ui::on(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
    ui::on(Button7, &QPushButton::clicked, this, &TForm11::Button7Click);
    ui::on(Button8, &QPushButton::clicked, this, &TForm11::Button8Click);
    ui::on(Button9, &QPushButton::clicked, this, &TForm11::Button9Click);
    ui::on(Button2, &QPushButton::clicked, this, &TForm11::Button2Click);
    // Enter writes the record.
    setDefaultButton(Button1);
}

qint64 TForm11::openNew(const QDate& date, int shift)
{
    shift_ = shift;
    DTimeP->setDate(date);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{Edit1, Edit3, Edit5, Edit7, Edit8})
        box->clear();
    Edit4->setText(QStringLiteral("0"));
    Edit6->setText(QStringLiteral("0"));
    setCaption(QStringLiteral("Заведение новой позиции (11)"));
    // The line list goes back to no item, and the operation list stays closed until a line is
    // chosen.
    app_doc_by_gds->Close();
    app_doc_by_gds->setParam(QStringLiteral("id_ii"), 0);
    tp_operation->Close();
    LCB_id_doc->setKeyValue(0);
    LCB_id_doc_item->setKeyValue(0);
    for (QWidget* control :
         std::initializer_list<QWidget*>{GroupBox1, Button1, LCB_id_doc, LCB_id_doc_item})
        control->setEnabled(true);
    // The brigade controls wait for a written record, and the person pick waits for a chosen line.
    for (QWidget* control :
         std::initializer_list<QWidget*>{DBGrid2, Button7, Button8, Button9, Edit1, Button3})
        control->setEnabled(false);
    Label10->clear();
    // Resetting record_id_ makes the return value 0 and keeps FormClose from dropping a brigade
    // when nothing is written.
    record_id_ = worker_id_ = main_worker_id_ = picked_id_ = item_id_ = 0;
    operation_row_ = doc_id_ = line_id_ = 0;
    limit_ = 0;
    // Opens the product list and the line list for item 0.
    RG1Click();
    ShowModal();
    return record_id_;
}

void TForm11::RG1Click()
{
    // Reopening shows each item's remainder as it is now.
    app_spec->Close();
    app_spec->Open();
    app_doc_by_gds->Close();
    app_doc_by_gds->Open();
    Label13->setText(QStringLiteral("Продукция"));
}

void TForm11::LCB_id_docCloseUp()
{
    app_doc_by_gds->Close();
    // A key below zero is taken as 0.
    item_id_ = std::max<qint64>(LCB_id_doc->KeyValue(), 0);
    app_doc_by_gds->setParam(QStringLiteral("id_ii"), item_id_);
    tp_operation->Close();
    app_doc_by_gds->Open();
    // Another item: its lines are chosen afresh.
    LCB_id_doc_item->setKeyValue(0);
    // line_id_ 0 keeps Button1Click refusing until a line of the new item is chosen, and the
    // person pick is locked again.
    line_id_ = operation_row_ = 0;
    Edit1->setEnabled(false);
    Button3->setEnabled(false);
}

void TForm11::LCB_id_doc_itemCloseUp()
{
    const qint64 line = LCB_id_doc_item->KeyValue();
    // Locate moves the line query to the chosen row. A key of 0 or below, or one not found, leaves
    // the line fields as they were.
    if (line > 0 && app_doc_by_gds->Locate(QStringLiteral("id_app_spec"), line)) {
        Edit1->setEnabled(true);
        Button3->setEnabled(true);
        auto field = [this](const char* name) {
            return app_doc_by_gds->FieldByName(QLatin1String(name));
        };
        item_id_ = field("id_ii").asInteger();
        // limit_ is the line's cnt minus done. It is proposed as the pieces, and Button1Click
        // refuses more.
        limit_ = field("cnt_done").asFloat();
        Edit3->setText(db::numberText(limit_));
        doc_id_ = field("id_app_doc").asInteger();
        line_id_ = line;
        tp_operation->Close();
        tp_operation->setParam(QStringLiteral("app_spec_id"), line_id_);
        tp_operation->Open();
        // The first pending operation's row, or 0 when the line has none.
        operation_row_ = tp_operation->IsEmpty()
            ? 0
            : tp_operation->FieldByName(QStringLiteral("id")).asInteger();
    }
    // Any line choice asks for the worker again.
    Edit1->clear();
    picked_id_ = 0;
    worker_id_ = 0;
}

// A person equal to the record's worker is no pick: a brigade member is somebody else.
bool TForm11::pickPerson()
{
    auto person = Form5->pick(TForm5::ForWorkEntry);
    // A cancelled pick or id 0 is no pick.
    if (!person || person->id == 0)
        return false;
    // Before a record is written, main_worker_id_ is 0, so the pick is shown and becomes the
    // worker. Afterwards Edit1 keeps the worker's name.
    if (main_worker_id_ == 0)
        Edit1->setText(person->caption.trimmed());
    if (person->id == main_worker_id_)
        return false;
    worker_id_ = person->id;
    // picked_id_ carries the pick to Button7Click, which clears it after trying to add the member.
    picked_id_ = person->id;
    return true;
}

void TForm11::Button3Click()
{
    pickPerson();
}

void TForm11::Edit3Exit()
{
    // Empty hours and pieces become 0 before any arithmetic.
    if (Edit6->text().trimmed().isEmpty())
        Edit6->setText(QStringLiteral("0"));
    if (Edit3->text().trimmed().isEmpty())
        Edit3->setText(QStringLiteral("0"));
    if (!tp_operation->Active() || tp_operation->IsEmpty())
        return;
    // The price comes from the first pending operation. Without one, the prices and sum keep their
    // text.
    const double price = tp_operation->FieldByName(QStringLiteral("price")).asFloat();
    Edit8->setText(db::numberText(price));
    Edit7->setText(db::numberText(price));
    double pieces = 0;
    // The sum is pieces times price, rounded to four decimals: 3 pieces at 1.23456 give 3.70368,
    // and 37036.8 rounds to 37037, shown as 3.7037. Text that does not parse clears the sum.
    if (db::parseNumber(Edit3->text().trimmed(), &pieces))
        Edit5->setText(db::numberText(std::round(pieces * price * 10000) / 10000));
    else
        Edit5->clear();
}

void TForm11::Edit6Exit()
{
    // An emptied box goes back to 0.
    if (Edit6->text().trimmed().isEmpty())
        Edit6->setText(QStringLiteral("0"));
}

void TForm11::Edit4Exit()
{
    if (Edit4->text().trimmed().isEmpty())
        Edit4->setText(QStringLiteral("0"));
}

void TForm11::Button1Click()
{
    // Runs first so empty boxes become 0 and the prices and sum match the pieces.
    Edit3Exit();
    if (Edit1->text().trimmed().isEmpty() || Edit3->text().trimmed().isEmpty()
        || Edit4->text().trimmed().isEmpty() || Edit6->text().trimmed().isEmpty()
        || LCB_id_doc->Text().isEmpty() || LCB_id_doc_item->Text().isEmpty() || worker_id_ == 0
        || line_id_ == 0) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    if (!ui::checkNumbers({Edit3, Edit4, Edit6}))
        return;
    bool defectsRead = false;
    bool hoursRead = false;
    // Defects and hours must also read as whole numbers with toInt.
    const int defects = Edit4->text().trimmed().toInt(&defectsRead);
    const int hours = Edit6->text().trimmed().toInt(&hoursRead);
    if (!defectsRead || !hoursRead) {
        ui::showError(QStringLiteral("Брак и время должны быть целыми числами!"));
        return;
    }
    const double pieces = Edit3->value();
    // A count equal to the line's remainder is allowed.
    if (pieces > limit_) {
        ui::showError(QString::fromUtf8(work::kTooMany));
        return;
    }
    work::NewRecord entry;
    entry.lineId = line_id_;
    // 0 when the line had no pending operation.
    entry.pendingOperation = operation_row_;
    entry.workerId = worker_id_;
    entry.pieces = pieces;
    entry.defects = defects;
    entry.hours = hours;
    entry.date = DTimeP->date();
    entry.shift = shift_;
    try {
        record_id_ = work::record(*DataModule6->ADO_DB, entry);
    } catch (const Refusal& refusal) {
        // On a refusal record_id_ keeps its value and the form stays editable.
        ui::showError(refusal.message());
        return;
    }
    // Once the record exists, pickPerson compares every brigade pick against this worker.
    main_worker_id_ = worker_id_;
    Label10->setText(QString::number(record_id_));
    fio_smena_gds->Close();
    fio_smena_gds->setParam(QStringLiteral("s_id"), record_id_);
    fio_smena_gds->Open();
    for (QWidget* control : std::initializer_list<QWidget*>{Button9, DBGrid2, Button7, Button8})
        control->setEnabled(true);
    // Locking the header keeps the same work from being written twice in one session.
    GroupBox1->setEnabled(false);
    Button1->setEnabled(false);
}

void TForm11::Button7Click()
{
    // Nothing happens for a cancelled pick, id 0 or the record's own worker.
    if (!pickPerson())
        return;
    try {
        work::addMember(*DataModule6->ADO_DB, record_id_, picked_id_);
    } catch (const db::Error&) {
        ui::showError(kNotSaved);
    }
    // The pick is cleared and the list re-read whether or not the member was added.
    picked_id_ = 0;
    fio_smena_gds->Close();
    fio_smena_gds->Open();
}

void TForm11::Button8Click()
{
    if (!fio_smena_gds->Active() || fio_smena_gds->IsEmpty())
        return;
    work::removeMember(*DataModule6->ADO_DB,
                       fio_smena_gds->FieldByName(QStringLiteral("id")).asInteger());
    // The cursor stays near where it was: with three members, removing the third gives row 3,
    // clamped to the new count of 2.
    const int recNo = fio_smena_gds->RecNo();
    fio_smena_gds->Close();
    fio_smena_gds->Open();
    // A recNo of 0 or an empty list leaves the cursor where Open put it.
    if (recNo > 0 && !fio_smena_gds->IsEmpty())
        fio_smena_gds->setRecNo(std::min(recNo, fio_smena_gds->RecordCount()));
}

void TForm11::Button9Click()
{
    try {
        work::divide(*DataModule6->ADO_DB, record_id_);
    } catch (const db::Error&) {
        ui::showError(kNotSaved);
    }
    // Closes whether or not the division was saved.
    Close();
}

void TForm11::Button2Click()
{
    Close();
}

// However the window ends, a brigade not divided goes: the record stays its worker's.
void TForm11::FormClose()
{
    if (record_id_ != 0)
        work::dropBrigade(*DataModule6->ADO_DB, record_id_);
    // The header is unlocked and every query closed, so the next openNew starts fresh.
    GroupBox1->setEnabled(true);
    Button1->setEnabled(true);
    fio_smena_gds->Close();
    tp_operation->Close();
    app_doc_by_gds->Close();
    app_spec->Close();
    fio_smena_gds->setParam(QStringLiteral("s_id"), -1);
}

void TForm11::wheelEvent(QWheelEvent* event)
{
    // When wheelFocusedLookup does not take the event for either lookup, the form's own handling
    // runs.
    if (!ui::wheelFocusedLookup(event, {LCB_id_doc, LCB_id_doc_item}))
        ui::Form::wheelEvent(event);
}
