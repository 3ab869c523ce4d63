/*
 * Reads an .xlsx workbook back for assertions by piping three parts of it through the external
 * unzip command: the shared string table, the first worksheet and the raw styles XML. The
 * constructor resolves each written cell to its text once, keyed by its A1 reference, and also
 * records column widths; the accessors only look these maps up. A cell absent from the file reads
 * as a default Cell, so text() gives an empty string and date() an invalid date.
 */
#pragma once

#include <QDate>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// An .xlsx file read back for its first sheet: a zip of XML, unpacked with unzip.
class SpreadsheetFile {
public:
    struct Cell {
        bool number = false;
        QString value;  // the text, or the number as written
        int style = 0;
    };

    explicit SpreadsheetFile(const QString& path)
    {
        QStringList shared;
        // Strings are collected in document order, so a cell's shared-string index is its position
        // in this list.
        QXmlStreamReader strings(part(path, QStringLiteral("xl/sharedStrings.xml")));
        while (!strings.atEnd())
            if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t")
                shared << strings.readElementText();
        QXmlStreamReader sheet(part(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        QString ref;
        Cell cell;
        while (!sheet.atEnd()) {
            if (sheet.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = sheet.attributes();
            if (sheet.name() == u"c") {
                ref = a.value(QStringLiteral("r")).toString();
                // A cell with no t attribute holds a number, and any t value marks it as text. A
                // missing s attribute gives style 0.
                cell = Cell{a.value(QStringLiteral("t")).isEmpty(),
                            {},
                            a.value(QStringLiteral("s")).toInt()};
            } else if (sheet.name() == u"v") {
                const QString v = sheet.readElementText();
                // For a text cell, v holds an index into the shared strings: <v>3</v> gives the
                // fourth collected string, and an index out of range gives an empty string.
                cell.value = cell.number ? v : shared.value(v.toInt());
                cells_[ref] = cell;
            } else if (sheet.name() == u"col") {
                // One col element covers columns min through max inclusive, and each of them gets
                // the same width.
                for (int c = a.value(QStringLiteral("min")).toInt();
                     c <= a.value(QStringLiteral("max")).toInt(); ++c)
                    widths_[c] = a.value(QStringLiteral("width")).toDouble();
            }
        }
        styles_ = part(path, QStringLiteral("xl/styles.xml"));
    }

    bool has(const QString& ref) const { return cells_.contains(ref); }
    Cell cell(const QString& ref) const { return cells_.value(ref); }
    QString text(const QString& ref) const { return cells_.value(ref).value; }
    // A date cell: a serial day number since 30.12.1899, with a style of its own.
    QDate date(const QString& ref) const
    {
        const Cell c = cells_.value(ref);
        // Only a numeric cell with a nonzero style is read as a date.
        if (!c.number || c.style == 0)
            return {};
        // The fractional time of day is dropped by the conversion to whole days.
        return QDate(1899, 12, 30).addDays(qint64(c.value.toDouble()));
    }
    // Texts of a row (1-based), columns A... until the last written one.
    QStringList row(int r) const
    {
        QStringList texts;
        int last = 0;
        for (auto it = cells_.begin(); it != cells_.end(); ++it)
            if (rowOf(it.key()) == r)
                last = std::max(last, columnOf(it.key()));
        // Gaps before the last written column come out as empty strings, so index c-1 always holds
        // column c.
        for (int c = 1; c <= last; ++c)
            texts << text(letters(c) + QString::number(r));
        return texts;
    }
    double width(int column) const { return widths_.value(column); }
    const QString& styles() const { return styles_; }

private:
    // A part that unzip cannot produce comes back as empty text.
    static QString part(const QString& zip, const QString& name)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
        unzip.waitForFinished();
        return QString::fromUtf8(unzip.readAllStandardOutput());
    }
    static int rowOf(const QString& ref)
    {
        return ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("[0-9]")))).toInt();
    }
    static int columnOf(const QString& ref)
    {
        int c = 0;
        for (QChar ch : ref) {
            if (!ch.isLetter())
                break;
            // This is base 26 with A=1, so "AB" gives 1*26+2 = 28. Only uppercase letters give the
            // right value.
            c = c * 26 + (ch.unicode() - u'A' + 1);
        }
        return c;
    }
    static QString letters(int column)
    {
        QString name;
        // This inverts columnOf, subtracting 1 before each step because there is no zero digit.
        // For 28, 27%26=1 gives B, then 27/26=1 gives A, which yields AB.
        for (; column > 0; column = (column - 1) / 26)
            name.prepend(QChar(u'A' + (column - 1) % 26));
        return name;
    }

    QMap<QString, Cell> cells_;
    QMap<int, double> widths_;
    QString styles_;
};
