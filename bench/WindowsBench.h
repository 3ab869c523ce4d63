#pragma once

struct BenchDatabase;

// kirno-bench --windows: the program's windows created offscreen on the given database, and
// the list each grid of each window shows opened with its parameters. Prints
// "open_ms_<window>_<query> MS" lines (best of three); returns the exit code.
int runWindowsBench(const BenchDatabase& target);
