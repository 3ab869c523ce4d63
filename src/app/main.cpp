#include <app/Program.h>

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The style file lives in this program's own data folder (README, "Style file").
    QCoreApplication::setApplicationName(QStringLiteral("kirno-erp"));
    app::setCommandLine(QCoreApplication::arguments().mid(1));
    return app::runProgram();
}
