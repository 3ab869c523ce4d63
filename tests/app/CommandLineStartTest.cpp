#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <TestDatabase.h>
#include <app/ConnectionChoice.h>
#include <app/Program.h>
#include <app/StyleFile.h>
#include <app/TForm1.h>
#include <app/TForm23.h>
#include <data/TDataModule6.h>
#include <db/Query.h>
#include <gtest/gtest.h>

namespace {

// A workstation where nobody has registered a data source: the driver is known, no
// odbc.ini names kirno_erp_dev. The driver manager keeps the ini folders it read first, so
// the harness's odbc.ini (the system and the user file) is emptied and given back.
class WorkstationWithoutDataSource {
public:
    WorkstationWithoutDataSource() : file_(QString::fromLocal8Bit(qgetenv("ODBCINI")))
    {
        QFile ini(file_);
        if (ini.open(QIODevice::ReadOnly))
            saved_ = ini.readAll();
        ini.close();
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    ~WorkstationWithoutDataSource()
    {
        QFile ini(file_);
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write(saved_);
    }

private:
    QString file_;
    QByteArray saved_;
};

// "kirno-erp SERVER DATABASE" always reaches port 5432. The test cluster listens elsewhere,
// so the server named is a folder whose socket for port 5432 is the cluster's (the driver
// takes a folder as the server's Unix socket folder).
class ServerFolder {
public:
    explicit ServerFolder(db::Connection& superuser)
    {
        db::Query show(&superuser);
        show.setSQL(QStringLiteral("select split_part(current_setting('unix_socket_directories'),"
                                   " ',', 1) as dir, current_setting('port') as port"));
        show.Open();
        QString socket = QDir(show.FieldByName(QStringLiteral("dir")).asString())
                             .filePath(QStringLiteral(".s.PGSQL.")
                                       + show.FieldByName(QStringLiteral("port")).asString());
        QFile::link(socket, folder_.filePath(QStringLiteral(".s.PGSQL.5432")));
    }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

struct MissingSourceCase {
    const char* name;
    QStringList commandLine;
    bool explained;  // what is missing and how to name a server, above the driver's text
};

class StartWithoutDataSource : public ::testing::TestWithParam<MissingSourceCase> {};

TEST_P(StartWithoutDataSource, SaysWhatIsMissingOnlyWithoutParameters)
{
    const MissingSourceCase& c = GetParam();
    QTemporaryDir styles;
    app::setStyleFolder(styles.path());
    WorkstationWithoutDataSource workstation;
    ScriptedMessages messages;
    ui::MessageRunner* previous = ui::setMessageRunner(&messages);
    app::setCommandLine(c.commandLine);

    messages.expect(QString(), ui::mrOk, QStringLiteral("Ошибка"));
    int code = app::runProgram();

    EXPECT_NE(code, 0);
    EXPECT_TRUE(messages.allAnswered());
    QString text = messages.lastText();
    EXPECT_TRUE(text.contains(QStringLiteral("Data source name not found"))) << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("kirno-erp СЕРВЕР БАЗА")), c.explained)
        << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("не зарегистрирован источник данных ODBC "
                                           "«kirno_erp_dev»")),
              c.explained);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(DataModule6, nullptr);
    app::setCommandLine({});
    ui::setMessageRunner(previous);
    app::setStyleFolder({});
}

INSTANTIATE_TEST_SUITE_P(
    NoneOrOneParameter, StartWithoutDataSource,
    ::testing::Values(MissingSourceCase{"NoParameters", {}, true},
                      // a data source named on the command line: the driver's text says it
                      MissingSourceCase{
                          "OneDataSource", {QStringLiteral("kirno_no_such_source")}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Started with a server and a database on a workstation without a data source: the start-up
// connection and the sign-in both go to that server and database.
class ServerOnTheCommandLine : public ShellTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();  // the database, to find the cluster's socket
        server_ = std::make_unique<ServerFolder>(connection());
        DbTest::TearDown();
        workstation_ = std::make_unique<WorkstationWithoutDataSource>();
        app::setCommandLine({server_->path(), testdb::processDatabase()});
        ShellTest::SetUp();
        Form23->commandLine = app::commandLine();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        app::setCommandLine({});
        workstation_.reset();
        server_.reset();
    }
    QString sessionDatabase()
    {
        db::Query* control = DataModule6->Control;
        control->Close();
        control->setSQL(QStringLiteral("select current_database() as d"));
        control->Open();
        QString name = control->FieldByName(QStringLiteral("d")).asString();
        control->Close();
        return name;
    }

    std::unique_ptr<ServerFolder> server_;
    std::unique_ptr<WorkstationWithoutDataSource> workstation_;
};

TEST_F(ServerOnTheCommandLine, ReachesTheSignInAndSignsInThere)
{
    EXPECT_TRUE(Form23->isVisible());
    EXPECT_TRUE(DataModule6->ADO_DB->Connected());
    EXPECT_EQ(currentUser(), QStringLiteral("sys"));
    EXPECT_EQ(sessionDatabase(), testdb::processDatabase());
    Form23->hide();
    Form23->show();
    EXPECT_EQ(Form23->Label3->text(),
              QStringLiteral("Сервер: %1, БД: %2").arg(server_->path(), testdb::processDatabase()));

    QString user, database;
    signIn(QStringLiteral("master"), QStringLiteral("master1"), [&](TForm1& menu) {
        EXPECT_EQ(menu.Caption(),
                  QStringLiteral("KIRNO.ERP (сервер: %1, БД: %2)")
                      .arg(server_->path(), testdb::processDatabase()));
        user = currentUser();
        database = sessionDatabase();
    });
    EXPECT_EQ(user, QStringLiteral("master"));
    EXPECT_EQ(database, testdb::processDatabase());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ServerOnTheCommandLine, LoginsAndPasswordsWithSeparatorsSignIn)
{
    expectSeparatorsInLoginAndPasswordSignIn();
}

}  // namespace
