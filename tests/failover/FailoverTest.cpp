// A plant on a primary and its synchronous standby of its own (scripts/standby-pair): the
// client connects by the two servers' list, the primary dies, the standby is promoted, and
// the client goes on with the same login while every action it was told was saved is there.
#include <app/ConnectionChoice.h>
#include <data/TDataModule6.h>
#include <plant/catalogues/Items.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <db/Error.h>
#include <db/FirstRow.h>
#include <gtest/gtest.h>

namespace {

const char* const kPgCtl = "/usr/lib/postgresql/15/bin/pg_ctl";

class StandbyPair {
public:
    StandbyPair()
    {
        dir_ = QDir::tempPath()
            + QStringLiteral("/kirno-pair-%1").arg(QCoreApplication::applicationPid());
        QProcess pair;
        pair.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pair.start(QStringLiteral(KIRNO_SOURCE_DIR "/scripts/standby-pair"),
                   {dir_, QStringLiteral("kirno_failover"),
                    QString::number(QCoreApplication::applicationPid())});
        if (!pair.waitForFinished(600000) || pair.exitCode() != 0)
            throw std::runtime_error("scripts/standby-pair failed");
        const QStringList ports = QString::fromUtf8(pair.readAllStandardOutput()).split(' ');
        primaryPort_ = ports.value(0).trimmed();
        standbyPort_ = ports.value(1).trimmed();
    }

    // The standby first: the list, not its order, finds the primary.
    QString servers() const
    {
        return QStringLiteral("127.0.0.1:%1,127.0.0.1:%2").arg(standbyPort_, primaryPort_);
    }

    // A data source naming both servers, as README's standby section registers it.
    void registerDataSource(const QString& name) const
    {
        QFile ini(QString::fromLocal8Bit(qgetenv("ODBCINI")));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("\n[%1]\nDriver=PostgreSQL Unicode\nServername=\nPort=\n"
                                 "Database=kirno_failover\nPqopt=host=127.0.0.1,127.0.0.1 "
                                 "port=%2,%3 target_session_attrs=read-write\n")
                      .arg(name, standbyPort_, primaryPort_)
                      .toUtf8());
    }

    // The primary's machine gone at once: no shutdown checkpoint, sessions cut.
    void killPrimary() { pgCtl({"-D", dir_ + "/primary", "-m", "immediate", "stop"}); }
    void promoteStandby() { pgCtl({"-D", dir_ + "/standby", "-w", "promote"}); }

private:
    void pgCtl(const QStringList& arguments)
    {
        QProcess ctl;
        ctl.start(QStringLiteral("runuser"),
                  QStringList{"-u", "postgres", "--", QString::fromLatin1(kPgCtl)} + arguments);
        ASSERT_TRUE(ctl.waitForFinished(120000));
        ASSERT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
    }

    QString dir_;
    QString primaryPort_;
    QString standbyPort_;
};

bool inRecovery(db::Connection& connection)
{
    return db::FirstRow(connection, "select pg_is_in_recovery()::int as standby").flag("standby");
}

items::Item item(int number)
{
    items::Item made;
    made.marka = QStringLiteral("Пластина %1").arg(number);
    made.type = 0;
    made.unit = 4;
    made.massa = 1.5;
    return made;
}

TEST(FailoverTest, AcknowledgedActionsOutliveThePrimaryAndTheNextActionWorksOnThePromotedServer)
{
    StandbyPair pair;
    app::ConnectionChoice choice{pair.servers(), QStringLiteral("kirno_failover"), {}};
    TDataModule6 data(choice.connectionString(QStringLiteral("sklad"), QStringLiteral("sklad1")));
    db::Connection& desk = *data.ADO_DB;
    ASSERT_FALSE(inRecovery(desk)) << "the actions go to the server that accepts writes";

    // Reports read the standby while there is one, its data current.
    db::Connection* reading = data.readingConnection();
    ASSERT_NE(reading, &desk);
    EXPECT_TRUE(inRecovery(*reading));
    EXPECT_EQ(TDataModule6::dataAgeNote(*reading), "");

    // A data source that names both finds them the same way, for actions and reports.
    pair.registerDataSource(QStringLiteral("kirno_pair"));
    TDataModule6 viaDataSource(
        app::ConnectionChoice{{}, {}, QStringLiteral("kirno_pair")}.connectionString(
            QStringLiteral("master"), QStringLiteral("master1")));
    EXPECT_FALSE(inRecovery(*viaDataSource.ADO_DB));
    EXPECT_TRUE(inRecovery(*viaDataSource.readingConnection()));

    QList<qint64> acknowledged;
    for (int n = 1; n <= 5; ++n)
        acknowledged << items::add(desk, item(n));

    pair.killPrimary();
    // The standby has lost its primary: a report read there says how old its data is.
    QElapsedTimer waited;
    waited.start();
    QString note;
    while (note.isEmpty() && waited.elapsed() < 20000) {
        QThread::msleep(250);
        note = TDataModule6::dataAgeNote(*reading);
    }
    EXPECT_TRUE(note.startsWith("Данные резервного сервера на ")) << note.toStdString();

    // The user sees the lost connection once...
    try {
        items::add(desk, item(6));
        ADD_FAILURE() << "an action on a dead server was reported saved";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.connectionLost()) << error.what();
    }
    pair.promoteStandby();
    // ...and the next action works on the promoted server, with the same login.
    const qint64 afterFailover = items::add(desk, item(7));
    EXPECT_FALSE(inRecovery(desk));
    EXPECT_EQ(db::FirstRow(desk, "select current_user::text as login").text("login"), "sklad");
    acknowledged << afterFailover;

    for (qint64 id : acknowledged)
        EXPECT_TRUE(db::FirstRow(desk,
                                 "select 1 as here from cmn_inventory_items.inventory_items "
                                 "where id = ?",
                                 {id})
                        .found())
            << id;
    EXPECT_EQ(db::FirstRow(desk,
                           "select count(*) as n from cmn_inventory_items.inventory_items where "
                           "marka like 'Пластина _'")
                  .id("n"),
              6);
    EXPECT_EQ(db::FirstRow(desk, "select count(*) as n from action_done").id("n"), 6)
        << "each acknowledged action leaves its id once";
}

}  // namespace
