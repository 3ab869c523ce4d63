#include "Program.h"

#include <app/ConnectionChoice.h>
#include <app/StyleFile.h>
#include <app/Windows.h>

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <db/Error.h>
#include <ui/Handlers.h>
#include <ui/MessageBox.h>

namespace app {

namespace {
bool ended = false;
int endCode = 0;
QStringList parameters;
}  // namespace

void endProgram(int exitCode)
{
    if (!ended)
        endCode = exitCode;
    ended = true;
    // Hiding a dialog ends its modal loop, so a message box still open returns too.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            widget->hide();
    // quit() outside a running loop would make every later modal loop return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(endCode);
}

void setCommandLine(const QStringList& values)
{
    parameters = values;
}

const QStringList& commandLine()
{
    return parameters;
}

bool programEnded()
{
    return ended;
}

int programExitCode()
{
    return endCode;
}

void resetProgramEnd()
{
    ended = false;
    endCode = 0;
}

int runProgram()
{
    // The program ends when the sign-in window closes (endProgram), not when Qt sees the
    // last window go: the sign-in hides itself while the menu window runs.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        applySavedStyle();
        createApplicationWindows();
    } catch (const db::Error& e) {
        // A first start on a workstation where nobody has registered the data source.
        if (e.sqlState() == QLatin1String("IM002") && parameters.isEmpty())
            ui::showError(missingDataSourceMessage(e.message()));
        else
            ui::showException(e);
        destroyApplicationWindows();
        return 1;
    } catch (const std::exception& e) {
        ui::showException(e);
        destroyApplicationWindows();
        return 1;
    } catch (...) {
        ui::showException(std::runtime_error(""));
        destroyApplicationWindows();
        return 1;
    }
    // The build-stamp check of the sign-in's first activation may have ended it already.
    int result = programEnded() ? programExitCode() : QApplication::exec();
    destroyApplicationWindows();
    return result;
}

}  // namespace app
