#include "ViewSettings.h"

#include <QSettings>
#include <QWidget>

namespace ui {

namespace {

std::function<QString()> viewOwner;

QString groupOf(const QWidget& window)
{
    QString login = viewOwner ? viewOwner() : QString();
    if (login.isEmpty())
        login = QStringLiteral("-");
    // A slash would open a group of its own.
    login.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("views/%1/%2").arg(login, window.objectName());
}

}  // namespace

void setViewOwner(std::function<QString()> owner)
{
    viewOwner = std::move(owner);
}

std::unique_ptr<QSettings> windowSettings(const QWidget& window)
{
    // An ini file of the program's own in the user's settings folder, whatever the platform.
    auto settings =
        std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                    QStringLiteral("kirno"), QStringLiteral("kirno-erp"));
    settings->beginGroup(groupOf(window));
    return settings;
}

void forgetWindowSettings(const QWidget& window)
{
    std::unique_ptr<QSettings> settings = windowSettings(window);
    settings->remove(QString());
}

}  // namespace ui
