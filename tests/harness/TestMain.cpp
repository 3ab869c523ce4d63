#include "TestDatabase.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Tests run in-process on the offscreen platform, against the test cluster. CTest runs each
// case as a process of its own and lists the cases first: listing needs no cluster.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The windows remember their views: in a folder of the run's, never the user's own.
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    testdb::writeOdbcFiles();
    int result = RUN_ALL_TESTS();
    testdb::dropProcessDatabase();
    return result;
}
