#pragma once

#include <QString>
#include <QStringList>

// The style file t_style.txt: line 1 names the visual style, further lines are
// ignored. It lives in the program's per-user data folder, QStandardPaths::AppDataLocation
// (on Linux ~/.local/share/kirno-erp/t_style.txt).
namespace app {

QString styleFilePath();
// Tests put the file in a folder of their own; an empty folder restores the standard one.
void setStyleFolder(const QString& folder);

// Start-up step 2: reads the file (creating it, or appending "Windows" when line 1 is
// empty) and returns the style name. Throws std::runtime_error when the file cannot be
// written.
QString loadStyleName();
// Start-up step 2 whole: the name from the file, applied through the platform's style
// manager (an unknown name shows its error and keeps the current style).
void applySavedStyle();

// Saves the lines as the platform's string list does: each line followed by a line break.
// Throws std::runtime_error when the file cannot be written.
void saveStyleLines(const QStringList& lines);

}  // namespace app
