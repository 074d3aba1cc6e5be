// What a tap on the board does: the blocking rule of a covered hole, which of several pieces under
// the finger is used, and the taps that must change nothing.

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/Turbine.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"
#include "scenes/game/SampleStages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace scenes;
using engine::Vector2;

namespace {

// Counts exact matches, so "place_bolt" is not found inside a longer id.
size_t Count(const std::vector<std::string>& sounds, const std::string& id) {
    return static_cast<size_t>(std::count(sounds.begin(), sounds.end(), id));
}

float Distance(Vector2 a, Vector2 b) {
    return Vector2::Distance(a, b);
}

// The piece that the first bolt-layer collider under a tap belongs to, as the physics query
// returns them now.
engine::Component* FirstOnBoltLayer(Vector2 point) {
    // The order of the results is kept, because the tests below depend on which piece comes first
    // and not on which is nearest.
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(point, 0.1f)) {
        // Colliders on other layers can lie under the same point; they are passed over without
        // ending the search.
        if (c->gameObject().layer() != 6) continue;
        // The collider may sit on a child object, so its owner is looked for among the parents.
        if (Bolt* bolt = c->GetComponentInParent<Bolt>()) return bolt;
        if (Turbine* turbine = c->GetComponentInParent<Turbine>()) return turbine;
    }
    return nullptr;
}

} // namespace

// One distance between the plank's own hole and the board hole, with the outcome expected from it.
struct BlockCase {
    float offset; // from the plank's own hole to the board hole
    bool blocked;
};

// Makes a failed case readable in GoogleTest's output.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << "offset " << c.offset << (c.blocked ? ", blocked" : ", open");
}

class BlockedHoleTest : public ::testing::TestWithParam<BlockCase> {};

// A plank pinned at both ends has a hole of its own at (0.5, 0), left by bolt b3; the board hole
// h1 lies `offset` beside it under the plank.
TEST_P(BlockedHoleTest, ACoveredHoleTakesTheBoltOnlyWhereThePlankHasAHoleOfItsOwn) {
    const BlockCase c = GetParam();
    GameFixture fixture(GameFixtureOptions::OneStage(LevelDocument({
        BarCell("p1", {0, 0}, 4),
        BoltCell("b1", {-1.65f, 0}),
        BoltCell("b2", {1.65f, 0}),
        BoltCell("b3", {0.5f, 0}),
        HoleCell("h1", {0.5f + c.offset, 0}),
        HoleCell("away", {3, -4}),
    })));
    // Parking b3 elsewhere leaves the plank with an empty hole at (0.5, 0). Picking it up again
    // means the next tap on a hole tries to place it.
    fixture.Play({PickBolt("b3"), TapHole("away"), PickBolt("b3")});
    Bolt* bolt = fixture.PieceAs<Bolt>("b3");
    ASSERT_NE(bolt, nullptr);
    ASSERT_TRUE(bolt->isSelected);
    // The place in "away", where a blocked bolt has to end up again.
    const Vector2 parked = fixture.WorldPoint("b3");

    // The finger lands on the far edge of h1's touch circle, clear of the hole the builder left
    // under b3's first place.
    auto* hole = fixture.PieceAs<BoardHole>("h1");
    ASSERT_NE(hole, nullptr);
    // The collider's radius is in local units and has to be scaled before it is added to a world
    // position.
    const float reach = hole->touchCollider->radius() * hole->transform().lossyScale().x;
    const Vector2 h1 = fixture.WorldPoint("h1");
    // Remembers how many sounds came before, so that those of the two earlier picks and the
    // parking can be cut off below.
    const auto before = fixture.SoundsPlayed().size();
    fixture.TapWorld(h1 + Vector2{reach + 0.07f, 0});
    fixture.Frames(GameFixture::kFramesAfterTap);

    std::vector<std::string> sounds = fixture.SoundsPlayed();
    sounds.erase(sounds.begin(), sounds.begin() + static_cast<std::ptrdiff_t>(before));
    // The logged answer is checked beside the outcome, so a failure shows whether the rule or the
    // placing went wrong.
    EXPECT_TRUE(fixture.log().Contains(std::string("hole.checkIfCollidingWithBars() --> ") +
                                       (c.blocked ? "True" : "False")));
    EXPECT_FALSE(bolt->isSelected) << "the bolt is put down either way";
    EXPECT_EQ(fixture.game().SelectedBolt.get(), nullptr);
    auto* plank = fixture.PieceAs<Bar>("p1");
    const auto& holding = plank->ConnectedObjects();
    // Compares addresses, to learn whether the plank counts this very bolt among the pieces that
    // hold it.
    const bool holdsPlank = std::any_of(holding.begin(), holding.end(),
                                        [&](const auto& piece) { return piece.get() == bolt; });
    // Blocked: the bolt goes back to its parked place, with the sound for a stuck bolt and no new
    // hold on the plank.
    if (c.blocked) {
        EXPECT_EQ(Count(sounds, "stuck"), 1u);
        EXPECT_EQ(Count(sounds, "place_bolt"), 0u);
        EXPECT_LT(Distance(fixture.WorldPoint("b3"), parked), 1e-4f);
        EXPECT_FALSE(holdsPlank);
    } else {
        // Open: the bolt sits exactly at the board hole, not at the plank's own hole 0.04 beside
        // it, and holds the plank again.
        EXPECT_EQ(Count(sounds, "place_bolt"), 1u);
        EXPECT_EQ(Count(sounds, "stuck"), 0u);
        EXPECT_LT(Distance(fixture.WorldPoint("b3"), h1), 1e-4f);
        EXPECT_TRUE(holdsPlank);
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, BlockedHoleTest,
                         ::testing::Values(BlockCase{0.04f, false}, BlockCase{0.06f, true}),
                         [](const ::testing::TestParamInfo<BlockCase>& p) {
                             // Test names may not hold a decimal point, so 0.04 becomes
                             // "Offset4Hundredths". Rounding is needed because 0.04f * 100 need
                             // not come out as exactly 4.
                             return "Offset" + std::to_string(std::lround(p.param.offset * 100)) +
                                    "Hundredths";
                         });

TEST(TapRulesTest, OfTwoBoltsUnderTheFingerTheFirstThePhysicsQueryReturnsIsPicked) {
    GameFixture fixture(GameFixtureOptions::OneStage(LevelDocument({
        BarCell("p1", {0, 3}, 4),
        BoltCell("b1", {-1.65f, 3}),
        BoltCell("b2", {1.65f, 3}),
        BoltCell("left", {-0.1f, -2}),
        BoltCell("right", {0.1f, -2}),
    })));
    ASSERT_TRUE(fixture.RunUntilPlaying());
    auto* left = fixture.PieceAs<Bolt>("left");
    auto* right = fixture.PieceAs<Bolt>("right");
    // The bolts are 0.2 apart, so the midpoint is equally far from both and distance cannot favour
    // either one.
    const Vector2 between = (fixture.WorldPoint("left") + fixture.WorldPoint("right")) * 0.5f;
    // The query is asked on the frame of the tap, after that frame's physics steps, as the tap
    // itself asked it.
    ASSERT_TRUE(fixture.headless().PressAtWorld(between));
    engine::Component* first = FirstOnBoltLayer(between);
    // Makes sure the query found one of the two; otherwise the comparisons below could agree on
    // null.
    ASSERT_TRUE(first == left || first == right);
    EXPECT_EQ(fixture.game().SelectedBolt.get(), first);
    EXPECT_EQ(left->isSelected, first == left);
    EXPECT_EQ(right->isSelected, first == right);
    // A single sound shows that the tap stopped at the first bolt and did not go on to the second.
    EXPECT_EQ(Count(fixture.SoundsPlayed(), "select_bolt"), 1u);
}

TEST(TapRulesTest, ATurbineUnderTheFingerIsToggledUnlessABoltCameFirst) {
    GameFixture fixture(GameFixtureOptions::OneStage(LevelDocument({
        BarCell("p1", {0, 2}, 4),
        BoltCell("b1", {-1.65f, 2}),
        BoltCell("b2", {1.65f, 2}),
        BoltCell("b3", {0.5f, 2}),
        TurbineCell("t1", {-0.3f, 2}),
        BoltCell("free", {-3, -4}),
    })));
    // A bolt is picked beforehand so that the test can see whether tapping a turbine disturbs the
    // selection.
    fixture.Play({PickBolt("free")});
    auto* free = fixture.PieceAs<Bolt>("free");
    auto* b3 = fixture.PieceAs<Bolt>("b3");
    auto* turbine = fixture.PieceAs<Turbine>("t1");
    ASSERT_NE(turbine, nullptr);
    ASSERT_TRUE(free->isSelected);

    // Only the turbine: it turns on and the picked bolt stays picked.
    fixture.TapWorld(fixture.WorldPoint("t1") - Vector2{0.3f, 0});
    EXPECT_TRUE(turbine->isActive);
    EXPECT_TRUE(free->isSelected);
    EXPECT_EQ(fixture.game().SelectedBolt.get(), free);

    // Both under the finger: the query's order decides.
    const Vector2 both = (fixture.WorldPoint("t1") + fixture.WorldPoint("b3")) * 0.5f;
    // Pressed directly, so the query on the next line sees the physics of the same frame.
    ASSERT_TRUE(fixture.headless().PressAtWorld(both));
    engine::Component* first = FirstOnBoltLayer(both);
    ASSERT_TRUE(first == turbine || first == b3);
    // The turbine was on from the tap before, so being toggled a second time turns it off, and the
    // selection stays with the first bolt.
    if (first == turbine) {
        EXPECT_FALSE(turbine->isActive);
        EXPECT_FALSE(b3->isSelected);
        EXPECT_EQ(fixture.game().SelectedBolt.get(), free);
    } else {
        // The bolt came first: the turbine keeps its state, and b3 takes the selection over from
        // the bolt picked earlier.
        EXPECT_TRUE(turbine->isActive);
        EXPECT_TRUE(b3->isSelected);
        EXPECT_FALSE(free->isSelected);
    }
}

TEST(TapRulesTest, AFreeHoleTappedWithNoBoltPickedChangesNothing) {
    GameFixture fixture(GameFixtureOptions::OneStage(OnePlankStage()));
    ASSERT_TRUE(fixture.RunUntilPlaying());
    // Lets the pieces come to rest, because the positions are compared exactly further down.
    fixture.Frames(30);
    const Vector2 b1 = fixture.WorldPoint("b1"), b2 = fixture.WorldPoint("b2");
    const auto sounds = fixture.SoundsPlayed().size();

    fixture.TapPiece("h1");
    fixture.Frames(GameFixture::kFramesAfterTap);
    // The hole is free and the covering rule is still asked, so the tap did reach the hole and
    // what follows is not the result of a miss.
    EXPECT_TRUE(fixture.log().Contains("hole.checkIfCollidingWithBars() --> False"));
    EXPECT_EQ(fixture.SoundsPlayed().size(), sounds);
    EXPECT_FALSE(fixture.game().GetLevel()->CanUndo()) << "no snapshot was taken";
    // Exact equality, with no tolerance: a tap that does nothing must not even nudge a bolt.
    EXPECT_EQ(fixture.WorldPoint("b1"), b1);
    EXPECT_EQ(fixture.WorldPoint("b2"), b2);
    EXPECT_EQ(fixture.game().SelectedBolt.get(), nullptr);
}

TEST(TapRulesTest, ALockedBoltTappedInUnscrewModeKeepsTheModeArmed) {
    GameFixture fixture(GameFixtureOptions::OneStage(LevelDocument({
        BarCell("p1", {0, 2}, 4),
        BoltCell("b1", {-1.65f, 2}),
        BoltCell("b2", {1.65f, 2}),
        BoltCell("locked", {-2, -3}, true),
        BoltCell("loose", {2, -3}),
    })));
    ASSERT_TRUE(fixture.RunUntilPlaying());
    GameManager& game = fixture.game();
    // What the unscrew booster leaves behind when it is bought.
    game.unsrcew = true;

    // The locked bolt must refuse the tap without using up the booster: it stays in place,
    // unselected and silent.
    fixture.TapPiece("locked");
    fixture.Frames(GameFixture::kFramesAfterTap);
    ASSERT_NE(fixture.Piece("locked"), nullptr);
    EXPECT_TRUE(game.unsrcew);
    EXPECT_FALSE(fixture.PieceAs<Bolt>("locked")->isSelected);
    EXPECT_EQ(Count(fixture.SoundsPlayed(), "unscrew"), 0u);

    // The flag is not set again before this tap, so the removal shows that the mode really
    // survived the first one.
    fixture.TapPiece("loose");
    fixture.Frames(GameFixture::kFramesAfterTap);
    EXPECT_EQ(fixture.Piece("loose"), nullptr) << "an unlocked bolt is taken out";
    // Taking a bolt out uses the mode up, so a further tap would select again and not remove.
    EXPECT_FALSE(game.unsrcew);
    EXPECT_EQ(Count(fixture.SoundsPlayed(), "unscrew"), 1u);
    // No snapshot is taken for the removal, so undo has nothing to bring back.
    EXPECT_FALSE(game.GetLevel()->CanUndo()) << "the removal is not recorded";
}
