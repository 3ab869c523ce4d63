// A short run of kirno-stress on a demo plant of its own: every action at once from several
// workstations, sessions killed under them, and the plant's invariants afterwards.
#include <DbFixture.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <TestDatabase.h>

namespace {

// The database this test uses comes from DemoDbTest, and the stress tool is pointed at it through
// databaseName() below.
class StressRunTest : public DemoDbTest {};

TEST_F(StressRunTest, ShortRunWithKilledSessionsKeepsThePlantWhole)
{
    QProcess stress;
    // The standard libpq variables carry the test database's host, port, user, password and name,
    // so the child process connects to the same database the fixture prepared.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PGHOST", testdb::host());
    environment.insert("PGPORT", testdb::port());
    environment.insert("PGUSER", testdb::user());
    environment.insert("PGPASSWORD", testdb::password());
    environment.insert("PGDATABASE", databaseName());
    stress.setProcessEnvironment(environment);
    stress.start(QStringLiteral(KIRNO_STRESS),
                 {"--workers", "6", "--seconds", "8", "--kill-every", "500", "--requests", "100"});
    // Waits at most 120000 ms; if the run does not finish by then, the assertion ends the test
    // with QProcess's error text.
    ASSERT_TRUE(stress.waitForFinished(120000)) << stress.errorString().toStdString();
    const QString figures = QString::fromUtf8(stress.readAllStandardOutput());
    const QString findings = QString::fromUtf8(stress.readAllStandardError());
    // The tool's stderr is attached to every failure below.
    SCOPED_TRACE(findings.toStdString());
    // Reads a "name value" line from stdout; MultilineOption lets ^ and $ match each line. A
    // missing figure gives -1, which fails both the equality checks with 0 and the greater-than
    // checks.
    auto figure = [&](const char* name) {
        auto match = QRegularExpression(QStringLiteral("^%1 (\\S+)$").arg(name),
                                        QRegularExpression::MultilineOption)
                         .match(figures);
        return match.hasMatch() ? match.captured(1).toDouble() : -1;
    };
    EXPECT_EQ(stress.exitCode(), 0) << figures.toStdString();
    EXPECT_EQ(figure("invariant_violations"), 0);
    EXPECT_EQ(figure("half_written"), 0);
    EXPECT_EQ(figure("stuck_lines"), 0);
    EXPECT_EQ(figure("actions_failed"), 0);
    EXPECT_GT(figure("actions_done"), 100);
    EXPECT_GT(figure("sessions_killed"), 0);
}

}  // namespace
