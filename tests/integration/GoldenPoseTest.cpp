// A scripted stage ends in exactly the poses it ended in when this test was written, so any
// change to the simulation, the builder or the move resolution shows at once.
//
// When the simulation changes on purpose (new physics defaults, a new piece template, a builder
// fix), run this test, check that the stage still plays as intended (for instance with the level
// tool's render of the same document, or by playing it), and replace kGoldenPoses with the value
// the failure message prints. Never refresh it to silence a change nobody meant.

#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace scenes;

namespace {

constexpr uint64_t kGoldenPoses = 0x56a7c7b40d42fa94ull;

std::string ScriptedStage() {
    return LevelDocument({
        BarCell("long", {0, 3.5f}, 6, 1),
        BoltCell("b1", {-2.65f, 3.5f}),
        BoltCell("b2", {2.65f, 3.5f}),
        BarCell("slant", {-1, 1}, 3.5f, 2, 30),
        BoltCell("b3", {-2.36f, 0.2f}),
        BoltCell("b4", {0.36f, 1.8f}),
        BarCell("short", {1.5f, -1.5f}, 2, 3, -15),
        BoltCell("b5", {0.97f, -1.36f}),
        BarCell("square", {-2, -3.5f}, 1.2f, 4, 0, "Square"),
        BoltCell("b6", {-2, -3.5f}),
        HoleCell("h1", {3.5f, -5.5f}),
        HoleCell("h2", {-3.5f, -5.5f}),
        HoleCell("h3", {0, -5.5f}),
    });
}

} // namespace

TEST(GoldenPoseTest, AScriptedStageEndsInTheStoredPoses) {
    GameFixtureOptions options;
    options.stages = {ScriptedStage(), ScriptedStage()};
    options.values = SceneValues{120, -1};
    GameFixture fixture(options);
    fixture.Play({PickBolt("b4"), TapHole("h1"), Wait(0.5f), PickBolt("b2"), TapHole("h3"),
                  Wait(0.7f), PickBolt("b6"), TapHole("h2"), Wait(1.5f)});
    fixture.Frames(60);
    EXPECT_EQ(fixture.PoseHash(), kGoldenPoses)
        << "poses hash to 0x" << std::hex << fixture.PoseHash();
}
