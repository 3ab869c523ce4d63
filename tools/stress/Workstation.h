#pragma once

#include "Ledger.h"

#include <chrono>
#include <data/Refusal.h>
#include <db/Connection.h>
#include <db/Error.h>
#include <optional>
#include <type_traits>

// One workstation of the storm: its own connection, signed in with a plant login, recording
// every action it commits in public.action_done, as the application's connection does.
//
// act() makes one call of an action function as the user's one intention, and keeps in the
// ledger what the workstation was told of it. A lost session (a killed backend, a server
// restart) fails the call with a lost-connection error: the user waits for the connection to
// come back and does the same again with the same values, as a new attempt of the intention.
// A commit whose outcome nobody could tell is not repeated: the user would look first.
class Workstation {
public:
    Workstation(const QString& connectionString, Ledger& ledger);

    db::Connection& connection() { return connection_; }

    template <typename Call>
    auto act(Act act, Call call, std::optional<StockMove> move = std::nullopt) -> decltype(call());

private:
    using Clock = std::chrono::steady_clock;

    // True when the call made a change (the actions' own "done" results).
    static bool wrote(bool result) { return result; }
    static bool wrote(int result) { return result > 0; }
    template <typename Result>
    static bool wrote(const Result&)
    {
        return true;
    }

    // Puts the attempt's tag on the session; false when the session is lost.
    bool tag(const Attempt& attempt);
    void settle(Attempt& attempt, const QUuid& savedBefore, bool wrote);
    // Records a failed attempt; true when the user does the same again.
    bool retryAfter(const db::Error& error, Attempt& attempt, Clock::time_point giveUp);
    // The user's pause before trying again, while the server comes back.
    void pause();

    db::Connection connection_;
    Ledger& ledger_;
};

template <typename Call>
auto Workstation::act(Act act, Call call, std::optional<StockMove> move) -> decltype(call())
{
    using Result = decltype(call());
    const qint64 intention = ledger_.newIntention();
    // A restart takes seconds; a user who cannot get through for this long goes elsewhere.
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(60);
    for (int number = 1;; ++number) {
        Attempt attempt;
        attempt.intention = intention;
        attempt.number = number;
        attempt.act = act;
        attempt.move = move;
        if (!tag(attempt)) {
            if (Clock::now() > giveUp)
                throw db::Error(QStringLiteral("the server did not come back"), "08001", true);
            pause();
            continue;
        }
        const QUuid savedBefore = connection_.lastSavedAction();
        try {
            if constexpr (std::is_void_v<Result>) {
                call();
                settle(attempt, savedBefore, true);
                return;
            } else {
                Result result = call();
                if constexpr (std::is_same_v<Result, qint64>)
                    attempt.createdRow = result;
                settle(attempt, savedBefore, wrote(result));
                return result;
            }
        } catch (const Refusal&) {
            attempt.outcome = Outcome::Refused;
            ledger_.add(attempt);
            throw;
        } catch (const db::Error& error) {
            if (!retryAfter(error, attempt, giveUp))
                throw;
        } catch (...) {
            attempt.outcome = Outcome::Failed;
            ledger_.add(attempt);
            throw;
        }
    }
}
