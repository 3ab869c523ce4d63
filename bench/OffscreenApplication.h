#pragma once

#include <QApplication>
#include <memory>

// The application of a bench that opens windows: on the offscreen platform unless the
// environment names another. Qt keeps the arguments for the application's life.
inline std::unique_ptr<QApplication> offscreenApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kirno-bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}
