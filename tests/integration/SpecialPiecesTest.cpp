// Keys, time items and turbines in play: what they do once a falling plank reaches them or the
// player switches them on.

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/GameManager.h"
#include "gameplay/Turbine.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace scenes;

namespace {

// A plank standing upright at x, hanging from one bolt near its top end; taking the bolt away
// drops it straight down.
std::vector<LevelCell> HangingPlank(const std::string& id, float x) {
    // Turned by 90 degrees, the plank has its bolt 0.65 above its centre and at the same x. It
    // hangs straight from the start, so it does not swing aside when released.
    return {BarCell(id, {x, 3}, 2, 1, 90), BoltCell(id + "-bolt", {x, 3.65f})};
}

} // namespace

// Each key lies under its own plank, at the same x, so the order in which the planks are dropped
// decides which key is collected first.
TEST(SpecialPiecesTest, AKeyOpensTheFirstLockedBoltAndTheNextKeyALockedHole) {
    std::vector<LevelCell> cells = HangingPlank("left", -2);
    const auto right = HangingPlank("right", 2);
    cells.insert(cells.end(), right.begin(), right.end());
    cells.insert(cells.end(), {KeyCell("k1", {-2, 0.5f}), KeyCell("k2", {2, 0.5f}),
                               BoltCell("locked", {0, -3}, true), HoleCell("gate", {0, -5}),
                               HoleCell("f1", {-3.5f, -5.5f}), HoleCell("f2", {3.5f, -5.5f})});
    GameFixture fixture(GameFixtureOptions::OneStage(LevelDocument(cells)));
    ASSERT_TRUE(fixture.RunUntilPlaying());
    auto* bolt = fixture.PieceAs<Bolt>("locked");
    auto* gate = fixture.PieceAs<BoardHole>("gate");
    ASSERT_NE(bolt, nullptr);
    ASSERT_NE(gate, nullptr);
    // Documents have no locked holes: the hole is locked as a template level would have it.
    gate->Lock();
    // The lock has to be there at the start, or the check after the first key would prove nothing.
    ASSERT_TRUE(bolt->Locked);

    // The bolt goes to a hole near the bottom corner, away from the plank's path, and the wait
    // gives the plank time to fall to the key and the key time to act.
    fixture.Play({PickBolt("left-bolt"), TapHole("f1"), Wait(2)});
    // The key may already be gone or may still exist marked as collected; both count. The null
    // test comes first because the second half reads through the pointer.
    EXPECT_TRUE(fixture.PieceAs<Key>("k1") == nullptr || fixture.PieceAs<Key>("k1")->isCollected);
    EXPECT_FALSE(bolt->Locked) << "the first key opens the locked bolt";
    EXPECT_TRUE(gate->Locked) << "and only that";

    fixture.Play({PickBolt("right-bolt"), TapHole("f2"), Wait(1)});
    EXPECT_FALSE(gate->Locked) << "with no locked bolt left, the next key opens the hole";

    fixture.Play({PickBolt("locked")});
    EXPECT_TRUE(bolt->isSelected) << "an opened bolt can be picked up";
}

TEST(SpecialPiecesTest, ATimeItemReachedByAPlankAddsTenSeconds) {
    std::vector<LevelCell> cells = HangingPlank("plank", 0);
    // The bar "stay" keeps both its bolts throughout. Without it the falling plank would be the
    // last one, the stage would be won, and the clock could not be followed any further.
    cells.insert(cells.end(), {TimeItemCell("clock", {0, 0.5f}), HoleCell("f1", {3, -5}),
                               BarCell("stay", {0, -2}, 3, 2), BoltCell("s1", {-1.15f, -2}),
                               BoltCell("s2", {1.15f, -2})});
    GameFixture fixture(GameFixtureOptions::OneStage(LevelDocument(cells)));
    ASSERT_TRUE(fixture.RunUntilPlaying());
    fixture.RunFor(1);
    GameManager& game = fixture.game();
    const float before = game.targetTime;
    // Starting from no added time, whatever is found later must come from the item.
    ASSERT_EQ(game.addTimer, 0);

    fixture.Play({PickBolt("plank-bolt"), TapHole("f1")});
    // Taken before the plank reaches the item, so the ten seconds are not yet in it. A reading of
    // 115 here should be 115 - 2 + 10 = 123 two seconds later.
    const float tapped = game.targetTime;
    fixture.RunFor(2);
    EXPECT_NEAR(game.targetTime, tapped - 2 + 10, 0.05) << "started at " << before;
    // Added time runs down from the moment it is granted, and that moment depends on the fall, so
    // a range is checked and not an exact value.
    EXPECT_GT(game.addTimer, 0);
    EXPECT_LE(game.addTimer, 10);
    EXPECT_EQ(game.timerImage->sprite, game.timerSprites[2]);
    EXPECT_EQ(fixture.Piece("clock"), nullptr) << "the item went to the timer and is gone";
}

// The parameter is the set of turbine ids to switch on.
class TurbineLiftTest : public ::testing::TestWithParam<std::set<std::string>> {};

// A plank with two turbines, its bolts taken away after the turbines named are switched on.
TEST_P(TurbineLiftTest, APlankRisesOnlyWhenAllItsTurbinesAreOn) {
    const std::set<std::string> on = GetParam();
    // The turbines sit 0.8 to either side of the plank's centre, and the bolts 1.65.
    GameFixture fixture(GameFixtureOptions::OneStage(LevelDocument({
        BarCell("p1", {0, 0}, 4),
        BoltCell("b1", {-1.65f, 0}),
        BoltCell("b2", {1.65f, 0}),
        TurbineCell("t1", {-0.8f, 0}),
        TurbineCell("t2", {0.8f, 0}),
        HoleCell("f1", {-3.5f, -5.5f}),
        HoleCell("f2", {3.5f, -5.5f}),
    })));
    ASSERT_TRUE(fixture.RunUntilPlaying());
    std::vector<LevelMove> moves;
    for (const std::string& id : on)
        moves.push_back(ToggleTurbine(id));
    // The switching is done while both bolts still hold the plank, so it cannot move before the
    // state is checked.
    fixture.Play(moves);
    // Checks both directions: a named turbine is on, and one left out has stayed off.
    for (const char* id : {"t1", "t2"})
        EXPECT_EQ(fixture.PieceAs<Turbine>(id)->isActive, on.count(id) == 1) << id;

    auto* plank = fixture.PieceAs<Bar>("p1");
    // Measured while the plank is still pinned, which makes the later difference the whole
    // movement since its release.
    const float start = plank->transform().position().y;
    fixture.Play({PickBolt("b1"), TapHole("f1"), PickBolt("b2"), TapHole("f2"), Wait(1)});
    const float moved = plank->transform().position().y - start;
    if (on.size() == 2) {
        EXPECT_GT(moved, 1) << "both turbines lift the plank";
        // A lifted plank also ends by losing its screwed flag, but at the top of the board, so its
        // height is read as soon as the flag drops.
        ASSERT_TRUE(fixture.headless().RunUntil([&] { return !plank->screwed; }, 180))
            << "it leaves the board";
        EXPECT_GT(plank->transform().position().y, 10) << "at the top";
        engine::SceneObject* burst = fixture.engine().Find("FX Piece Drop");
        ASSERT_NE(burst, nullptr);
        EXPECT_FLOAT_EQ(burst->transform().position().y, 13) << "shown at the top edge";
    } else {
        // One running turbine is not enough to hold the plank, let alone lift it: it has to end
        // more than 1 unit lower.
        EXPECT_LT(moved, -1) << "the plank falls";
    }
}

// Either turbine alone and then both, so the result cannot hang on which of the two is running.
INSTANTIATE_TEST_SUITE_P(Switches, TurbineLiftTest,
                         ::testing::Values(std::set<std::string>{"t1"}, std::set<std::string>{"t2"},
                                           std::set<std::string>{"t1", "t2"}));
