#pragma once

#include <QDate>
#include <ui/Form.h>
#include <ui/GridPrint.h>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

// The monthly timesheet: a worker a row, a day a column, from the timesheet the journal
// keeps. Saturdays and Sundays are marked in the titles; the last row sums each day.
class TTimesheetReport : public ui::Form {
    Q_OBJECT
public:
    explicit TTimesheetReport(QWidget* parent = nullptr);

    // From the main menu: this month, every shift.
    void browse();

    // Shifts as the journal numbers them; 0 is all of them.
    enum Shift { AllShifts = 0 };

    QComboBox* cb_month;
    QSpinBox* ed_year;
    QComboBox* cb_shift;
    QLabel* lb_total;
    ui::DataGrid* DBGrid1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    db::Query* tabel;

    // Reads the timesheet of the chosen month, year and shift again.
    void ShowTimesheet();
    void choose(int month, int year, int shift);
    // "Печать" and "В PDF": the timesheet on landscape A4.
    void Button2Click();
    void Button3Click();

private:
    ui::PrintedReport printed() const;
    void titleDays(const QDate& first);
    bool choosing_ = false;
};

inline TTimesheetReport* TimesheetReport = nullptr;
