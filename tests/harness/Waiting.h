#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

// Runs the event loop until `done` holds, twenty seconds at most; whether it held. What
// comes from the event loop (the rest of a list's rows, a signal) is waited for so, never
// slept for.
inline bool processEventsUntil(const std::function<bool()>& done, int milliseconds = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() >= milliseconds)
            return false;
        QApplication::processEvents();
    }
    return true;
}
