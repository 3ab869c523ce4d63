#pragma once

#include <QString>
#include <functional>
#include <memory>

class QSettings;
class QWidget;

namespace ui {

// What a user set in a window (its size and place, its grids' column widths and order) is
// kept per window and login. The application names who is signed in.
void setViewOwner(std::function<QString()> owner);

// The settings of one window for the login signed in, its group entered.
std::unique_ptr<QSettings> windowSettings(const QWidget& window);

// Forgets all the window keeps for that login.
void forgetWindowSettings(const QWidget& window);

}  // namespace ui
