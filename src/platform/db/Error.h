#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// Every database failure, with the driver's own text and SQLSTATE.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, const QString& sqlState = {});

    QString message() const { return message_; }
    QString sqlState() const { return sqlState_; }

private:
    QString message_;
    QString sqlState_;
};

} // namespace db
