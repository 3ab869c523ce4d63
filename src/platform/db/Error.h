#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// Every database failure, with the driver's own text and SQLSTATE.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, const QString& sqlState = {},
                   bool connectionLost = false);

    QString message() const { return message_; }
    QString sqlState() const { return sqlState_; }
    // The server session ended under the statement (a restart, an administrator, the
    // network): the server has undone the unfinished action, and the connection has been
    // opened again or will be on its next use.
    bool connectionLost() const { return connectionLost_; }
    // The session died at a commit and no new one could tell whether the commit reached the
    // server ("transaction resolution unknown").
    bool outcomeUnknown() const { return connectionLost_ && sqlState_ == QLatin1String("08007"); }
    // Another session held a lock longer than the session's lock_timeout.
    bool lockNotGranted() const { return sqlState_ == QLatin1String("55P03"); }

private:
    QString message_;
    QString sqlState_;
    bool connectionLost_;
};

}  // namespace db
