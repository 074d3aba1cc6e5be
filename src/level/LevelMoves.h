#pragma once
// A scripted play of one stage as data: pick bolt *id*, tap hole *id*, toggle turbine *id* (the
// level document's cell ids), or wait. Turned into taps at the pieces' current world points by
// whoever plays it (tests, benchmarks, tools). Stored beside its level as
// assets/levels/<stage>.moves.json:
//   [{"bolt": "b1"}, {"hole": "h3"}, {"wait": 1.5}, {"turbine": "t1"}]

#include "engine/core/Result.h"

#include <string>
#include <string_view>
#include <vector>

struct LevelMove {
    enum class Kind { PickBolt, TapHole, ToggleTurbine, Wait };
    Kind kind = Kind::Wait;
    std::string id;    // the cell id, except for Wait
    float seconds = 0; // Wait only
    bool operator==(const LevelMove&) const = default;
};

// The moves, or a problem naming the step ("step 3") for anything but the four forms above, or
// "moves" for a text that is not a JSON list.
engine::Result<std::vector<LevelMove>> ParseLevelMoves(std::string_view json);
std::string LevelMovesToJson(const std::vector<LevelMove>& moves);
