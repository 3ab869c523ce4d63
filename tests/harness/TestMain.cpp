#include "TestDatabase.h"

#include <QApplication>
#include <gtest/gtest.h>

// Tests run in-process on the offscreen platform, against the test cluster.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    testdb::writeOdbcFiles();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    testdb::dropProcessDatabase();
    return result;
}
