/*
 * Switches the application's look between a few built-in colour schemes and the toolkit's
 * installed styles. Each built-in scheme uses the Fusion style with a palette built by paletteOf.
 * The name last applied successfully is kept in active, and activeStyleName reports the default
 * until the first successful applyStyle.
 */
#include "Styles.h"

#include "MessageBox.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace ui {

namespace {

// Stays empty until applyStyle first succeeds.
QString active;

struct ProgramStyle {
    const char* name;
    QColor window, base, text, button, highlight;
};

const ProgramStyle programStyles[] = {
    {"Windows", QColor(240, 240, 240), Qt::white, Qt::black, QColor(225, 225, 225),
     QColor(0, 120, 215)},
    {"Onyx Blue", QColor(46, 52, 64), QColor(59, 66, 82), QColor(229, 233, 240), QColor(67, 76, 94),
     QColor(94, 129, 172)},
    {"Aqua Light Slate", QColor(232, 238, 242), Qt::white, QColor(33, 43, 54),
     QColor(214, 224, 232), QColor(58, 134, 168)},
};

QPalette paletteOf(const ProgramStyle& s)
{
    QPalette p;
    p.setColor(QPalette::Window, s.window);
    p.setColor(QPalette::Base, s.base);
    // Alternate rows use the window colour, so striped lists alternate between base and window.
    p.setColor(QPalette::AlternateBase, s.window);
    p.setColor(QPalette::WindowText, s.text);
    p.setColor(QPalette::Text, s.text);
    p.setColor(QPalette::ButtonText, s.text);
    p.setColor(QPalette::Button, s.button);
    p.setColor(QPalette::Highlight, s.highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, s.base);
    p.setColor(QPalette::ToolTipText, s.text);
    return p;
}

}  // namespace

QStringList registeredStyleNames()
{
    QStringList names;
    for (const ProgramStyle& s : programStyles)
        names << QLatin1String(s.name);
    return names;
}

QStringList availableStyleNames()
{
    QStringList names = registeredStyleNames();
    // A toolkit style whose name matches a built-in one, in any case, is listed only once.
    for (const QString& key : QStyleFactory::keys())
        if (!names.contains(key, Qt::CaseInsensitive))
            names << key;
    return names;
}

QString defaultStyleName()
{
    return QStringLiteral("Windows");
}

QString activeStyleName()
{
    return active.isEmpty() ? defaultStyleName() : active;
}

bool applyStyle(const QString& name)
{
    for (const ProgramStyle& s : programStyles) {
        // Built-in names must match exactly, case included. Toolkit keys match in any case, and
        // active then stores the key's own spelling.
        if (name == QLatin1String(s.name)) {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QApplication::setPalette(paletteOf(s));
            active = name;
            return true;
        }
    }
    for (const QString& key : QStyleFactory::keys()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            QApplication::setStyle(QStyleFactory::create(key));
            // A toolkit style gets its standard palette, replacing any built-in palette set
            // before.
            QApplication::setPalette(QApplication::style()->standardPalette());
            active = key;
            return true;
        }
    }
    showError(QStringLiteral("Стиль «%1» не найден").arg(name));
    return false;
}

}  // namespace ui
