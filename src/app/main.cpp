#include "Windows.h"

#include <QApplication>
#include <ui/Handlers.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        createApplicationWindows();
    } catch (const std::exception& e) {
        ui::showException(e);
        return 1;
    }
    int result = app.exec();
    destroyApplicationWindows();
    return result;
}
