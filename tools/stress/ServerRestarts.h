#pragma once

#include <QString>
#include <atomic>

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
    void pgCtl(const QStringList& arguments) const;

    QString pgCtl_;
    QString dataDirectory_;
    std::atomic<long long> restarts_{0};
};
