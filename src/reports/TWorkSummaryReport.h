#pragma once

#include <QDate>
#include <ui/Form.h>
#include <ui/GridPrint.h>

class QChartView;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
struct Slice;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

extern const char* const kPeriodReversed;

// The shift work of a period summed by worker (a brigade member's share counts as theirs,
// since dividing gives each member a record of their own) and by product and operation,
// with the pay of each: round((pieces - defects) * price, 2) a record, summed.
class TWorkSummaryReport : public ui::Form {
    Q_OBJECT
public:
    explicit TWorkSummaryReport(QWidget* parent = nullptr);

    // From the main menu: this month up to today.
    void browse();

    QDateEdit* d_from;
    QDateEdit* d_to;
    QPushButton* Button1;
    QTabWidget* PageControl1;
    ui::DataGrid* DBGrid1;
    ui::DataGrid* DBGrid2;
    QChartView* chart_workers;
    QChartView* chart_products;
    QLabel* lb_total;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    db::Query* by_worker;
    db::Query* by_product;

    // "Сформировать": the chosen period summed again.
    void Button1Click();
    // "Печать" and "В PDF": the period last formed, both lists.
    void Button2Click();
    void Button3Click();

private:
    void formWhole(db::Query* query, const QString& sql, const Slice& period);
    // False when the user stopped it; the lists are then as they were.
    bool formByMonths(const QDate& from, const QDate& to);
    void showRows(db::Query* query, const QString& sql);
    void showTotals();
    ui::PrintedReport printed() const;
    void drawCharts();
    QString workerSql_;
    QString productSql_;
    QDate formedFrom_;
    QDate formedTo_;
};

inline TWorkSummaryReport* WorkSummaryReport = nullptr;
