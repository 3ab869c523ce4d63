#pragma once

#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A TCP relay on loopback between the client and the test server that can break a session at
// the one moment a network never chooses on demand: the commit. Sessions opened after the
// cut pass through untouched, unless the relay stops taking them.
class CuttingProxy {
public:
    enum class Cut {
        None,
        BeforeCommit,  // the COMMIT never reaches the server
        AfterCommit,   // the server commits, its answer never reaches the client
    };

    CuttingProxy(const QString& serverHost, int serverPort);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    int port() const { return port_; }
    // Arms one cut: the next commit of any session relayed.
    void cutAt(Cut cut) { cut_ = cut; }
    bool cutDone() const { return cutDone_; }
    // New sessions are refused from now on, as while the server is down.
    void refuseNewSessions() { refusing_ = true; }

private:
    void acceptLoop();
    void relay(int client);

    QString serverHost_;
    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<Cut> cut_{Cut::None};
    std::atomic<bool> cutDone_{false};
    std::atomic<bool> refusing_{false};
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> relays_;
};
