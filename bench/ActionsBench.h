#pragma once

#include <QString>
#include <vector>

struct BenchDatabase;

// A generated plant to run the actions on, and the label its figures carry ("scale1").
struct BenchPlant {
    QString label;
    QString database;
};

// kirno-action-bench: each action of the plant's domain layer, called with plain values as its
// window calls it, timed on many targets of each plant. The targets are chosen, or made
// through the actions, before the timed runs; the actions change the plants. The plants take
// turns run by run, so that a busy moment of the machine slows them alike. Prints
// "action_ms_<label>_<action> MS" lines (the median; without a label "action_ms_<action>");
// returns the exit code.
int runActionsBench(const BenchDatabase& server, const std::vector<BenchPlant>& plants);
