#pragma once

#include <QObject>
#include <exception>
#include <functional>

namespace ui {

// Shows a failure in the application's error box.
void showException(const std::exception& e);

// Runs an action; any exception it throws goes to the error box and ends the action.
void guarded(const std::function<void()>& action);

// Connects a signal to a handler through guarded().
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](auto&&...) {
        guarded([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                (receiver->*handler)();
            else
                handler();
        });
    });
}

} // namespace ui
