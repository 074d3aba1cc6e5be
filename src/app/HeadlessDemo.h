#pragma once
// The headless demo that `scripts/play` runs until the game window exists: planks hinged on pins
// of two layers, one free plank falling out through the boundary, and a report of what happened.

#include <cstdio>

// Runs the demo for `seconds` of simulated time and prints the report to `out`; returns the
// process exit status (0 when the scene behaved as the game needs it to).
int RunHeadlessDemo(double seconds, std::FILE* out);
