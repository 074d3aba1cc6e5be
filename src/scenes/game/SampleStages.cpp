/*
 * Builds a one-plank level as document text and pairs it with its winning moves, which refer to
 * bolts and holes by the ids given here.
 */
#include "scenes/game/SampleStages.h"

#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

namespace scenes {

std::string OnePlankStage() {
    return LevelDocument({BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}),
                          BoltCell("b2", {1.65f, 2}), HoleCell("h1", {-3, -4}),
                          HoleCell("h2", {3, -4})});
}

std::vector<LevelMove> OnePlankWin() {
    return {PickBolt("b2"), TapHole("h1"), Wait(1), PickBolt("b1"), TapHole("h2")};
}

} // namespace scenes
