/*
 * Runs the production journal, which lists one day's work records for each shift from four
 * data-module queries and lets the user switch shift, change the date, add work through Form11 and
 * delete a record through work::remove. The constructor wires each control to its handler, and the
 * four shift buttons pass 1 to 4 to RadioButtonClick, which points the grid at that shift's query.
 * FormActivate opens only the first shift's list, reopenAll reloads all four, and rereadOpen
 * reloads only the lists already open, keeping their sort and position. Handlers that open another
 * window set childOpen_ around the call, so the date survives the return.
 */
#include "TForm45.h"

#include <plant/shopfloor/WorkRecords.h>
#include <shopfloor/TForm11.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <algorithm>
#include <data/Session.h>
#include <data/TDataModule6.h>
#include <requests/TForm55.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>

namespace {

bool weekend(const QDate& date)
{
    // Qt numbers days from Monday 1 to Sunday 7, so 6 and 7 are Saturday and Sunday.
    return date.dayOfWeek() >= 6;
}

// The hourglass while the lists load.
auto busy()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The returned guard restores the cursor when the caller's scope ends, also when an exception
    // leaves it.
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

}  // namespace

TForm45::TForm45(QWidget* parent) : ui::Form(QStringLiteral("Form45"), parent)
{
    setCaption(QStringLiteral("Производство (45)"));
    RadioButton1 = ui::make<QRadioButton>(this, "RadioButton1", QStringLiteral("Смена №1"));
    RadioButton2 = ui::make<QRadioButton>(this, "RadioButton2", QStringLiteral("Смена №2"));
    RadioButton3 = ui::make<QRadioButton>(this, "RadioButton3", QStringLiteral("Смена №3"));
    RadioButton4 = ui::make<QRadioButton>(this, "RadioButton4", QStringLiteral("Переработка"));
    DateT = ui::make<QDateEdit>(this, "DateT");
    DateT->setCalendarPopup(true);
    DateT->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    CBox1 = ui::make<QCheckBox>(this, "CBox1", QStringLiteral("Выходной"));
    DBGrid2 = ui::make<ui::DataGrid>(this, "DBGrid2");
    DBGrid2->addColumns({
        {"fio", "Фамилия И.О.", 150},
        {"marka", "Марка изделия", 150},
        {"vid_oper", "Операция", 110},
        {"nmn", "Вид", 120},
        {"s_caption_color", "Цвет", 110},
        {"time", "Часы", 50},
        {"kol_vo", "Кол-во", 60},
        {"brak", "Брак", 50},
        {"summa", "Итого (р.)", 80},
        {"prize", "Премия (%)", 70},
        {"ok", "OK", 40},
        {"vvod", "Заведен", 80},
        {"id_doc", "№ ЗВП", 60},
    });
    // The premium column is loaded with the others but is not shown.
    DBGrid2->setColumnVisible(QStringLiteral("prize"), false);
    for (const char* field : {"s_caption_color", "ok", "vvod"})
        DBGrid2->setColumnAlignment(QString::fromLatin1(field), Qt::AlignCenter);
    ui::ButtonRow buttons(*this);
    buttons.add(Button1, "Button1").remove(Button3, "Button3");
    buttons.left(Button7, "Button7", QStringLiteral("Заявки"))
        .left(Button8, "Button8", QStringLiteral("Обновить"))
        .exit(Button4, "Button4");

    setLayout(ui::column({ui::row({RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                                   ui::Item::space(20), DateT, CBox1, ui::Item::stretch()}),
                          DBGrid2, buttons.layout()}));
    setClientSize(1100, 520);

    // Each lambda captures its own copy of the counter, so RadioButton3 passes 3 and RadioButton4
    // passes 4.
    int shift = 1;
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        ui::on(button, &QRadioButton::toggled, this, [this, shift](bool checked) {
            if (checked)
                RadioButtonClick(shift);
        });
        ++shift;
    }
    ui::on(DateT, &QDateEdit::dateChanged, this, [this](QDate) { DateTChange(); });
    ui::on(Button1, &QPushButton::clicked, this, &TForm45::Button1Click);
    ui::on(Button3, &QPushButton::clicked, this, &TForm45::Button3Click);
    ui::on(Button7, &QPushButton::clicked, this, &TForm45::Button7Click);
    ui::on(Button8, &QPushButton::clicked, this, &TForm45::Button8Click);
    ui::on(Button4, &QPushButton::clicked, this, [this] { Close(); });

    // This goes through the toggled connection above into RadioButtonClick(1), so shift_, the
    // styling and the grid's query are set before the first showing.
    RadioButton1->setChecked(true);
}

void TForm45::browse()
{
    // The flag is cleared so that FormActivate treats this as a fresh showing and starts on today.
    childOpen_ = false;
    applyRights();
    ShowModal();
}

void TForm45::applyRights()
{
    const bool full = app::session().mayEditJournal();
    const bool canWork = app::session().mayBrowseJournal();
    // Adding and deleting follow the full right, and the other controls follow the browse right;
    // Button7 and Button4 follow neither.
    Button1->setEnabled(full);
    Button3->setEnabled(full);
    for (QWidget* control :
         std::initializer_list<QWidget*>{RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                                         CBox1, Button8, DBGrid2, DateT})
        control->setEnabled(canWork);
}

db::Query* TForm45::shiftQuery(int shift) const
{
    // Any value outside 2 to 4, including 0, falls back to the first shift's list.
    switch (shift) {
    case 2:
        return DataModule6->Smena2;
    case 3:
        return DataModule6->Smena3;
    case 4:
        return DataModule6->Smena4;
    default:
        return DataModule6->Smena1;
    }
}

void TForm45::markWeekend(bool uncheck)
{
    // A weekend always ticks the box, while `uncheck` decides whether a weekday clears it.
    // FormActivate passes false and so keeps an earlier tick, while a date change passes true.
    if (weekend(DateT->date()))
        CBox1->setChecked(true);
    else if (uncheck)
        CBox1->setChecked(false);
}

// Each showing starts on today with the first shift's list; the others wait for "Обновить"
// or a date. Coming back from a window this one opened keeps the day the master works on.
void TForm45::FormActivate()
{
    if (childOpen_)
        return;
    {
        // Without the blocker, setDate would fire dateChanged, and DateTChange would open all four
        // lists.
        QSignalBlocker quiet(DateT);
        DateT->setDate(QDate::currentDate());
    }
    markWeekend(false);
    // All four lists are closed and given the new date, but only Smena1 is opened. The others stay
    // closed until "Обновить", a date change or a reread after adding.
    for (int shift = 1; shift <= 4; ++shift) {
        shiftQuery(shift)->Close();
        shiftQuery(shift)->setParam(QStringLiteral("data"), DateT->date());
    }
    DataModule6->Smena1->Open();
    // If shift_ is not 1, the grid shows a list that is still closed.
    DBGrid2->setQuery(current());
}

void TForm45::RadioButtonClick(int shift)
{
    int n = 1;
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        button->setStyleSheet(n == shift ? QStringLiteral("font-weight: bold; background-color: "
                                                          "green;")
                                         : QString());
        ++n;
    }
    shift_ = shift;
    DBGrid2->setQuery(current());
}

void TForm45::reopenAll()
{
    // The wait cursor stays until all four lists are open again.
    auto cursor = busy();
    for (int shift = 1; shift <= 4; ++shift) {
        shiftQuery(shift)->Close();
        shiftQuery(shift)->setParam(QStringLiteral("data"), DateT->date());
        shiftQuery(shift)->Open();
    }
}

void TForm45::DateTChange()
{
    reopenAll();
    markWeekend(true);
    DBGrid2->setFocus();
}

void TForm45::Button8Click()
{
    reopenAll();
}

// A record deleted from one shift's list, or the records of a line cleared, may stand in the
// other shifts' lists too.
void TForm45::rereadOpen()
{
    for (int shift = 1; shift <= 4; ++shift) {
        db::Query* q = shiftQuery(shift);
        // Lists the user has not loaded stay closed.
        if (!q->Active())
            continue;
        // The sort and the record number are saved because Close and Open lose them. For example,
        // a cursor on record 5 with 3 rows left after the reread lands on record 3.
        const QString sort = q->Sort();
        const int place = q->RecNo();
        q->Close();
        q->setParam(QStringLiteral("data"), DateT->date());
        q->Open();
        q->setSort(sort);
        // On an empty list the upper bound of the clamp would fall below 1, so positioning is
        // skipped.
        if (!q->IsEmpty())
            q->setRecNo(std::clamp(place, 1, q->RecordCount()));
    }
}

void TForm45::Button1Click()
{
    childOpen_ = true;
    auto back = qScopeGuard([this] { childOpen_ = false; });
    // Guards run in reverse order of declaration, so the reread happens while childOpen_ is still
    // true and the flag is cleared afterwards.
    auto reread = qScopeGuard([this] {
        rereadOpen();
        // The current shift's list may never have been opened, because FormActivate opens only the
        // first. It is opened here so the new record shows.
        if (!current()->Active()) {
            current()->setParam(QStringLiteral("data"), DateT->date());
            current()->Open();
        }
    });
    // The returned id is ignored, so the lists are reread whether or not a record was written.
    Form11->openNew(DateT->date(), shift_);
}

void TForm45::Button3Click()
{
    db::Query* q = current();
    if (!q->Active() || q->IsEmpty())
        return;
    // A record marked "ok" or "да" has been accepted, and the button does nothing for it.
    // work::remove repeats the same test on the locked row, which catches records closed in the
    // meantime.
    const QString ok = q->FieldByName(QStringLiteral("ok")).asString().trimmed();
    if (ok == QStringLiteral("ok") || ok == QStringLiteral("да"))
        return;
    if (!ui::confirmDelete(QStringLiteral("Будут удалены все работы по данной номенклатуре!!!")))
        return;
    const qint64 record = q->FieldByName(QStringLiteral("id")).asInteger();
    // The guard rereads the lists after a deletion, after a refusal shown to the user, and also
    // when any other exception passes through.
    auto reread = qScopeGuard([this] { rereadOpen(); });
    try {
        work::remove(*DataModule6->ADO_DB, record);
    } catch (const Refusal& refusal) {
        ui::showError(refusal.message());
    }
}

void TForm45::Button7Click()
{
    childOpen_ = true;
    auto back = qScopeGuard([this] { childOpen_ = false; });
    // Undoing a line's work there takes its records away.
    auto reread = qScopeGuard([this] { rereadOpen(); });
    Form55->browseFromJournal();
}
