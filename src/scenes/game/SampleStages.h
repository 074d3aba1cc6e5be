#pragma once
// Small stages shared by the integration tests and the benchmarks, each with the moves that win
// it.

#include "level/LevelMoves.h"

#include <string>
#include <vector>

namespace scenes {

// One plank across the upper board held by bolts "b1" and "b2" at its ends, and two free holes
// "h1" and "h2" low on the board, clear of the plank's fall.
std::string OnePlankStage();
// b2 to h1 (the plank swings on b1), a second, b1 to h2 (it falls).
std::vector<LevelMove> OnePlankWin();

} // namespace scenes
