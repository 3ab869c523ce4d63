#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <optional>

// Runs the cluster's pg_ctl on `dataDirectory` as the cluster's owner; throws when it fails.
void runPgCtl(const QString& pgCtl, const QString& dataDirectory, const QStringList& arguments);

// Waits `wait` unless `stop` comes first; true when the whole wait ran out.
bool waitUnlessStopped(std::chrono::milliseconds wait, const std::atomic<bool>& stop);

// Restarts the database server under the workstations, as a power cut or an administrator
// would: an immediate shutdown (no checkpoint, every session cut, crash recovery on start)
// and a start. The server is the cluster in `dataDirectory`, run by the user who owns it.
class ServerRestarts {
public:
    ServerRestarts(QString pgCtl, QString dataDirectory);

    // Every `seconds` until `stop`; the server is running when it returns.
    void run(int seconds, const std::atomic<bool>& stop);
    long long restarts() const { return restarts_; }

private:
    QString pgCtl_;
    QString dataDirectory_;
    std::atomic<long long> restarts_{0};
};

// The primary's machine dies under the workstations and its synchronous standby is promoted,
// as an administrator or a cluster manager would do it; the workstations find the new
// primary by their list of servers.
class Failover {
public:
    Failover(QString pgCtl, QString primary, QString standby);

    // At `seconds` into the run unless `stop` comes first.
    void run(int seconds, const std::atomic<bool>& stop);
    // When the primary died; empty when it did not.
    std::optional<std::chrono::steady_clock::time_point> primaryDiedAt() const;

private:
    QString pgCtl_;
    QString primary_;
    QString standby_;
    std::atomic<std::chrono::steady_clock::rep> diedAt_{0};
};
