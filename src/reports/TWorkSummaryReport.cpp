/*
 * Sums the shift records of a chosen period two ways, by worker and by product and operation, and
 * shows each list in a grid beside a bar chart that can be printed or saved as PDF. Button1Click
 * checks the dates, then takes one of two paths depending on worthSlicing. Short periods run the
 * two statements built in the constructor once, on the reading connection. Long periods go through
 * formByMonths, which fills two session temporary tables month by month inside one repeatable-read
 * transaction on the primary and opens the grids on their sums. After a successful run the period
 * is kept, and the totals label and both charts are rebuilt from the open queries; printed() then
 * draws on all of that.
 */
#include "TWorkSummaryReport.h"

#include <reports/MonthSlices.h>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <cmath>
#include <data/TDataModule6.h>
#include <db/Command.h>
#include <db/Connection.h>
#include <db/Query.h>
#include <map>
#include <ui/BarChart.h>
#include <ui/ButtonRow.h>
#include <ui/DataGrid.h>
#include <ui/Handlers.h>
#include <ui/Layout.h>
#include <ui/MessageBox.h>
#include <ui/NumberDisplay.h>

// Declared extern in the header so that other code can show the same message; here it is shown
// when the end date is before the start date.
const char* const kPeriodReversed = "Конец периода раньше его начала: укажите даты по порядку.";

namespace {

// A record's pay exactly as the journal shows it, so that the sums agree with it.
const char* const kPay = "round((s.kol_vo::numeric - s.brak::numeric) * s.cena::numeric, 2)";

// Makes an empty chart view for ui::drawBars to fill. The view is given a new chart, and the
// legend sits under the bars. The minimum width keeps the chart at least 380 pixels wide in its
// row beside the grid.
QChartView* chartView(QWidget* parent, const char* name)
{
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->legend()->setAlignment(Qt::AlignBottom);
    view->setMinimumWidth(380);
    return view;
}

// The month parts of a long period, one table a list, of the session.
const char* const kWorkerMonths = "report_worker_months";
// The names stay the same from run to run, so "create temporary table if not exists" reuses the
// tables within a session and the truncate empties them before each run.
const char* const kProductMonths = "report_product_months";

// "Отмена" pressed: leaves the run's transaction, which takes its month parts with it.
struct Stopped {};

}  // namespace

TWorkSummaryReport::TWorkSummaryReport(QWidget* parent)
    : ui::Form(QStringLiteral("WorkSummaryReport"), parent)
{
    setCaption(QStringLiteral("Сводные отчеты"));
    const QString period = QStringLiteral(" where s.data between :d_from and :d_to ");
    // The query starts on the primary connection; Button1Click sets its connection again before
    // every run.
    by_worker = new db::Query(DataModule6->ADO_DB, this);
    by_worker->setObjectName(QStringLiteral("by_worker"));
    // The column order (w_id, fio, kol_vo, brak, hours, summa) must match the worker table in
    // formByMonths. The monthly insert is "insert into table" plus this select with no column
    // list, so columns are matched by position.
    workerSql_ =
        QStringLiteral("select s.w_id, p.s_caption as fio, sum(s.kol_vo) as kol_vo, "
                       "sum(s.brak) as brak, sum(s.\"time\") as hours, sum(%1) as summa "
                       "from accounts_dep.smena s join cmn_contractor.person p on p.id = s.w_id"
                       "%2group by s.w_id, p.s_caption order by p.s_caption, s.w_id")
            .arg(QLatin1String(kPay), period);
    // The product select yields i_id, marka, vid_oper, oper, orderby, kol_vo, brak, summa, in the
    // same positions as the product table in formByMonths. vid_oper turns a missing operation into
    // an empty string, while oper keeps it null.
    by_product = new db::Query(DataModule6->ADO_DB, this);
    by_product->setObjectName(QStringLiteral("by_product"));
    // Operations of a product in the order of its process; the order and the bare caption
    // are columns too, so that months summed apart sort as the whole period does.
    productSql_ =
        QStringLiteral("select s.i_id, ii.marka, coalesce(ot.s_caption, '') as vid_oper, "
                       "ot.s_caption as oper, min(o.orderby) as orderby, "
                       "sum(s.kol_vo) as kol_vo, sum(s.brak) as brak, sum(%1) as summa "
                       "from accounts_dep.smena s join cmn_inventory_items.inventory_items ii "
                       "on ii.id = s.i_id left join mnf_operation.operation o on o.id = s.o_id "
                       "left join mnf_operation.operation_type ot on ot.id = o.id_type"
                       "%2group by s.i_id, ii.marka, ot.s_caption "
                       "order by ii.marka, s.i_id, min(o.orderby), ot.s_caption")
            .arg(QLatin1String(kPay), period);

    d_from = ui::make<QDateEdit>(this, "d_from");
    d_to = ui::make<QDateEdit>(this, "d_to");
    for (QDateEdit* d : {d_from, d_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    Button1 = ui::make<QPushButton>(this, "Button1", QStringLiteral("Сформировать"));
    PageControl1 = ui::make<QTabWidget>(this, "PageControl1");
    DBGrid1 = ui::make<ui::DataGrid>(this, "DBGrid1");
    // Only the listed columns are shown; w_id stays in the query for grouping and ordering.
    DBGrid1->setQuery(by_worker);
    DBGrid1->addColumns({{"fio", "Фамилия И.О.", 170},
                         {"kol_vo", "Кол-во", 70},
                         {"brak", "Брак", 60},
                         {"hours", "Часы", 60},
                         {"summa", "Итого (р.)", 90}});
    DBGrid2 = ui::make<ui::DataGrid>(this, "DBGrid2");
    DBGrid2->setQuery(by_product);
    // The grid shows vid_oper. oper and orderby are there only so that the monthly merge can group
    // and order its rows the way the one-statement query does.
    DBGrid2->addColumns({{"marka", "Марка изделия", 170},
                         {"vid_oper", "Операция", 120},
                         {"kol_vo", "Кол-во", 70},
                         {"brak", "Брак", 60},
                         {"summa", "Итого (р.)", 90}});
    chart_workers = chartView(this, "chart_workers");
    chart_products = chartView(this, "chart_products");
    auto* workers = new QWidget(PageControl1);
    workers->setLayout(ui::row({DBGrid1, chart_workers}));
    PageControl1->addTab(workers, QStringLiteral("По рабочим"));
    auto* products = new QWidget(PageControl1);
    products->setLayout(ui::row({DBGrid2, chart_products}));
    PageControl1->addTab(products, QStringLiteral("По изделиям"));
    lb_total = ui::make<QLabel>(this, "lb_total");
    ui::ButtonRow buttons(*this);
    buttons.left(lb_total)
        .right(Button2, "Button2", QStringLiteral("Печать"))
        .right(Button3, "Button3", QStringLiteral("В PDF"))
        .exit(Button4, "Button4");
    setLayout(ui::column({ui::row({ui::label(this, "Label1", QStringLiteral("С:"), d_from), d_from,
                                   ui::label(this, "Label2", QStringLiteral("по:"), d_to), d_to,
                                   Button1, ui::Item::stretch()}),
                          PageControl1, buttons.layout()}));
    resize(1000, 560);

    ui::on(Button1, &QPushButton::clicked, this, &TWorkSummaryReport::Button1Click);
    ui::on(Button2, &QPushButton::clicked, this, &TWorkSummaryReport::Button2Click);
    ui::on(Button3, &QPushButton::clicked, this, &TWorkSummaryReport::Button3Click);
    // Button4 closes the form, which ends the ShowModal call in browse.
    ui::on(Button4, &QPushButton::clicked, this, &TWorkSummaryReport::Close);
}

// Sets the period to the first of the current month through today and forms it before the window
// opens. Once the modal window closes, both queries are closed, so their rows are not held between
// openings.
void TWorkSummaryReport::browse()
{
    const QDate today = QDate::currentDate();
    d_from->setDate(QDate(today.year(), today.month(), 1));
    d_to->setDate(today);
    Button1Click();
    ShowModal();
    by_worker->Close();
    by_product->Close();
}

// A reversed period returns before any query is touched, so the grids, the totals and the formed
// period stay as they were. A stopped monthly run returns the same way.
void TWorkSummaryReport::Button1Click()
{
    const QDate from = d_from->date();
    const QDate to = d_to->date();
    if (to < from) {
        ui::showError(QString::fromUtf8(kPeriodReversed));
        return;
    }
    // Month by month the report gathers into temporary tables, which a standby cannot
    // make: that path reads the primary.
    const bool sliced = worthSlicing(from, to);
    // The whole-period path may read from readingConnection. The sliced path must use ADO_DB,
    // because formByMonths creates and fills its tables there and the grids then read from them.
    // Both queries are moved to the same connection before showRows reopens them.
    db::Connection* reading = sliced ? DataModule6->ADO_DB : DataModule6->readingConnection();
    by_worker->setConnection(reading);
    by_product->setConnection(reading);
    if (!sliced) {
        formWhole(by_worker, workerSql_, {from, to});
        formWhole(by_product, productSql_, {from, to});
    } else if (!formByMonths(from, to)) {
        return;
    }
    // The formed period is stored only after a successful run. printed() titles the report with
    // these dates rather than the date edits, so dates changed without forming again do not
    // mislabel the lists that are shown.
    formedFrom_ = from;
    formedTo_ = to;
    showTotals();
    // Must come after showTotals, which replaces the label text. An empty note leaves the totals
    // as they are.
    const QString age = TDataModule6::dataAgeNote(*reading);
    if (!age.isEmpty())
        lb_total->setText(lb_total->text() + QLatin1Char(' ') + age);
    drawCharts();
}

// Both parameters are set before showRows closes the query, sets the SQL and opens it again.
void TWorkSummaryReport::formWhole(db::Query* query, const QString& sql, const Slice& period)
{
    query->setParam(QStringLiteral("d_from"), period.from);
    query->setParam(QStringLiteral("d_to"), period.to);
    showRows(query, sql);
}

// One progress step per month. With window modality and a zero minimum duration the dialog shows
// at once and blocks only this window. Database errors are not caught here and pass to the caller;
// only Stopped is turned into a false result.
bool TWorkSummaryReport::formByMonths(const QDate& from, const QDate& to)
{
    const std::vector<Slice> months = monthSlices(from, to);
    QProgressDialog progress(QStringLiteral("Сводный отчет по месяцам…"), QStringLiteral("Отмена"),
                             0, int(months.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    db::Connection& connection = *DataModule6->ADO_DB;
    try {
        // One snapshot for every month and the final read: a record written meanwhile is in
        // neither list, never in one of them only.
        db::Transaction tx(connection);
        db::Command run(&connection);
        // The isolation level must be set before any query in the transaction, so it comes
        // straight after the transaction opens. The truncate in the next script also runs inside
        // the transaction, so a stopped run that leaves the transaction gets the previous run's
        // month parts back for the grids, which still read them.
        run.Execute(QStringLiteral("set transaction isolation level repeatable read"));
        // Kept past the commit, so that the grids can read their rows again; a stopped run
        // rolls back and leaves them as they were.
        run.Execute(
            QStringLiteral(
                "create temporary table if not exists %1 (w_id integer, fio varchar(254), "
                "kol_vo numeric, brak bigint, hours bigint, summa numeric) "
                "on commit preserve rows; "
                "create temporary table if not exists %2 (i_id integer, marka varchar(254), "
                "vid_oper varchar(254), oper varchar(254), orderby integer, kol_vo numeric, "
                "brak bigint, summa numeric) on commit preserve rows; "
                "truncate %1, %2")
                .arg(QLatin1String(kWorkerMonths), QLatin1String(kProductMonths)));
        // One query is reused for every insert; its SQL and both parameters are replaced on each
        // pass.
        db::Query month(&connection);
        for (size_t done = 0; done < months.size(); ++done) {
            // The value is the number of months already done. processEvents lets a click on the
            // cancel button register before the next month starts.
            progress.setValue(int(done));
            QApplication::processEvents();
            if (progress.wasCanceled())
                throw Stopped{};
            for (const auto& [table, sql] :
                 {std::pair{kWorkerMonths, workerSql_}, std::pair{kProductMonths, productSql_}}) {
                month.setSQL(QStringLiteral("insert into %1 ").arg(QLatin1String(table)) + sql);
                month.setParam(QStringLiteral("d_from"), months[done].from);
                month.setParam(QStringLiteral("d_to"), months[done].to);
                month.ExecSQL();
            }
        }
        // Setting the maximum marks every month as done before the final reads.
        progress.setValue(int(months.size()));
        // Pieces and hours add up, and so does pay, being rounded a record: the months' sums
        // are the period's, ordered as the one statement orders them.
        showRows(by_worker,
                 QStringLiteral("select w_id, fio, sum(kol_vo) as kol_vo, sum(brak) as brak, "
                                "sum(hours) as hours, sum(summa) as summa from %1 "
                                "group by w_id, fio order by fio, w_id")
                     .arg(QLatin1String(kWorkerMonths)));
        // Each worker or product has one row per month in the table, and the merge sums them. For
        // example, a worker with 10 pieces in one month and 5 in the next has two rows that become
        // one row of 15. The minimum of the monthly min(orderby) values equals the period's
        // minimum, so operations keep their order.
        showRows(by_product,
                 QStringLiteral("select i_id, marka, vid_oper, oper, min(orderby) as orderby, "
                                "sum(kol_vo) as kol_vo, sum(brak) as brak, sum(summa) as summa "
                                "from %1 group by i_id, marka, vid_oper, oper "
                                "order by marka, i_id, min(orderby), oper")
                     .arg(QLatin1String(kProductMonths)));
        // The commit comes after both grids are open. "on commit preserve rows" keeps the tables
        // filled after it.
        tx.commit();
    } catch (const Stopped&) {
        return false;
    }
    return true;
}

void TWorkSummaryReport::showRows(db::Query* query, const QString& sql)
{
    // Closed before the SQL is replaced, so the query never opens a new text while still holding
    // the old result.
    query->Close();
    query->setSQL(sql);
    query->Open();
}

// Walks the worker query only, then returns its cursor to the first row so the grid starts at the
// top.
void TWorkSummaryReport::showTotals()
{
    double pieces = 0, defects = 0, hours = 0, pay = 0;
    for (by_worker->First(); !by_worker->Eof(); by_worker->Next()) {
        pieces += by_worker->FieldByName(QStringLiteral("kol_vo")).asFloat();
        defects += by_worker->FieldByName(QStringLiteral("brak")).asFloat();
        hours += by_worker->FieldByName(QStringLiteral("hours")).asFloat();
        pay += by_worker->FieldByName(QStringLiteral("summa")).asFloat();
    }
    by_worker->First();
    // Pieces have a few decimals at most: millionths drop the doubles' noise (58.3, not
    // 58.300000000000004); hours and defects are whole, pay is shown in kopecks.
    pieces = std::round(pieces * 1e6) / 1e6;
    lb_total->setText(QStringLiteral("Итого: штук %1, брак %2, часов %3, к оплате %4 р.")
                          .arg(ui::quantityText(pieces), ui::quantityText(defects),
                               ui::quantityText(hours), ui::moneyText(pay)));
}

void TWorkSummaryReport::drawCharts()
{
    QStringList names;
    QStringList fullNames;
    QList<double> pay;
    // Labels are built in grid order. For example, with names "A B", "A C", "A C": the first row
    // gets "A"; the second finds "A" taken and gets "A C"; the third finds "A C" taken and gets "A
    // C (3)", since r is 2. An empty name gets the whole (empty) text, numbered if it repeats.
    for (int r = 0; r < by_worker->RecordCount(); ++r) {
        // The surname alone, a bar being too narrow for the full name; a category axis
        // drops a repeated label, so namesakes keep theirs whole, numbered if need be.
        const QString fio = DBGrid1->cellText(r, QStringLiteral("fio"));
        QString label = fio.section(QLatin1Char(' '), 0, 0);
        if (label.isEmpty() || names.contains(label))
            label = fio;
        if (names.contains(label))
            label += QStringLiteral(" (%1)").arg(r + 1);
        names << label;
        fullNames << fio;
        // The pay value is taken from the row storage through rowAt(r), the same r-th row whose
        // name the grid gave, so each label and its bar stay paired.
        pay << by_worker->rows()
                   .column(by_worker->fieldIndex(QStringLiteral("summa")))
                   .number(by_worker->rowAt(r));
    }
    ui::drawBars(chart_workers,
                 {QStringLiteral("К оплате по рабочим, р."),
                  names,
                  fullNames,
                  {{QStringLiteral("К оплате"), pay}},
                  [](double v) { return ui::moneyText(v) + QStringLiteral(" р."); }});

    // Pieces of each operation by product: a bar set an operation.
    // A year has thousands of products: a set, not a search of the list for each row.
    QStringList products;
    // products keeps the order in which products first appear, which is the query's order by
    // marka. seen only speeds up the membership test. byOperation orders operations by name, and
    // an empty vid_oper forms its own set.
    QSet<QString> seen;
    std::map<QString, std::map<QString, double>> byOperation;
    const int marka = by_product->fieldIndex(QStringLiteral("marka"));
    const int operation = by_product->fieldIndex(QStringLiteral("vid_oper"));
    const int pieces = by_product->fieldIndex(QStringLiteral("kol_vo"));
    for (int r = 0; r < by_product->RecordCount(); ++r) {
        const uint32_t row = by_product->rowAt(r);
        const QString product = by_product->rows().column(marka).display(row);
        if (!seen.contains(product)) {
            seen.insert(product);
            products << product;
        }
        // Rows of one product under the same operation name add up. This happens when operations
        // differ only in oper, because vid_oper repeats.
        byOperation[by_product->rows().column(operation).display(row)][product] +=
            by_product->rows().column(pieces).number(row);
    }
    // Each set gets exactly one value per product, in the order of products, with 0 where the
    // operation has no row. For example, with products P1 and P2 and an operation found only for
    // P2 with 4 pieces, the set is [0, 4], aligned with the categories.
    std::map<QString, QList<double>> sets;
    for (const auto& [name, values] : byOperation)
        for (const QString& product : products)
            sets[name] << (values.count(product) ? values.at(product) : 0);
    ui::drawBars(chart_products,
                 {QStringLiteral("Штук по изделиям и операциям"), products, products, sets,
                  &ui::quantityText});
}

// The note is the label text, including the data-age note when there is one. Both grids become
// HTML tables under their own headings.
ui::PrintedReport TWorkSummaryReport::printed() const
{
    ui::PrintedReport report;
    report.title = QStringLiteral("Сводный отчет за %1 – %2")
                       .arg(formedFrom_.toString(QStringLiteral("dd.MM.yyyy")),
                            formedTo_.toString(QStringLiteral("dd.MM.yyyy")));
    report.notes << lb_total->text();
    report.tables << QStringLiteral("<h4>По рабочим</h4>") + ui::gridTable(*DBGrid1)
                  << QStringLiteral("<h4>По изделиям</h4>") + ui::gridTable(*DBGrid2);
    return report;
}

void TWorkSummaryReport::Button2Click()
{
    // Prints what was last formed, through the shared printing helper.
    ui::printReport(this, printed());
}

void TWorkSummaryReport::Button3Click()
{
    // Saves the same report as a PDF.
    ui::saveReportAsPdf(this, printed());
}
