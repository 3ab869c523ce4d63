#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <type_traits>

namespace ui {

// Shows a failure in the application's error box.
void showException(const std::exception& e);

// Runs an action; any exception it throws goes to the error box and ends the action.
void guarded(const std::function<void()>& action);

// Connects a signal to a handler through guarded(). A handler that takes the signal's
// arguments (a title click's field) gets them; one that takes none is called without.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](auto&&... args) {
        guarded([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                if constexpr (std::is_invocable_v<Handler, Receiver*, decltype(args)...>)
                    (receiver->*handler)(args...);
                else
                    (receiver->*handler)();
            } else if constexpr (std::is_invocable_v<Handler, decltype(args)...>) {
                handler(args...);
            } else {
                handler();
            }
        });
    });
}

}  // namespace ui
