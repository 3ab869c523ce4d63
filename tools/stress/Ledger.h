#pragma once

#include "Acts.h"

#include <QString>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// How one attempt of an action ended, as its workstation learnt it.
enum class Outcome {
    Saved,     // the commit returned and named the action's id
    Wrote,     // a write of its own statement (no action id), done
    Nothing,   // the action found nothing to do and kept nothing
    Refused,   // Refusal: nothing written
    NotSaved,  // the session was lost and the connection said the action is not saved
    Unknown,   // the session was lost at the commit and nobody could tell yet
    Failed,    // any other error: nothing written
};

// Stock moved from one warehouse to another: no document of the plant keeps it, so the run
// keeps it for the stock's accounts.
struct StockMove {
    qint64 item = 0;
    qint64 from = 0;
    qint64 to = 0;
    double amount = 0;
};

// One try of a workstation's intention. A retry after a lost session is a new attempt of the
// same intention. The attempt's tag ("intention.attempt") is on the session while it runs,
// so the action id it commits and the rows it makes carry it (see StressPlant.h).
struct Attempt {
    qint64 intention = 0;
    int number = 1;
    Act act = Act::TakeIntoWork;
    Outcome outcome = Outcome::Nothing;
    QUuid action;           // Saved: the id the connection acknowledged
    qint64 createdRow = 0;  // the id of the row the action returned as made, if any
    std::optional<StockMove> move;
    // When the workstation began it and when it learnt the outcome.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point ended;

    QString tag() const { return QStringLiteral("%1.%2").arg(intention).arg(number); }
};

// What the workstations were told, kept for the checks after the run.
class Ledger {
public:
    qint64 newIntention() { return nextIntention_++; }
    void add(const Attempt& attempt);
    void countDone(Act act) { ++done_[std::size_t(act)]; }

    long long done(Act act) const { return done_[std::size_t(act)]; }
    long long count(Outcome outcome) const;
    // Seconds from `since` to the end of the first action begun after it that was saved or
    // wrote; negative when none was.
    double secondsToFirstDoneAfter(std::chrono::steady_clock::time_point since) const;

    // Writes the attempts into the run's table (stress.attempts) for the checks in SQL.
    void save(db::Connection& connection) const;

private:
    std::atomic<qint64> nextIntention_{1};
    std::array<std::atomic<long long>, kActCount> done_{};
    mutable std::mutex mutex_;
    std::vector<Attempt> attempts_;
};

// The figures of acknowledgement, from the saved ledger and public.action_done.
struct Acknowledgement {
    long long lostAcknowledged = 0;     // acknowledged ids not in action_done
    long long repeated = 0;             // intentions whose action is there more than once
    long long outcomeUnknown = 0;       // attempts whose outcome nobody could tell at the time
    long long unknownSaved = 0;         // ... of which action_done shows the commit
    long long savedUnacknowledged = 0;  // refused, failed or "not saved", yet committed
};
Acknowledgement checkAcknowledgement(db::Connection& connection);
