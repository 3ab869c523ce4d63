#pragma once

#include <QString>
#include <functional>
#include <random>
#include <vector>

namespace db {
class Connection;
}

// One thing a workstation does to the plant, through the same action function its window
// calls. It finds its own candidate (a line to take, a receipt line to accept, ...) and
// returns false when there is none; a refusal throws Refusal as in the window.
struct PlantAction {
    QString name;
    int weight;
    std::function<bool(db::Connection&, std::mt19937&)> run;
};

const std::vector<PlantAction>& plantActions();
