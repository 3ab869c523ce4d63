#pragma once

#include <QString>
#include <functional>
#include <random>
#include <vector>

class Workstation;

// One thing a user does at a window: finds a row in the list as shown (a line to take, a
// receipt line to accept, ...), checks it as the window checks it, and calls the window's
// action functions with plain values through Workstation::act. Returns false when the list
// has no such row; a refusal throws Refusal as in the window.
struct PlantAction {
    QString name;
    int weight;
    std::function<bool(Workstation&, std::mt19937&)> run;
};

const std::vector<PlantAction>& plantActions();
