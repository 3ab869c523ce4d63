#include "StyleFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <stdexcept>
#include <ui/Styles.h>

namespace app {

namespace {

// A function-local static, so it is built on first use rather than during static initialisation;
// empty means the standard folder.
QString& folderOverride()
{
    static QString folder;
    return folder;
}

const QString kDefaultStyle = QStringLiteral("Windows");

}  // namespace

void setStyleFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString styleFilePath()
{
    QString folder = folderOverride();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("t_style.txt"));
}

void saveStyleLines(const QStringList& lines)
{
    QString path = styleFilePath();
    // The Windows application-data folder always exists; the Linux one may not yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("Не удается создать файл \"%1\". %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + '\n';
    // A short write or a failed flush throws, so a caller never treats a partly written file as
    // saved.
    if (file.write(text) != text.size() || !file.flush())
        throw std::runtime_error(QStringLiteral("Ошибка записи в файл \"%1\". %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
}

QString loadStyleName()
{
    QFile file(styleFilePath());
    // A missing or unreadable file is created holding the default name; if that write fails, the
    // exception leaves loadStyleName.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        saveStyleLines({kDefaultStyle});
        return kDefaultStyle;
    }
    // Lines as the platform's string list reads them: a last line break ends the last
    // line rather than starting an empty one.
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    QStringList lines;
    if (!text.isEmpty()) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (text.endsWith('\n'))
            text.chop(1);
        lines = text.split('\n');
    }
    // The default is appended after the lines already read. A file "\nfoo" gives "", "foo",
    // "Windows", which is saved, and "Windows" is returned.
    if (lines.isEmpty() || lines.first().isEmpty()) {
        lines << kDefaultStyle;
        saveStyleLines(lines);
        return kDefaultStyle;
    }
    return lines.first();
}

void applySavedStyle()
{
    ui::applyStyle(loadStyleName());
}

}  // namespace app
