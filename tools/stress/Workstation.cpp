/*
 * Holds the non-template steps of Workstation::act: the constructor opens a connection that
 * records each saved action in public.action_done, tag puts the attempt's tag on the session,
 * settle and retryAfter sort an attempt's outcome into the ledger, and pause spaces the retries.
 */
#include "Workstation.h"

#include <db/FirstRow.h>

#include <random>
#include <thread>

Workstation::Workstation(const QString& connectionString, Ledger& ledger) : ledger_(ledger)
{
    connection_.setConnectionString(connectionString);
    connection_.recordActionsIn(QStringLiteral("public.action_done"));
    connection_.Open();
}

bool Workstation::tag(const Attempt& attempt)
{
    try {
        // With false, set_config lasts for the session rather than the transaction, so the tag
        // covers every statement the call makes.
        db::FirstRow(connection_, "select set_config('kirno_stress.tag', ?, false) as tag",
                     {attempt.tag()});
        return true;
    } catch (const db::Error& error) {
        if (error.connectionLost())
            return false;
        throw;
    }
}

void Workstation::settle(Attempt& attempt, const QUuid& savedBefore, bool wrote)
{
    const QUuid saved = connection_.lastSavedAction();
    // A changed last saved id means the call committed a recorded action during this attempt.
    if (saved != savedBefore) {
        attempt.outcome = Outcome::Saved;
        attempt.action = saved;
    } else {
        // A write of a single statement commits by itself and records no id.
        attempt.outcome = wrote ? Outcome::Wrote : Outcome::Nothing;
    }
    ledger_.add(attempt);
    if (wrote)
        ledger_.countDone(attempt.act);
}

bool Workstation::retryAfter(const db::Error& error, Attempt& attempt, Clock::time_point giveUp)
{
    if (error.outcomeUnknown()) {
        attempt.outcome = Outcome::Unknown;
        ledger_.add(attempt);
        return false;
    }
    if (!error.connectionLost()) {
        attempt.outcome = Outcome::Failed;
        ledger_.add(attempt);
        return false;
    }
    attempt.outcome = Outcome::NotSaved;
    ledger_.add(attempt);
    // Past giveUp the lost attempt stays recorded as NotSaved and act rethrows the error.
    if (Clock::now() > giveUp)
        return false;
    pause();
    return true;
}

void Workstation::pause()
{
    // One generator per thread, so concurrent workstations never share its state.
    thread_local std::mt19937 random(std::random_device{}());
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(100, 400)(random)));
}
