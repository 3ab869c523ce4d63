/*
 * Shows a monthly timesheet from accounts_dep.h_tabel: one row per worker with hours for days 1 to
 * 31 and a total, followed by a totals row. Month, year and shift are chosen in combo boxes, and
 * changing any of them re-runs ShowTimesheet unless choose() is setting all three together.
 * ShowTimesheet reopens the query on the reading connection, retitles the day columns, and
 * compares the timesheet total with the hours summed in the journal accounts_dep.smena, noting any
 * difference in the label. Print and PDF both build the same PrintedReport from the grid and that
 * label.
 */
#include "TTimesheetReport.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>

namespace {

// Column names run from d1 to d31.
QString day(int d)
{
    return QStringLiteral("d%1").arg(d);
}

// Hours of a day as a column of the timesheet; a day with no hours stays blank, and so does
// a cell the journal emptied (its records deleted leave 0 behind).
QString daySums()
{
    // For d=1 this gives "nullif(sum(coalesce(t.d1, 0)), 0) as d1". The total is built as a sum of
    // coalesced terms, so one null day does not null the whole row's total.
    QStringList columns;
    QStringList total;
    for (int d = 1; d <= 31; ++d) {
        columns << QStringLiteral("nullif(sum(coalesce(t.%1, 0)), 0) as %1").arg(day(d));
        total << QStringLiteral("coalesce(t.%1, 0)").arg(day(d));
    }
    return columns.join(QStringLiteral(", ")) + QStringLiteral(", sum(")
        + total.join(QLatin1Char('+')) + QStringLiteral(") as total");
}

}  // namespace

TTimesheetReport::TTimesheetReport(QWidget* parent)
    : ui::Form(QStringLiteral("TimesheetReport"), parent)
{
    setCaption(QStringLiteral("Табель по времени"));
    tabel = new db::Query(DataModule6->ADO_DB, this);
    tabel->setObjectName(QStringLiteral("tabel"));
    // A worker a row, their shifts summed when all are asked for; the totals row last.
    const QString where =
        QStringLiteral(" from accounts_dep.h_tabel t where t.month = :month and t.year = :year"
                       " and (:shift = 0 or t.smena = :shift)");
    tabel->setSQL(
        QStringLiteral(
            "select x.* from (select t.w_id, p.s_caption as fio, %1, 0 as line"
            " from accounts_dep.h_tabel t join cmn_contractor.person p on p.id = t.w_id"
            " where t.month = :month and t.year = :year and (:shift = 0 or t.smena = :shift)"
            " group by t.w_id, p.s_caption"
            " union all select null, 'Итого', %1, 1 as line%2 having count(*) > 0) x"
            " order by x.line, x.fio, x.w_id")
            .arg(daySums(), where));

    cb_month = ui::make<QComboBox>(this, "cb_month");
    const QLocale russian(QLocale::Russian);
    for (int m = 1; m <= 12; ++m) {
        QString name = russian.standaloneMonthName(m, QLocale::LongFormat);
        // The first letter of the month name is capitalized for the list.
        name[0] = name[0].toUpper();
        cb_month->addItem(name, m);
    }
    ed_year = ui::make<QSpinBox>(this, "ed_year");
    ed_year->setRange(2000, 2100);
    cb_shift = ui::make<QComboBox>(this, "cb_shift");
    // The query treats shift 0 as every shift. The other entries carry shift numbers that are
    // compared with t.smena.
    cb_shift->addItem(QStringLiteral("Все смены"), int(AllShifts));
    cb_shift->addItem(QStringLiteral("Смена №1"), 1);
    cb_shift->addItem(QStringLiteral("Смена №2"), 2);
    cb_shift->addItem(QStringLiteral("Смена №3"), 3);
    cb_shift->addItem(QStringLiteral("Переработка"), 4);
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    DBGrid1->setQuery(tabel);
    DBGrid1->addColumn(QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 170);
    for (int d = 1; d <= 31; ++d)
        DBGrid1->addColumn(day(d), QString::number(d), 37);
    DBGrid1->addColumn(QStringLiteral("total"), QStringLiteral("Итого"), 56);
    // The totals row stands apart from the workers.
    DBGrid1->setRowColor([](const ui::RowView& row) {
        return row.integer(QStringLiteral("line")) == 1 ? QColor(0xe8, 0xee, 0xf2) : QColor();
    });
    lb_total = ui::make<QLabel>(this, "lb_total");
    ui::ButtonRow buttons(*this);
    buttons.left(lb_total)
        .right(Button2, "Button2", QStringLiteral("Печать"))
        .right(Button3, "Button3", QStringLiteral("В PDF"))
        .exit(Button4, "Button4");
    setLayout(
        ui::column({ui::row({ui::label(this, "Label1", QStringLiteral("Месяц:"), cb_month),
                             cb_month, ui::label(this, "Label2", QStringLiteral("Год:"), ed_year),
                             ed_year, ui::label(this, "Label3", QStringLiteral("Смена:"), cb_shift),
                             cb_shift, ui::Item::stretch()}),
                    DBGrid1, buttons.layout()}));
    resize(1470, 520);

    // Every control change refreshes the grid, except while choose() sets the controls.
    auto changed = [this] {
        if (!choosing_)
            ShowTimesheet();
    };
    ui::on(cb_month, &QComboBox::currentIndexChanged, this, changed);
    ui::on(ed_year, &QSpinBox::valueChanged, this, changed);
    ui::on(cb_shift, &QComboBox::currentIndexChanged, this, changed);
    ui::on(Button2, &QPushButton::clicked, this, &TTimesheetReport::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TTimesheetReport::Button3Click);
    ui::on(Button4, &QPushButton::clicked, this, &TTimesheetReport::Close);
}

void TTimesheetReport::browse()
{
    const QDate today = QDate::currentDate();
    // The report opens on the current month and year with every shift.
    choose(today.month(), today.year(), AllShifts);
    ShowModal();
    // The query is closed once the window closes.
    tabel->Close();
}

void TTimesheetReport::choose(int month, int year, int shift)
{
    // Setting three controls could fire up to three refreshes; the flag suppresses them, and a
    // single refresh follows.
    choosing_ = true;
    cb_month->setCurrentIndex(cb_month->findData(month));
    ed_year->setValue(year);
    cb_shift->setCurrentIndex(cb_shift->findData(shift));
    choosing_ = false;
    ShowTimesheet();
}

void TTimesheetReport::ShowTimesheet()
{
    const int month = cb_month->currentData().toInt();
    const int year = ed_year->value();
    db::Connection* reading = DataModule6->readingConnection();
    // The query is closed before its connection and parameters change.
    tabel->Close();
    tabel->setConnection(reading);
    tabel->setParam(QStringLiteral("month"), month);
    tabel->setParam(QStringLiteral("year"), year);
    tabel->setParam(QStringLiteral("shift"), cb_shift->currentData().toInt());
    tabel->Open();
    titleDays(QDate(year, month, 1));
    // The totals row is subtracted, so 5 rows mean 4 workers. An empty result has no totals row,
    // and max keeps the count at 0 instead of -1.
    const int workers = std::max(0, tabel->RecordCount() - 1);
    QString text = QStringLiteral("Рабочих: %1").arg(workers);
    // The journal keeps the timesheet; a month whose cells were changed behind its back
    // says so rather than passing for the work done.
    db::Query journal(reading);
    // The range runs up to the first day of the next month, so December rolls over into January of
    // the next year.
    journal.setSQL(
        QStringLiteral("select coalesce(sum(s.\"time\"), 0) as hours from accounts_dep.smena s"
                       " where s.data >= make_date(:year, :month, 1)"
                       " and s.data < make_date(:year, :month, 1) + interval '1 month'"
                       " and (:shift = 0 or s.smena = :shift)"));
    journal.setParam(QStringLiteral("month"), month);
    journal.setParam(QStringLiteral("year"), year);
    journal.setParam(QStringLiteral("shift"), cb_shift->currentData().toInt());
    journal.Open();
    const qint64 recorded = journal.FieldByName(QStringLiteral("hours")).asInteger();
    qint64 inTimesheet = 0;
    // The totals row is last, so Last() reads the month's total. First() then returns the grid to
    // the top. With no rows the timesheet counts as 0 hours.
    if (tabel->RecordCount() > 0) {
        tabel->Last();
        inTimesheet = tabel->FieldByName(QStringLiteral("total")).asInteger();
        tabel->First();
    }
    if (recorded != inTimesheet)
        text += QStringLiteral(". Внимание: в табеле %1 ч, в журнале работ %2 ч.")
                    .arg(inTimesheet)
                    .arg(recorded);
    // A data-age note from the data module is appended only when it is non-empty.
    const QString age = TDataModule6::dataAgeNote(*reading);
    if (!age.isEmpty())
        text += QStringLiteral(". ") + age;
    lb_total->setText(text);
}

// Days the month does not have are hidden; days off say so in their title.
void TTimesheetReport::titleDays(const QDate& first)
{
    const QLocale russian(QLocale::Russian);
    // A 29-day February, for example, hides d30 and d31, while every other day column is shown.
    for (int d = 1; d <= 31; ++d) {
        const bool inMonth = d <= first.daysInMonth();
        DBGrid1->setColumnVisible(day(d), inMonth);
        if (!inMonth)
            continue;
        const QDate date = first.addDays(d - 1);
        // Qt numbers Saturday 6 and Sunday 7, so both weekend days get the day number followed by
        // a short day name.
        const bool off = date.dayOfWeek() >= Qt::Saturday;
        DBGrid1->setColumnTitle(day(d),
                                off ? QStringLiteral("%1 %2").arg(d).arg(
                                    russian.dayName(date.dayOfWeek(), QLocale::ShortFormat))
                                    : QString::number(d));
    }
}

ui::PrintedReport TTimesheetReport::printed() const
{
    ui::PrintedReport report;
    // The month name is lowercased so it reads inside the title sentence.
    report.title = QStringLiteral("Табель по времени за %1 %2")
                       .arg(cb_month->currentText().toLower())
                       .arg(ed_year->value());
    // The notes carry the shift and the label text, including any journal mismatch and data-age
    // note.
    report.notes << cb_shift->currentText() << lb_total->text();
    report.tables << ui::gridTable(*DBGrid1);
    // The landscape layout gives room for the name, 31 day columns and the total.
    report.orientation = QPageLayout::Landscape;
    return report;
}

void TTimesheetReport::Button2Click()
{
    ui::printReport(this, printed());
}

void TTimesheetReport::Button3Click()
{
    ui::saveReportAsPdf(this, printed());
}
