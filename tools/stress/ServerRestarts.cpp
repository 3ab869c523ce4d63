#include "ServerRestarts.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <unistd.h>

ServerRestarts::ServerRestarts(QString pgCtl, QString dataDirectory)
    : pgCtl_(std::move(pgCtl)), dataDirectory_(std::move(dataDirectory))
{}

void ServerRestarts::pgCtl(const QStringList& arguments) const
{
    QString program = pgCtl_;
    QStringList all = QStringList{QStringLiteral("-D"), dataDirectory_} + arguments;
    // The server refuses to run as root: root runs it as the cluster's owner.
    if (geteuid() == 0) {
        all = QStringList{QStringLiteral("-u"), QFileInfo(dataDirectory_).owner(),
                          QStringLiteral("--"), pgCtl_}
            + all;
        program = QStringLiteral("runuser");
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, all);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        throw std::runtime_error(
            qPrintable(QStringLiteral("%1 %2 failed").arg(program, all.join(' '))));
}

void ServerRestarts::run(int seconds, const std::atomic<bool>& stop)
{
    using Clock = std::chrono::steady_clock;
    while (!stop) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (!stop && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (stop)
            break;
        pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate"),
               QStringLiteral("-w")});
        ++restarts_;
        pgCtl({QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-l"),
               dataDirectory_ + QStringLiteral("/server.log")});
    }
}
