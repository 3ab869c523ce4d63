// The timesheet and the summary of shift work over a small journal whose pay and hours are
// known by hand.
#include "AppFixture.h"
#include "Gestures.h"
#include "SpreadsheetFile.h"
#include "TestDatabase.h"

#include <app/TForm1.h>
#include <reports/TTimesheetReport.h>
#include <reports/TWorkSummaryReport.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <data/TDataModule6.h>
#include <db/Command.h>
#include <db/Query.h>
#include <db/StatementObserver.h>
#include <ui/BarChart.h>
#include <ui/DataGrid.h>
#include <ui/GridPrint.h>
#include <ui/MessageBox.h>
#include <ui/NumberDisplay.h>
#include <ui/Spreadsheet.h>

namespace {

// March 2026 begins on a Sunday. The journal of that month:
//   Андреев  02.03 shift 1  bracket cut   10 pcs, 1 defect, 8 h, 5 р.    pay 45.00
//   Андреев  03.03 shift 2  bracket bend   4 pcs,          3 h, 7.5 р.  pay 30.00
//   Борисов  02.03 shift 1  clip cut       7 pcs, 2 defect, 8 h, 3.3333  pay 16.67
//   Борисов  07.03 (Sat) overtime, the same                 4 h          pay 16.67
//   Васильев 06.03 shift 1  bracket cut    9 pcs,          6 h, 5 р., divided with
//            Андреев: Васильев keeps 5 (25.00), Андреев gets 4 (20.00) and the same 6 h.
// and one record of April (Андреев, 01.04, 5 pcs, 2 h) that no March report counts.
// Per record rounding: Борисов's 33.34 is not round(2 × 16.6665) = 33.33.
class ReportsTest : public AppTest {
protected:
    // Builds the journal the header describes. Operations are inserted before records because each
    // record refers to an operation id. The brigade record's co-worker row goes into person_temp
    // before divide_between_person runs, since that call splits the record between the people
    // listed there.
    void SetUp() override
    {
        AppTest::SetUp();
        // A fatal failure in the base setup only returns from AppTest::SetUp, so this check keeps
        // the fixture from inserting rows when there is no usable database.
        if (HasFatalFailure())
            return;
        // Each helper inserts one row and reads back its generated id through `returning id`.
        // Captions are spliced into the SQL with arg, so they must contain no single quote.
        auto person = [this](const char* name) {
            return number(QStringLiteral("insert into cmn_contractor.person(s_caption) values "
                                         "('%1') returning id")
                              .arg(QString::fromUtf8(name)));
        };
        andreev = person("Андреев А.А.");
        borisov = person("Борисов Б.Б.");
        vasiliev = person("Васильев В.В.");
        const long long bracket = item("Кронштейн");
        const long long clip = item("Скоба");
        const long long cut = operationType("Резка");
        const long long bend = operationType("Гибка");
        // The order argument becomes orderby. The product grid later lists the bracket's cut
        // before its bend.
        const long long bracketCut = operation(bracket, cut, 1, "5");
        const long long bracketBend = operation(bracket, bend, 2, "7.5");
        const long long clipCut = operation(clip, cut, 1, "3.3333");
        // By the header's figures, pay is pieces less defects times the price. For example, (10 −
        // 1) × 5 = 45.00 here, and (7 − 2) × 3.3333 = 16.6665, which rounds to 16.67 for the clip
        // records.
        record(andreev, bracket, bracketCut, "5", 10, 1, 8, "2026-03-02", 1);
        record(andreev, bracket, bracketBend, "7.5", 4, 0, 3, "2026-03-03", 2);
        record(borisov, clip, clipCut, "3.3333", 7, 2, 8, "2026-03-02", 1);
        // Shift 4 is the Saturday overtime. The timesheet filtered to shift 4 shows this one
        // worker only.
        record(borisov, clip, clipCut, "3.3333", 7, 2, 4, "2026-03-07", 4);
        // The id is kept so that this record can be divided into a brigade right after it is
        // written.
        const long long brigade =
            record(vasiliev, bracket, bracketCut, "5", 9, 0, 6, "2026-03-06", 1);
        exec(QStringLiteral("insert into accounts_dep.person_temp(id_smena, id_person) values "
                            "(%1, %2)")
                 .arg(brigade)
                 .arg(andreev));
        // The division must report 1, or every figure that depends on the 5 and 4 piece split
        // would be wrong. ASSERT stops the setup at once.
        ASSERT_EQ(
            number(QStringLiteral("select accounts_dep.divide_between_person(%1)").arg(brigade)),
            1);
        // This April record lies outside every March report. The April timesheet finds it alone.
        record(andreev, bracket, bracketCut, "5", 5, 0, 2, "2026-04-01", 1);
        // The ids are kept in fields so that tests can add records against the same item and
        // operations.
        product = bracket;
        productCut = bracketCut;
        productBend = bracketBend;
        // The local clip hides the member of the same name, so the member is reached through this.
        this->clip = clip;
        this->clipCut = clipCut;
    }

    long long item(const char* marka)
    {
        return number(QStringLiteral("insert into cmn_inventory_items.inventory_items(marka) "
                                     "values ('%1') returning id")
                          .arg(QString::fromUtf8(marka)));
    }
    long long operationType(const char* caption)
    {
        return number(QStringLiteral("insert into mnf_operation.operation_type(s_caption) "
                                     "values ('%1') returning id")
                          .arg(QString::fromUtf8(caption)));
    }
    // The placeholders fill in order: type, price, product, order. The price stays text, so a
    // value such as "3.3333" reaches the database digit for digit instead of going through double
    // formatting.
    long long operation(long long product, long long type, int order, const char* price)
    {
        return number(QStringLiteral("insert into mnf_operation.operation(id_type, price, "
                                     "id_inventory_items, orderby) values (%1, %2, %3, %4) "
                                     "returning id")
                          .arg(type)
                          .arg(QLatin1String(price))
                          .arg(product)
                          .arg(order));
    }
    // A record as the journal writes it, with its worker's timesheet cell kept.
    long long record(long long worker, long long product, long long op, const char* price,
                     double pieces, int defects, int hours, const char* date, int shift)
    {
        // Pieces is a double so that fractional quantities such as 0.1 can be recorded. Hours and
        // defects are whole numbers.
        const long long id =
            number(QStringLiteral("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, "
                                  "brak, \"time\", data, smena) values (%1, %2, %3, %4, %5, %6, "
                                  "%7, '%8', %9) returning id")
                       .arg(worker)
                       .arg(product)
                       .arg(op)
                       .arg(QLatin1String(price))
                       .arg(pieces)
                       .arg(defects)
                       .arg(hours)
                       .arg(QLatin1String(date))
                       .arg(shift));
        // The timesheet reads these per day cells, not the journal directly. A test that changes
        // h_tabel by hand shows the report then differs from the journal.
        exec(QStringLiteral("select accounts_dep.set_tabel_day(%1, %2, '%3')")
                 .arg(worker)
                 .arg(shift)
                 .arg(QLatin1String(date)));
        return id;
    }

    // The summary of a period from the menu, looked at by `script`.
    void summary(const QDate& from, const QDate& to,
                 const std::function<void(TWorkSummaryReport&)>& script)
    {
        // The handler is registered before N10Click opens the report. The references captured by
        // [&] remain valid because the dialog runs inside that call. Button1 forms the report for
        // the dates set, so the script sees a formed report.
        modals.expect<TWorkSummaryReport>("WorkSummaryReport", [&](TWorkSummaryReport& f) {
            f.d_from->setDate(from);
            f.d_to->setDate(to);
            f.Button1->click();
            script(f);
            f.Button4->click();
        });
        Form1->N10Click();
    }

    void timesheet(int month, int year, int shift,
                   const std::function<void(TTimesheetReport&)>& script)
    {
        // choose forms the timesheet for the month, year and shift it is given, so no separate
        // button press is needed before the script.
        modals.expect<TTimesheetReport>("TimesheetReport", [&](TTimesheetReport& f) {
            f.choose(month, year, shift);
            script(f);
            f.Button4->click();
        });
        Form1->N11Click();
    }

    // Walks every series of the chart, treating each one as a QBarSeries. It returns the values of
    // the first bar set whose label matches, in category order, or an empty list when no set has
    // that label.
    static QList<qreal> bars(QChartView* view, const QString& set)
    {
        for (QAbstractSeries* s : view->chart()->series())
            for (QBarSet* b : static_cast<QBarSeries*>(s)->barSets())
                if (b->label() == set) {
                    QList<qreal> values;
                    for (int i = 0; i < b->count(); ++i)
                        values << b->at(i);
                    return values;
                }
        return {};
    }

    // The ids are zero until SetUp fills them.
    long long andreev = 0, borisov = 0, vasiliev = 0;
    long long product = 0, productCut = 0, productBend = 0, clip = 0, clipCut = 0;
};

// Each case filters one shift. Columns dN hold day N, and the last row holds the column totals.
// For all shifts, day 2 is 8 + 8 = 16, and the first worker's total is 8 + 3 + 6 = 17.
TEST_F(ReportsTest, TimesheetOfAMonthByShiftWithDayTotals)
{
    struct Case {
        int shift;
        QStringList workers;  // the last row is the totals
        QStringList day2, day3, day6, day7, total;
    };
    const QString all = QStringLiteral("Итого");
    // Shift 3 has no records, so its grid is empty, with no totals row either.
    for (const Case& c :
         {Case{TTimesheetReport::AllShifts,
               {"Андреев А.А.", "Борисов Б.Б.", "Васильев В.В.", all},
               {"8", "8", "", "16"},
               {"3", "", "", "3"},
               {"6", "", "6", "12"},
               {"", "4", "", "4"},
               {"17", "12", "6", "35"}},
          Case{1,
               {"Андреев А.А.", "Борисов Б.Б.", "Васильев В.В.", all},
               {"8", "8", "", "16"},
               {"", "", "", ""},
               {"6", "", "6", "12"},
               {"", "", "", ""},
               {"14", "8", "6", "28"}},
          Case{4, {"Борисов Б.Б.", all}, {"", ""}, {"", ""}, {"", ""}, {"4", "4"}, {"4", "4"}},
          Case{3, {}, {}, {}, {}, {}, {}}}) {
        // The trace names the shift of a failing case.
        SCOPED_TRACE(c.shift);
        timesheet(3, 2026, c.shift, [&](TTimesheetReport& f) {
            EXPECT_EQ(columnTexts(*f.DBGrid1, "fio"), c.workers);
            EXPECT_EQ(columnTexts(*f.DBGrid1, "d2"), c.day2);
            EXPECT_EQ(columnTexts(*f.DBGrid1, "d3"), c.day3);
            EXPECT_EQ(columnTexts(*f.DBGrid1, "d6"), c.day6);
            EXPECT_EQ(columnTexts(*f.DBGrid1, "d7"), c.day7);
            EXPECT_EQ(columnTexts(*f.DBGrid1, "total"), c.total);
        });
    }
}

TEST_F(ReportsTest, TimesheetAgreesWithTheRecordsAndMarksDaysOff)
{
    timesheet(3, 2026, TTimesheetReport::AllShifts, [&](TTimesheetReport& f) {
        // Each worker's total is the hours of their records of the month.
        for (int row = 0; row + 1 < f.DBGrid1->visibleRowCount(); ++row) {
            // The loop stops one row short of the end so that the totals row, which has no single
            // worker, is skipped.
            const QString name = f.DBGrid1->cellText(row, "fio");
            // scalar returns the sum as text, so it is compared with the cell as the grid shows
            // it.
            EXPECT_EQ(f.DBGrid1->cellText(row, "total"),
                      scalar("select sum(s.\"time\") from accounts_dep.smena s join "
                             "cmn_contractor.person p on p.id = s.w_id where p.s_caption = '"
                             + name + "' and s.data between '2026-03-01' and '2026-03-31'"))
                << name.toStdString();
        }
        EXPECT_EQ(f.lb_total->text(), QStringLiteral("Рабочих: 3"));
        const QStringList titles = f.DBGrid1->columnTitles();
        // The grid has one name column, one column for each of March's 31 days, and one totals
        // column.
        EXPECT_EQ(titles.size(), 1 + 31 + 1);
        // Weekend days carry their weekday in the title. March 1, 2026 is a Sunday, so days 1, 7
        // and 8 are marked.
        EXPECT_EQ(titles.mid(1, 8), QStringList({"1 вс", "2", "3", "4", "5", "6", "7 сб", "8 вс"}));
    });
    // February has 28 days: the others are not shown; April's record is in April.
    timesheet(2, 2026, TTimesheetReport::AllShifts, [&](TTimesheetReport& f) {
        // February has no records, so the grid has no rows and no totals row.
        EXPECT_EQ(f.DBGrid1->visibleRowCount(), 0);
        EXPECT_EQ(f.DBGrid1->columnTitles().size(), 1 + 28 + 1);
        // Index 0 is the name column, so index 28 is day 28, which is a Saturday in February 2026.
        EXPECT_EQ(f.DBGrid1->columnTitles().at(28), QStringLiteral("28 сб"));
    });
    timesheet(4, 2026, TTimesheetReport::AllShifts, [&](TTimesheetReport& f) {
        EXPECT_EQ(columnTexts(*f.DBGrid1, "fio"), QStringList({"Андреев А.А.", "Итого"}));
        EXPECT_EQ(columnTexts(*f.DBGrid1, "d1"), QStringList({"2", "2"}));
    });
    // A cell changed behind the journal's back is not passed off as the work done.
    exec(QStringLiteral("update accounts_dep.h_tabel set d2 = 10 where w_id = %1 and smena = 1 "
                        "and month = 3")
             .arg(borisov));
    timesheet(3, 2026, 1, [&](TTimesheetReport& f) {
        EXPECT_EQ(f.lb_total->text(),
                  QStringLiteral("Рабочих: 3. Внимание: в табеле 30 ч, в журнале работ 28 ч."));
    });
    // Shift 2 holds only the first worker's bend record, which the edit did not touch, so no
    // warning appears.
    timesheet(3, 2026, 2, [&](TTimesheetReport& f) {
        EXPECT_EQ(f.lb_total->text(), QStringLiteral("Рабочих: 1"));
    });
}

TEST_F(ReportsTest, SummaryByWorkerAndByProductWithPayAsTheRecordsSumIt)
{
    summary(QDate(2026, 3, 1), QDate(2026, 3, 31), [&](TWorkSummaryReport& f) {
        const ui::DataGrid& w = *f.DBGrid1;
        EXPECT_EQ(columnTexts(w, "fio"),
                  QStringList({"Андреев А.А.", "Борисов Б.Б.", "Васильев В.В."}));
        // The first worker has 10 + 4 of his own pieces plus 4 from the brigade, making 18. His
        // hours are 8 + 3 + 6 = 17 and his pay is 45 + 30 + 20 = 95.
        EXPECT_EQ(columnTexts(w, "kol_vo"), QStringList({"18", "14", "5"}));
        EXPECT_EQ(columnTexts(w, "brak"), QStringList({"1", "4", "0"}));
        EXPECT_EQ(columnTexts(w, "hours"), QStringList({"17", "12", "6"}));
        // Sums are shown with two decimals and a comma. The second worker's 33,34 is 16.67 twice:
        // each record is rounded first.
        EXPECT_EQ(columnTexts(w, "summa"), QStringList({"95,00", "33,34", "25,00"}));
        // The totals add the worker rows: 18 + 14 + 5 = 37 pieces and 95 + 33.34 + 25 = 153.34.
        EXPECT_EQ(f.lb_total->text(),
                  QStringLiteral("Итого: штук 37, брак 5, часов 35, к оплате 153,34 р."));

        const ui::DataGrid& p = *f.DBGrid2;
        EXPECT_EQ(columnTexts(p, "marka"), QStringList({"Кронштейн", "Кронштейн", "Скоба"}));
        EXPECT_EQ(columnTexts(p, "vid_oper"), QStringList({"Резка", "Гибка", "Резка"}));
        // The bracket cut counts the brigade record's whole 9 with the first 10, making 19. Its
        // pay is 45 + 25 + 20 = 90.
        EXPECT_EQ(columnTexts(p, "kol_vo"), QStringList({"19", "4", "14"}));
        EXPECT_EQ(columnTexts(p, "brak"), QStringList({"1", "0", "4"}));
        EXPECT_EQ(columnTexts(p, "summa"), QStringList({"90,00", "30,00", "33,34"}));

        EXPECT_EQ(bars(f.chart_workers, "К оплате"), QList<qreal>({95, 33.34, 25}));
        auto* names =
            static_cast<QBarCategoryAxis*>(f.chart_workers->chart()->axes(Qt::Horizontal).first());
        // With no shared surname, each category is just the surname. The namesake test shows what
        // happens when two surnames match.
        EXPECT_EQ(names->categories(), QStringList({"Андреев", "Борисов", "Васильев"}));
        // The product chart has one bar set per operation type and one category per item. A type
        // with no work on an item shows 0, as the clip's bend does.
        EXPECT_EQ(bars(f.chart_products, "Резка"), QList<qreal>({19, 14}));
        EXPECT_EQ(bars(f.chart_products, "Гибка"), QList<qreal>({4, 0}));

        // Pay up to 95 on an axis of 0, 20, ... 100; a bar's tooltip names its worker whole.
        auto* pay = static_cast<QValueAxis*>(f.chart_workers->chart()->axes(Qt::Vertical).first());
        // For a tallest bar of 95, roundAxis gives a top of 100 and a step of 20. That is 100 / 20
        // + 1 = 6 ticks.
        EXPECT_EQ(pay->max(), 100);
        EXPECT_EQ(pay->tickCount(), 6);
        auto* paid = static_cast<QBarSeries*>(f.chart_workers->chart()->series().first());
        // Emitting hovered directly stands in for the mouse. Index 1 is the second worker, and the
        // tooltip gives his whole caption with the pay.
        emit paid->hovered(true, 1, paid->barSets().first());
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Борисов Б.Б.: 33,34 р."));
        auto* pieces = static_cast<QBarSeries*>(f.chart_products->chart()->series().first());
        // The last bar set of the product series is taken as the cut set, and category 0 is the
        // bracket.
        QBarSet* cutting = pieces->barSets().last();
        emit pieces->hovered(true, 0, cutting);
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Кронштейн, Резка: 19"));
        // The tooltip is hidden so that its text does not carry into later tests.
        QToolTip::hideText();
    });
    // A single day, and a period with no work.
    summary(QDate(2026, 3, 6), QDate(2026, 3, 6), [&](TWorkSummaryReport& f) {
        EXPECT_EQ(columnTexts(*f.DBGrid1, "fio"), QStringList({"Андреев А.А.", "Васильев В.В."}));
        EXPECT_EQ(columnTexts(*f.DBGrid1, "summa"), QStringList({"20,00", "25,00"}));
        EXPECT_EQ(columnTexts(*f.DBGrid1, "hours"), QStringList({"6", "6"}));
    });
    // With no rows, the totals label still shows zeros rather than being left empty.
    summary(QDate(2026, 5, 1), QDate(2026, 5, 31), [&](TWorkSummaryReport& f) {
        EXPECT_EQ(f.DBGrid1->visibleRowCount(), 0);
        EXPECT_EQ(f.lb_total->text(),
                  QStringLiteral("Итого: штук 0, брак 0, часов 0, к оплате 0,00 р."));
    });
}

// Each case gives the tallest value with the axis top and step expected for it. For example, 308
// goes to 400 in steps of 100, and 1234.5 goes to 1500 in steps of 500. A tallest value of 0 still
// gets a top of 1 and a step of 1, so the axis keeps a height.
TEST(BarChartAxisTest, ValueAxesGoUpInRoundSteps)
{
    struct Case {
        double tallest;
        double top;
        double step;
    };
    for (const Case& c : {Case{308, 400, 100}, Case{95, 100, 20}, Case{7, 8, 2}, Case{1, 1, 0.2},
                          Case{1234.5, 1500, 500}, Case{200, 200, 50}, Case{0, 1, 1}}) {
        const ui::RoundAxis axis = ui::roundAxis(c.tallest);
        EXPECT_DOUBLE_EQ(axis.top, c.top) << c.tallest;
        EXPECT_DOUBLE_EQ(axis.step, c.step) << c.tallest;
    }
}

TEST_F(ReportsTest, NamesakesKeepABarEach)
{
    // Adds a second person whose caption shares the first worker's surname but has other initials.
    const long long namesake = number("insert into cmn_contractor.person(s_caption) values "
                                      "('Андреев П.П.') returning id");
    // June holds no other records, so the two bars are 2 × 5 = 10 and 3 × 5 = 15. Their categories
    // keep the two captions apart.
    record(andreev, product, productCut, "5", 2, 0, 1, "2026-06-01", 1);
    record(namesake, product, productCut, "5", 3, 0, 1, "2026-06-01", 1);
    summary(QDate(2026, 6, 1), QDate(2026, 6, 30), [&](TWorkSummaryReport& f) {
        auto* names =
            static_cast<QBarCategoryAxis*>(f.chart_workers->chart()->axes(Qt::Horizontal).first());
        EXPECT_EQ(names->categories(), QStringList({"Андреев", "Андреев П.П."}));
        EXPECT_EQ(bars(f.chart_workers, "К оплате"), QList<qreal>({10, 15}));
    });
}

// What a user sees of a report's progress while it runs, and the statements it reads the
// journal with; presses "Отмена" once the dialog has shown `cancelAt` months done.
class ProgressWatch {
public:
    // A zero interval timer fires on each pass of the event loop, including the loop the report
    // runs while it works. Each tick scans the top level widgets for a progress dialog.
    explicit ProgressWatch(int cancelAt = -1)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, cancelAt] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(w)) {
                    // shown stays true once the dialog has been seen visible, even after the
                    // dialog closes.
                    shown = shown || progress->isVisible();
                    months = progress->maximum();
                    // done keeps the highest value seen, whatever the dialog shows afterwards.
                    if (progress->value() > done)
                        done = progress->value();
                    // With the default cancelAt of −1, the watch never cancels. Otherwise it
                    // presses cancel on the first tick that sees the value at or past cancelAt.
                    if (cancelAt >= 0 && progress->value() >= cancelAt)
                        progress->cancel();
                }
        });
        timer.start();
        // The watch counts every statement that names the journal table. The observer it replaces
        // is kept and put back by the destructor, so a watch must not outlive a later change of
        // observer.
        previous = db::setStatementObserver([this](const QString& sql) {
            if (sql.contains(QStringLiteral("accounts_dep.smena")))
                ++journalReads;
        });
    }
    ~ProgressWatch() { db::setStatementObserver(previous); }

    // These fields are public so that a test can read them after the click has returned.
    bool shown = false;
    int months = 0;
    int done = 0;
    int journalReads = 0;

private:
    QTimer timer;
    db::StatementObserver previous;
};

// The texts of a column of a query as a grid shows them.
// The texts a grid shows of a query's field: pay as sums are shown.
QStringList texts(const db::Query& query, const QString& field)
{
    // Reads every row of the opened query. summa goes through moneyText, the way the grid shows
    // pay, and every other field through its column's display text, so the result can be compared
    // with columnTexts.
    QStringList values;
    const db::Column& column = query.rows().column(query.fieldIndex(field));
    for (int r = 0; r < query.RecordCount(); ++r)
        values << (field == "summa" ? ui::moneyText(column.number(query.rowAt(r)))
                                    : column.display(query.rowAt(r)));
    return values;
}

TEST_F(ReportsTest, ALongPeriodSummedMonthByMonthEqualsOneStatementOverIt)
{
    // January's clip is a third record of 16.67 for Борисов (50.01, not round(3 × 16.6665));
    // Васильев's 0.1 and 0.2 clips trimmed in January and February are 0.3, not
    // 0.30000000000000004;
    // December's brigade is divided, each member 5 h and 30.00; two records lie outside 2026.
    record(borisov, clip, clipCut, "3.3333", 7, 2, 8, "2026-01-12", 1);
    // The new trim operation is priced at 5 with order 2. Its records below make 0.1 × 5 + 0.2 × 5
    // = 1.50.
    const long long clipTrim = operation(clip, operationType("Зачистка"), 2, "5");
    record(vasiliev, clip, clipTrim, "5", 0.1, 0, 1, "2026-01-13", 1);
    record(vasiliev, clip, clipTrim, "5", 0.2, 0, 1, "2026-02-10", 1);
    // Pieces less defects, 9 − 1 = 8, at 7.5 gives 60. The division gives each of the two workers
    // 30.00 and 5 hours.
    const long long brigade =
        record(borisov, product, productBend, "7.5", 9, 1, 5, "2026-12-01", 2);
    exec(QStringLiteral("insert into accounts_dep.person_temp(id_smena, id_person) values (%1, %2)")
             .arg(brigade)
             .arg(vasiliev));
    ASSERT_EQ(number(QStringLiteral("select accounts_dep.divide_between_person(%1)").arg(brigade)),
              1);
    // These two records sit one day either side of 2026, so no 2026 period counts them.
    record(andreev, product, productCut, "5", 3, 0, 1, "2025-12-31", 1);
    record(andreev, product, productCut, "5", 3, 0, 1, "2027-01-01", 1);

    summary(QDate(2026, 3, 1), QDate(2026, 3, 31), [&](TWorkSummaryReport& f) {
        // The statements of a month are those of any period in one piece.
        const QString byWorker = f.by_worker->sqlText();
        const QString byProduct = f.by_product->sqlText();
        const ui::DataGrid& w = *f.DBGrid1;
        const ui::DataGrid& p = *f.DBGrid2;

        struct Case {
            QDate from, to;
            int months;  // 0: one statement, no progress shown
        };
        // A run of 15 March to 14 April stays one statement with no progress, even though it
        // crosses a month boundary. The 1 March to 1 April run is read as 2 months, 10 February to
        // 1 December as 11, and the whole year as 12.
        for (const Case& c : {Case{QDate(2026, 3, 15), QDate(2026, 4, 14), 0},
                              Case{QDate(2026, 3, 1), QDate(2026, 4, 1), 2},
                              Case{QDate(2026, 2, 10), QDate(2026, 12, 1), 11},
                              Case{QDate(2025, 5, 1), QDate(2025, 12, 30), 8},
                              Case{QDate(2026, 1, 1), QDate(2026, 12, 31), 12}}) {
            SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " – "
                         + c.to.toString(Qt::ISODate).toStdString());
            ProgressWatch watch;
            f.d_from->setDate(c.from);
            f.d_to->setDate(c.to);
            f.Button1->click();
            EXPECT_EQ(watch.shown, c.months > 0);
            EXPECT_EQ(watch.months, c.months);
            // Each month is read with two journal statements, one by worker and one by product. A
            // run with no months still reads twice.
            EXPECT_EQ(watch.journalReads, 2 * std::max(c.months, 1));

            // Each grid must match its own statement opened over the same dates. Fields a
            // statement lacks are skipped by hasField.
            for (const auto& [grid, sql] : {std::pair{&w, byWorker}, std::pair{&p, byProduct}}) {
                db::Query whole(&connection());
                whole.setSQL(sql);
                whole.setParam("d_from", c.from);
                whole.setParam("d_to", c.to);
                whole.Open();
                for (const QString& field :
                     {"fio", "marka", "vid_oper", "kol_vo", "brak", "hours", "summa"})
                    if (whole.hasField(field))
                        EXPECT_EQ(columnTexts(*grid, field), texts(whole, field))
                            << field.toStdString();
            }
        }

        // The last, the year 2026, by hand.
        EXPECT_EQ(columnTexts(w, "fio"),
                  QStringList({"Андреев А.А.", "Борисов Б.Б.", "Васильев В.В."}));
        // The first worker's year is March's 18 plus April's 5, making 23. The second worker's is
        // 14 + 7 + 5 = 26, and the third's is 5 + 0.1 + 0.2 + 4 = 9,3, with that December share of
        // 4 taken from the pieces split between the two.
        EXPECT_EQ(columnTexts(w, "kol_vo"), QStringList({"23", "26", "9,3"}));
        EXPECT_EQ(columnTexts(w, "brak"), QStringList({"1", "7", "0"}));
        EXPECT_EQ(columnTexts(w, "hours"), QStringList({"19", "25", "13"}));
        // The second worker earns 3 × 16.67 + 30 = 80.01, and the third earns 25 + 1.50 + 30 =
        // 56.50.
        EXPECT_EQ(columnTexts(w, "summa"), QStringList({"120,00", "80,01", "56,50"}));
        EXPECT_EQ(f.lb_total->text(),
                  QStringLiteral("Итого: штук 58,3, брак 8, часов 57, к оплате 256,51 р."));
        EXPECT_EQ(columnTexts(p, "marka"),
                  QStringList({"Кронштейн", "Кронштейн", "Скоба", "Скоба"}));
        EXPECT_EQ(columnTexts(p, "vid_oper"), QStringList({"Резка", "Гибка", "Резка", "Зачистка"}));
        // The bracket cut is 19 plus April's 5, making 24. The bend is 4 plus December's 9, making
        // 13.
        EXPECT_EQ(columnTexts(p, "kol_vo"), QStringList({"24", "13", "21", "0,3"}));
        EXPECT_EQ(columnTexts(p, "brak"), QStringList({"1", "1", "6", "0"}));
        EXPECT_EQ(columnTexts(p, "summa"), QStringList({"115,00", "90,00", "50,01", "1,50"}));
        EXPECT_EQ(bars(f.chart_workers, "К оплате"), QList<qreal>({120, 80.01, 56.5}));
        EXPECT_EQ(bars(f.chart_products, "Резка"), QList<qreal>({24, 21}));
        EXPECT_EQ(bars(f.chart_products, "Гибка"), QList<qreal>({13, 0}));
        EXPECT_EQ(bars(f.chart_products, "Зачистка"), QList<qreal>({0, 0.3}));
    });
}

TEST_F(ReportsTest, ALongPeriodStoppedLeavesTheReportBefore)
{
    summary(QDate(2026, 3, 1), QDate(2026, 3, 31), [&](TWorkSummaryReport& f) {
        // The March report is saved field by field so that a stopped run can be shown to have left
        // it unchanged.
        const QStringList pay = columnTexts(*f.DBGrid1, "summa");
        const QStringList pieces = columnTexts(*f.DBGrid2, "kol_vo");
        const QString total = f.lb_total->text();
        const QList<qreal> bars = this->bars(f.chart_workers, "К оплате");
        ASSERT_EQ(pay, QStringList({"95,00", "33,34", "25,00"}));

        f.d_from->setDate(QDate(2026, 1, 1));
        f.d_to->setDate(QDate(2026, 12, 31));
        int reopened = 0;
        // Counts every reopening of either query. A stopped run must reopen neither.
        for (db::Query* q : {f.by_worker, f.by_product})
            QObject::connect(q, &db::Query::opened, q, [&] { ++reopened; });
        {
            // Stopped once the first month is read: no further month is, and no box says so.
            ProgressWatch watch(1);
            f.Button1->click();
            EXPECT_EQ(watch.done, 1);
            EXPECT_EQ(watch.months, 12);
            // Only one month's two journal statements were run before the stop.
            EXPECT_EQ(watch.journalReads, 2);
        }
        EXPECT_EQ(reopened, 0);
        // The stop leaves no transaction open on the application connection.
        EXPECT_FALSE(DataModule6->ADO_DB->inTransaction());
        EXPECT_EQ(columnTexts(*f.DBGrid1, "summa"), pay);
        EXPECT_EQ(columnTexts(*f.DBGrid2, "kol_vo"), pieces);
        EXPECT_EQ(f.lb_total->text(), total);
        EXPECT_EQ(this->bars(f.chart_workers, "К оплате"), bars);

        // Asked again, the year is formed to its end.
        {
            // A watch without cancelAt lets the same year run through all twelve months.
            ProgressWatch watch;
            f.Button1->click();
            EXPECT_EQ(watch.months, 12);
        }
        const QStringList year = columnTexts(*f.DBGrid1, "summa");
        const QStringList yearPieces = columnTexts(*f.DBGrid2, "kol_vo");
        // The year adds only the April record to March: 95 + 25 gives the first worker 120,00.
        EXPECT_EQ(year, QStringList({"120,00", "33,34", "25,00"}));

        // A longer period stopped half-way: the year's rows, read again, are still the year's.
        f.d_from->setDate(QDate(2025, 1, 1));
        {
            ProgressWatch watch(6);
            f.Button1->click();
            EXPECT_EQ(watch.done, 6);
        }
        // Refresh reads the queries again. They still show the full year, so the stopped run
        // replaced nothing they read.
        f.by_worker->Refresh();
        f.by_product->Refresh();
        EXPECT_EQ(columnTexts(*f.DBGrid1, "summa"), year);
        EXPECT_EQ(columnTexts(*f.DBGrid2, "kol_vo"), yearPieces);
    });
}

// The months of a long period and the final read see the journal as it was when the run
// began: a record written by another workstation meanwhile is in neither list, not in one of
// them. The master, as a user who sees the report, may keep the month parts.
TEST_F(ReportsTest, ALongPeriodIsOneMomentOfTheJournal)
{
    // The application connection is reopened as the master user by swapping the credentials in its
    // connection string.
    DataModule6->ADO_DB->Close();
    DataModule6->ADO_DB->setConnectionString(
        testdb::connectionString(databaseName())
            .replace("UID=" + testdb::user() + ";PWD=" + testdb::password() + ";",
                     "UID=master;PWD=master1;"));
    DataModule6->ADO_DB->Open();
    // A second connection plays the other workstation that writes to the journal during the run.
    const std::unique_ptr<db::Connection> other = workstation();
    summary(QDate(2026, 3, 1), QDate(2026, 3, 31), [&](TWorkSummaryReport& f) {
        f.d_from->setDate(QDate(2026, 3, 1));
        f.d_to->setDate(QDate(2026, 12, 31));
        // Written just as March's products are read, March's workers being read already:
        // a March record and a December one.
        bool written = false;
        // The first insert into report_product comes after March's workers are read. The two
        // records written at that moment, one in March and one in December, must appear in neither
        // list.
        const db::StatementObserver previous = db::setStatementObserver([&](const QString& sql) {
            if (written || !sql.startsWith(QStringLiteral("insert into report_product")))
                return;
            written = true;
            // Each record is 100 pieces with no defects or hours, so it shows plainly in the piece
            // counts.
            for (const char* date : {"2026-03-20", "2026-12-20"})
                db::Command(other.get())
                    .Execute(
                        QStringLiteral("insert into accounts_dep.smena(w_id, i_id, o_id, cena, "
                                       "kol_vo, data, smena) values (%1, %2, %3, 5, 100, '%4', 1)")
                            .arg(borisov)
                            .arg(product)
                            .arg(productCut)
                            .arg(QLatin1String(date)));
        });
        f.Button1->click();
        db::setStatementObserver(previous);
        ASSERT_TRUE(written);
        // The run leaves the application connected as the master user.
        EXPECT_TRUE(DataModule6->ADO_DB->ConnectionString().contains("UID=master;"));
        // Neither list counts the 100 piece records, and both lists sum to the same total because
        // they read the journal at one moment.
        EXPECT_EQ(columnTexts(*f.DBGrid1, "kol_vo"), QStringList({"23", "14", "5"}));
        EXPECT_EQ(columnTexts(*f.DBGrid2, "kol_vo"), QStringList({"24", "4", "14"}));
        EXPECT_EQ(gestures::columnSum(*f.DBGrid1, "kol_vo"),
                  gestures::columnSum(*f.DBGrid2, "kol_vo"));

        // Formed again, both have them.
        f.Button1->click();
        // Formed again, the second worker has 14 + 200 = 214, and the bracket cut has 24 + 200 =
        // 224.
        EXPECT_EQ(columnTexts(*f.DBGrid1, "kol_vo"), QStringList({"23", "214", "5"}));
        EXPECT_EQ(columnTexts(*f.DBGrid2, "kol_vo"), QStringList({"224", "4", "14"}));
    });
}

TEST_F(ReportsTest, APeriodEndingBeforeItBeginsIsRefused)
{
    summary(QDate(2026, 3, 1), QDate(2026, 3, 31), [&](TWorkSummaryReport& f) {
        // The start now falls after the end of 31 March. An error box with an OK button is
        // expected in place of a report.
        f.d_from->setDate(QDate(2026, 4, 1));
        messages.expect(QString::fromUtf8(kPeriodReversed), ui::mrOk, QStringLiteral("Ошибка"));
        f.Button1->click();
        // The report of the last good period stays.
        EXPECT_EQ(columnTexts(*f.DBGrid1, "summa"), QStringList({"95,00", "33,34", "25,00"}));
    });
}

TEST_F(ReportsTest, ATimesheetSavedAsASpreadsheetKeepsItsCells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("табель.xlsx");
    // The path dialog is replaced so that the save goes to a temporary file. The previous asker is
    // put back afterwards.
    const ui::SpreadsheetPathAsker previous = ui::askSpreadsheetPath;
    ui::askSpreadsheetPath = [&](QWidget*, const QString&) { return path; };
    // February's days 29 to 31 hidden before come back for March.
    timesheet(2, 2026, 1, [&](TTimesheetReport&) {});
    timesheet(3, 2026, 1, [&](TTimesheetReport& f) { f.DBGrid1->spreadsheetAction()->trigger(); });
    ui::askSpreadsheetPath = previous;

    SpreadsheetFile sheet(path);
    const QStringList titles = sheet.row(1);
    ASSERT_EQ(titles.size(), 1 + 31 + 1);
    EXPECT_EQ(titles.first(), QStringLiteral("Фамилия И.О."));
    EXPECT_EQ(titles.at(7), QStringLiteral("7 сб"));
    EXPECT_EQ(titles.last(), QStringLiteral("Итого"));
    EXPECT_EQ(sheet.text("A2"), QStringLiteral("Андреев А.А."));
    // Hours are stored as number cells, not text.
    EXPECT_TRUE(sheet.cell("C2").number);
    EXPECT_EQ(sheet.text("C2"), QStringLiteral("8"));  // day 2
    // An empty day leaves no cell at all in the sheet.
    EXPECT_FALSE(sheet.has("D2"));                     // day 3: no hours in shift 1
    // The sheet has a title row, three worker rows and the totals row, so the totals are row 5.
    EXPECT_EQ(sheet.text("A5"), QStringLiteral("Итого"));
    // Column AG is the 33rd column, the totals column. Shift 1's total of 28 is 14 + 8 + 6.
    EXPECT_EQ(sheet.text("AG5"), QStringLiteral("28"));
}

// The text of a PDF as pdftotext reads it, blanks between words made single.
QString pdfText(const QString& path)
{
    QProcess reader;
    // -layout keeps each grid row on one line of text, and "-" sends the text to standard output.
    // simplified then collapses the spacing so that a row matches a single-spaced string.
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

TEST_F(ReportsTest, TheTimesheetAndThePayReportSavedAsPdf)
{
    QTemporaryDir dir;
    const ui::PdfPathAsker previous = ui::askPdfPath;
    QString suggested;
    // The asker notes the name the report offers and returns that name's base in the temporary
    // directory. The test then looks for the base name with ".pdf" added.
    ui::askPdfPath = [&](QWidget*, const QString& offered) {
        suggested = offered;
        return dir.filePath(QFileInfo(offered).completeBaseName());
    };
    timesheet(3, 2026, TTimesheetReport::AllShifts,
              [&](TTimesheetReport& f) { f.Button3->click(); });
    const QString timesheetFile = suggested;
    summary(QDate(2026, 3, 1), QDate(2026, 3, 31),
            [&](TWorkSummaryReport& f) { f.Button3->click(); });
    const QString summaryFile = suggested;
    ui::askPdfPath = previous;

    struct Case {
        QString file;
        QStringList lines;
    };
    for (const Case& c :
         {Case{timesheetFile,
               {"Табель по времени за март 2026", "Все смены", "Рабочих: 3", "Фамилия И.О.",
                "Андреев А.А. 8 3 6 17", "Борисов Б.Б. 8 4 12", "Итого 16 3 12 4 35"}},
          Case{summaryFile,
               {"Сводный отчет за 01.03.2026 – 31.03.2026",
                "Итого: штук 37, брак 5, часов 35, к оплате 153,34 р.", "По рабочим",
                "Андреев А.А. 18 1 17 95", "Борисов Б.Б. 14 4 12 33,34", "По изделиям",
                "Кронштейн Гибка 4 0 30", "Скоба Резка 14 4 33,34"}}}) {
        SCOPED_TRACE(c.file.toStdString());
        const QString pdf = dir.filePath(QFileInfo(c.file).completeBaseName() + ".pdf");
        ASSERT_TRUE(QFile::exists(pdf));
        const QString text = pdfText(pdf);
        for (const QString& line : c.lines)
            EXPECT_TRUE(text.contains(line))
                << line.toStdString() << "\n in: " << text.toStdString();
        if (c.file == timesheetFile) {
            // The days off of March 2026: five Sundays and four Saturdays.
            EXPECT_EQ(text.count(QStringLiteral("вс")), 5) << text.toStdString();
            EXPECT_EQ(text.count(QStringLiteral("сб")), 4) << text.toStdString();
        }
    }
}

}  // namespace
