#pragma once

#include <QString>
#include <chrono>
#include <data/Refusal.h>
#include <utility>
#include <vector>

// The wall time of one action over many targets. The first runs warm the server's caches and
// the driver's statements and are not counted; an action of a few milliseconds varies from run
// to run with what else the machine does (on the busy 2-core machine the runs of one action
// spread from 3 to 25 ms, and medians of 50 runs of the same plant differed by up to 1.7
// times), so its figure is the median of many runs after them.
class ActionTimer {
public:
    static constexpr int kWarmUps = 5;
    static constexpr int kTimedRuns = 100;
    // Each run takes a target of its own: the warm-ups too.
    static constexpr int kTargets = kWarmUps + kTimedRuns;

    // `name` is the figure's, printed after "action_ms_".
    explicit ActionTimer(QString name) : name_(std::move(name)) {}

    // Runs the action once and keeps its time unless it warms up. False when it was refused
    // (its target turned out unfit): that run is not counted, and nothing builds on it.
    template <typename Action>
    bool run(Action&& action)
    {
        const auto start = std::chrono::steady_clock::now();
        try {
            std::forward<Action>(action)();
        } catch (const Refusal& refusal) {
            noteRefusal(refusal.message());
            return false;
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (runs_++ >= kWarmUps)
            times_.push_back(ms);
        return true;
    }

    const QString& name() const { return name_; }
    // Prints "action_ms_<name> MEDIAN" and, to stderr, how many runs it had; false when no run
    // was timed.
    bool report() const;

private:
    void noteRefusal(const QString& message);

    QString name_;
    int runs_ = 0;
    int refusals_ = 0;
    std::vector<double> times_;
};
