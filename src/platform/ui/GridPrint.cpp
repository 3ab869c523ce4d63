/*
 * Turns grids and queries into HTML tables and assembles them, with a title, notes and signature
 * lines, into a PrintedReport. The report is laid out as an A4 page with 12 mm margins and
 * rendered through a QTextDocument, either to a printer chosen in the print dialog or to a PDF
 * file. gridTable reads the grid's header order, column list and cell text, so paper shows what
 * the screen shows. queryTable builds a temporary grid so a query without a window is printed the
 * same way.
 */
#include "GridPrint.h"

#include "DataGrid.h"

#include <db/Query.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextDocument>
#include <stdexcept>

namespace ui {

namespace {

QString askWithDialog(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить в PDF"), suggested,
                                        QStringLiteral("Документ PDF (*.pdf)"));
}

void layOut(QPrinter& printer, const PrintedReport& report)
{
    // Printing and PDF saving both use this one page setup, so both give the same page.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(report.orientation);
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

void print(QPrinter& printer, const PrintedReport& report)
{
    QTextDocument document;
    // The document's default font is an 8-point sans face, applied before the HTML is parsed.
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    document.setHtml(report.html());
    document.print(&printer);
}

}  // namespace

// The file dialog by default; a test can assign a function that returns a path without asking.
PdfPathAsker askPdfPath = askWithDialog;

QString gridTable(const DataGrid& grid)
{
    struct Out {
        int column;
        bool right;
    };
    std::vector<Out> shown;
    // Walks columns in visual order, so columns the user dragged keep their new place on paper.
    for (int v = 0; v < grid.horizontalHeader()->count(); ++v) {
        const int i = grid.horizontalHeader()->logicalIndex(v);
        // Logical indexes beyond the grid's column list are skipped, as are columns hidden through
        // the list or the view.
        if (i < 0 || i >= grid.columns().size() || !grid.columns()[i].visible
            || grid.isColumnHidden(i))
            continue;
        const Qt::Alignment alignment =
            Qt::Alignment(grid.model()->index(0, i).data(Qt::TextAlignmentRole).toInt());
        shown.push_back({i, bool(alignment & Qt::AlignRight)});
    }
    QString html =
        QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\" "
                       "style=\"border-collapse: collapse\"><thead><tr>");
    // Widths follow the content, not the screen: a column made narrow on the screen would
    // break its numbers on paper.
    for (const Out& o : shown)
        html += QStringLiteral("<th>%1</th>").arg(grid.columns()[o.column].title.toHtmlEscaped());
    html += QStringLiteral("</tr></thead>");
    if (grid.query())
        grid.query()->RecordCount();  // paper shows every row, also those still to come
    for (int r = 0; r < grid.visibleRowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (const Out& o : shown)
            html += QStringLiteral("<td nowrap%1>%2</td>")
                        .arg(o.right ? QStringLiteral(" align=\"right\"") : QString(),
                             grid.cellText(r, grid.columns()[o.column].field).toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString queryTable(db::Query& query, std::initializer_list<PrintedColumn> columns)
{
    DataGrid grid;
    // The columns are added and only then is the query opened.
    grid.setQuery(&query);
    // The query outlives the grid: it must not keep asking for the grid's fields.
    auto release = qScopeGuard([&grid] { grid.setQuery(nullptr); });
    for (const PrintedColumn& c : columns)
        grid.addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title));
    query.Open();
    return gridTable(grid);
}

QString signatureLines(const QStringList& roles)
{
    // Each role gets one row: the role, a line to sign on, then a bracketed line for the written
    // name.
    QString html = QStringLiteral("<p></p><table width=\"100%\" cellpadding=\"6\">");
    for (const QString& role : roles)
        html += QStringLiteral("<tr><td width=\"18%\" nowrap>%1</td><td width=\"36%\">"
                               "______________________</td><td>(______________________)</td>"
                               "</tr>")
                    .arg(role.toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

QString PrintedReport::html() const
{
    // Title, notes and role names are escaped; the tables are inserted as they are, already built
    // as HTML.
    QString html = QStringLiteral("<h3>%1</h3>").arg(title.toHtmlEscaped());
    for (const QString& note : notes)
        html += QStringLiteral("<p>%1</p>").arg(note.toHtmlEscaped());
    for (const QString& table : tables)
        html += table + QStringLiteral("<p></p>");
    return html;
}

void printReport(QWidget* parent, const PrintedReport& report)
{
    QPrinter printer(QPrinter::HighResolution);
    layOut(printer, report);
    QPrintDialog dialog(&printer, parent);
    // A cancelled dialog prints nothing and raises no error.
    if (dialog.exec() != QDialog::Accepted)
        return;
    print(printer, report);
}

void savePdf(const PrintedReport& report, const QString& path)
{
    // QPrinter says nothing of a file it could not open: try it first.
    QFile file(path);
    // WriteOnly creates the file, or truncates an existing one, before the printer writes it.
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Не удалось сохранить файл %1: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
    file.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    layOut(printer, report);
    print(printer, report);
}

void saveReportAsPdf(QWidget* parent, const PrintedReport& report)
{
    QString name = report.title;
    // Characters that Windows forbids in file names become spaces, and simplified() merges the
    // runs: a title of "Stock: May" suggests "Stock May.pdf" in the home folder.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral(" "));
    QString path = askPdfPath(parent, QDir::home().filePath(name.simplified() + ".pdf"));
    if (path.isEmpty())
        return;
    // The extension is compared without regard to case, so "report.PDF" is kept as given.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    savePdf(report, path);
}

}  // namespace ui
