#pragma once

#include <QStringList>

namespace ui {

// Styles the program carries, plus the toolkit's own.
QStringList registeredStyleNames();
QStringList availableStyleNames();
QString defaultStyleName();
QString activeStyleName();

// Applies a style by name. An unknown name shows the error and keeps the current style.
bool applyStyle(const QString& name);

}  // namespace ui
