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

private:
    QString message_;
    QString sqlState_;
    bool connectionLost_;
};

} // namespace db
