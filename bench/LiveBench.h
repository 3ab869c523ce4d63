#pragma once

struct BenchDatabase;

// kirno-bench --live: how soon an open list shows what another workstation changed, and what
// idle listening workstations cost the server. Prints "NAME VALUE" lines; returns the exit
// code. The database needs the schema and the demo plant.
int runLiveBench(const BenchDatabase& target);
