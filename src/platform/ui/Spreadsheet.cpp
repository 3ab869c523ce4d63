/*
 * Exports a DataGrid to an .xlsx workbook through libxlsxwriter. saveSpreadsheet creates the
 * workbook and defines title, date, date-time and money formats. It collects the visible columns
 * in their on-screen order with their resolved field indexes, writes a bold, frozen title row,
 * then writes every row of the query in its current order. A guard object closes the workbook and
 * deletes the file on any early exit, and write errors delete the file and throw. The default path
 * asker is a save-file dialog.
 */
#include "Spreadsheet.h"

#include "DataGrid.h"
#include "NumberDisplay.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QProgressDialog>
#include <db/Query.h>
#include <memory>
#include <stdexcept>
#include <xlsxwriter.h>

namespace ui {

namespace {

// Above this many rows the export shows its progress and may be cancelled.
constexpr int kRowsWorthAProgress = 20000;
// The progress dialog is updated and events are processed only every this many rows. For example,
// 45000 rows give updates at 0, 2000, and so on up to 44000.
constexpr int kRowsPerStep = 2000;

QString askWithDialog(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить в Excel"), suggested,
                                        QStringLiteral("Книга Excel (*.xlsx)"));
}

lxw_datetime toExcel(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    // Milliseconds fold into fractional seconds: 12:30:05.250 becomes second 5.25.
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

[[noreturn]] void fail(const QString& path, lxw_error error)
{
    // The file is deleted before throwing, so a failed write leaves nothing behind.
    QFile::remove(path);
    throw std::runtime_error(
        QStringLiteral("Не удалось сохранить файл %1: %2")
            .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(error)))
            .toStdString());
}

}  // namespace

SpreadsheetPathAsker askSpreadsheetPath = askWithDialog;

bool saveSpreadsheet(const DataGrid& grid, const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        fail(path, LXW_ERROR_CREATING_XLSX_FILE);
    // workbook_close both writes and frees: every way out goes through it exactly once.
    bool closed = false;
    // closed is set before the call, so even a failing workbook_close is never repeated by the
    // guard.
    auto close = [&] {
        closed = true;
        return workbook_close(book);
    };
    struct Closer {
        std::function<void()> run;
        // Runs on every way out of saveSpreadsheet, including exceptions and the cancel return.
        ~Closer() { run(); }
    } closer{[&] {
        if (!closed) {
            workbook_close(book);
            QFile::remove(path);
        }
    }};

    lxw_worksheet* sheet = workbook_add_worksheet(book, "Лист1");
    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_text_wrap(title);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* moment = workbook_add_format(book);
    format_set_num_format(moment, "dd.mm.yyyy hh:mm:ss");
    // Sums stay numbers; the reader's spreadsheet groups them and shows the kopecks.
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, kMoneyCellFormat);

    struct Out {
        int field;
        const GridColumn* column;
    };
    std::vector<Out> columns;
    const db::Query* query = grid.query();
    const QVector<GridColumn>& all = grid.columns();
    // In the order the user sees them, which a dragged title changes.
    for (int v = 0; v < grid.horizontalHeader()->count(); ++v) {
        // logicalIndex maps an on-screen position to a model column; the bounds check skips header
        // sections that have no GridColumn.
        const int i = grid.horizontalHeader()->logicalIndex(v);
        if (i < 0 || i >= all.size() || !all[i].visible || grid.isColumnHidden(i))
            continue;
        // A column with no matching field in the query still gets its title and width, but its
        // cells stay empty.
        const int field = query && query->Active() ? query->fieldIndex(all[i].field) : -1;
        // The output column is the count of columns written so far, so hidden columns leave no
        // gaps in the sheet.
        const lxw_col_t c = lxw_col_t(columns.size());
        const QByteArray caption = all[i].title.toUtf8();
        worksheet_write_string(sheet, 0, c, caption.constData(), title);
        worksheet_set_column_pixels(sheet, c, c, uint32_t(grid.columnWidth(i)), nullptr);
        columns.push_back({field, &all[i]});
    }
    // Freezing the first row keeps the titles in view while scrolling.
    worksheet_freeze_panes(sheet, 1, 0);

    // With an inactive or null query the sheet holds titles only.
    const int rows = query && query->Active() ? query->RecordCount() : 0;
    std::unique_ptr<QProgressDialog> progress;
    if (rows > kRowsWorthAProgress) {
        progress =
            std::make_unique<QProgressDialog>(QStringLiteral("Сохранение в Excel…"),
                                              QStringLiteral("Отмена"), 0, rows, grid.window());
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
    }
    for (int r = 0; r < rows; ++r) {
        // The check also fires at r = 0, so the dialog appears as soon as writing starts.
        if (progress && r % kRowsPerStep == 0) {
            progress->setValue(r);
            QApplication::processEvents();
            if (progress->wasCanceled())
                return false;  // the closer removes the part written
        }
        const uint32_t stored = query->rowAt(r);
        // Data starts at sheet row 1 because row 0 holds the titles.
        const lxw_row_t row = lxw_row_t(r + 1);
        for (size_t c = 0; c < columns.size(); ++c) {
            const lxw_col_t col = lxw_col_t(c);
            const int field = columns[c].field;
            if (field < 0)
                continue;
            const db::Column& values = query->rows().column(field);
            // Nulls become empty cells rather than zero or empty text.
            if (values.isNull(stored))
                continue;
            switch (values.type()) {
            case db::FieldType::Integer:
            case db::FieldType::Number:
                // Integers are written as doubles too; only money columns get the money format.
                worksheet_write_number(sheet, row, col, values.number(stored),
                                       columns[c].column->money ? money : nullptr);
                break;
            case db::FieldType::Date: {
                // Dates are written as midnight date-times with a date-only format.
                lxw_datetime d = toExcel(QDateTime(values.date(stored), QTime(0, 0)));
                worksheet_write_datetime(sheet, row, col, &d, date);
                break;
            }
            case db::FieldType::DateTime: {
                lxw_datetime d = toExcel(values.dateTime(stored));
                worksheet_write_datetime(sheet, row, col, &d, moment);
                break;
            }
            default: {
                const QByteArray text = values.display(stored).toUtf8();
                worksheet_write_string(sheet, row, col, text.constData(), nullptr);
            }
            }
        }
    }
    if (progress)
        progress->setValue(rows);
    // An error here deletes the file and throws; since closed is already true, the guard does
    // nothing.
    if (lxw_error error = close(); error != LXW_NO_ERROR)
        fail(path, error);
    return true;
}

}  // namespace ui
