#pragma once

#include <plant/requests/Reservation.h>

#include <functional>
#include <ui/MessageBox.h>

namespace reservation {

// Runs an action that may refuse; a refusal goes to the error box. True when it went through.
inline bool attempt(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const Refusal& refusal) {
        ui::showError(refusal.message());
        return false;
    }
}

}  // namespace reservation
