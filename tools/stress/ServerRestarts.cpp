/*
 * Drives the database server through pg_ctl for the stress run. runPgCtl builds the command line,
 * wraps it in runuser as the data directory's owner when running as root, and throws on a failed
 * or overlong run. waitUnlessStopped sleeps in short slices so a raised stop flag ends a wait
 * early. ServerRestarts::run repeats an immediate stop and a waited start until stop, counting
 * restarts. Failover::run waits once, kills the primary, stores the moment as a raw steady_clock
 * count, and promotes the standby.
 */
#include "ServerRestarts.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <unistd.h>

ServerRestarts::ServerRestarts(QString pgCtl, QString dataDirectory)
    : pgCtl_(std::move(pgCtl)), dataDirectory_(std::move(dataDirectory))
{}

void runPgCtl(const QString& pgCtl, const QString& dataDirectory, const QStringList& arguments)
{
    QString program = pgCtl;
    // -D and the directory always come first, so callers pass only the subcommand and its options.
    QStringList all = QStringList{QStringLiteral("-D"), dataDirectory} + arguments;
    // The server refuses to run as root: root runs it as the cluster's owner.
    if (geteuid() == 0) {
        // runuser takes everything after -- as the command, so pg_ctl and its whole argument list
        // follow unchanged.
        all = QStringList{QStringLiteral("-u"), QFileInfo(dataDirectory).owner(),
                          QStringLiteral("--"), pgCtl}
            + all;
        program = QStringLiteral("runuser");
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, all);
    // Two minutes leaves room for crash recovery on start; a timeout, a crash or a nonzero exit
    // all throw with the full command line.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        throw std::runtime_error(
            qPrintable(QStringLiteral("%1 %2 failed").arg(program, all.join(' '))));
}

bool waitUnlessStopped(std::chrono::milliseconds wait, const std::atomic<bool>& stop)
{
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!stop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::min(wait, std::chrono::milliseconds(50)));
    return !stop;
}

namespace {

// As a power cut: no checkpoint, every session cut.
void stopImmediately(const QString& pgCtl, const QString& dataDirectory)
{
    runPgCtl(pgCtl, dataDirectory,
             {QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate"),
              QStringLiteral("-w")});
}

}  // namespace

void ServerRestarts::run(int seconds, const std::atomic<bool>& stop)
{
    while (waitUnlessStopped(std::chrono::seconds(seconds), stop)) {
        stopImmediately(pgCtl_, dataDirectory_);
        // Counted before the start, so a start that throws still leaves the stop counted.
        ++restarts_;
        runPgCtl(pgCtl_, dataDirectory_,
                 {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-l"),
                  dataDirectory_ + QStringLiteral("/server.log")});
    }
}

Failover::Failover(QString pgCtl, QString primary, QString standby)
    : pgCtl_(std::move(pgCtl)), primary_(std::move(primary)), standby_(std::move(standby))
{}

void Failover::run(int seconds, const std::atomic<bool>& stop)
{
    if (!waitUnlessStopped(std::chrono::seconds(seconds), stop))
        return;
    stopImmediately(pgCtl_, primary_);
    // Kept as a tick count in an atomic so primaryDiedAt can read it from another thread; zero
    // reads as not died.
    diedAt_ = std::chrono::steady_clock::now().time_since_epoch().count();
    runPgCtl(pgCtl_, standby_, {QStringLiteral("promote"), QStringLiteral("-w")});
}

std::optional<std::chrono::steady_clock::time_point> Failover::primaryDiedAt() const
{
    using Clock = std::chrono::steady_clock;
    if (diedAt_ == 0)
        return std::nullopt;
    return Clock::time_point(Clock::duration(diedAt_.load()));
}
