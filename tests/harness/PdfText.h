#pragma once

#include <QProcess>
#include <QString>

// The text of a PDF as pdftotext reads it in its layout, blanks between words made single.
inline QString pdfText(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}
