#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QWidget;
namespace db {
class Query;
}

namespace ui {

class DataGrid;

// A grid as shown, as an HTML table for a printed page: its visible columns in their order,
// numbers to the right, the rows as filtered and sorted.
QString gridTable(const DataGrid& grid);

// The rows of a query under the given columns, as gridTable sets out a grid: a document's
// lines on paper without the screen's working columns. Opens the query.
struct PrintedColumn {
    const char* field;
    const char* title;
};
QString queryTable(db::Query& query, std::initializer_list<PrintedColumn> columns);

// The foot of a document: a line to sign and a name to write out, one for each role.
QString signatureLines(const QStringList& roles);

// A printed document: a title, lines under it, then the tables, on A4.
struct PrintedReport {
    QString title;
    QStringList notes;
    QStringList tables;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    QString html() const;
};

// Through the printer the user chooses in the print dialog; nothing when they cancel.
void printReport(QWidget* parent, const PrintedReport& report);
// As a PDF file. Throws std::runtime_error when the file cannot be written.
void savePdf(const PrintedReport& report, const QString& path);

// Asks where to save a PDF; empty when the user declines. Replaceable for tests.
using PdfPathAsker = std::function<QString(QWidget* parent, const QString& suggested)>;
extern PdfPathAsker askPdfPath;
// Asks for the file and saves the report there; the file name follows the title.
void saveReportAsPdf(QWidget* parent, const PrintedReport& report);

}  // namespace ui
