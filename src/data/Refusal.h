#pragma once

#include <QString>
#include <stdexcept>

// An action that the rows, as the database holds them once locked, forbid. It carries the
// window's message; nothing of the action is written. what() is the same text, so a handler
// that does not catch it shows it in the error box.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {}
    // The message constants of the actions' headers are UTF-8 text.
    explicit Refusal(const char* message) : Refusal(QString::fromUtf8(message)) {}
    QString message() const { return message_; }

private:
    QString message_;
};
