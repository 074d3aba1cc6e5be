// Undo in play: each step puts every piece back where it was before the move, a cleared cage bar
// included, and the bolts hold their bars again.

#include "gameplay/Bar.h"
#include "gameplay/Bolt.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace scenes;

namespace {

// A copy of a piece's placement, so it keeps the old values after play and undo have moved the
// piece.
struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation;
    bool active = true;
};

// Looks the piece up by id on each call. The piece must exist, since the pointer is followed
// without a check. The active flag is the piece's own one, which turns false when a cage is
// cleared.
Pose PoseOf(const GameFixture& fixture, const std::string& id) {
    const engine::SceneObject& o = fixture.Piece(id)->gameObject();
    return {o.transform().position(), o.transform().rotation(), o.activeSelf()};
}

// Tells whether the bolt is among the bar's connected objects, compared by address, so a different
// bolt at the same place does not count.
bool Holds(const Bar& bar, const Bolt* bolt) {
    const auto& bolts = bar.ConnectedObjects();
    return std::any_of(bolts.begin(), bolts.end(),
                       [&](const auto& piece) { return piece.get() == bolt; });
}

} // namespace

TEST(UndoTest, EachStepRestoresEveryPieceAndTheCageBar) {
    const std::string stage = LevelDocument({
        BarCell("plank", {0, 3}, 4),
        BoltCell("b1", {-1.65f, 3}),
        BoltCell("b2", {1.65f, 3}),
        BarCell("cage", {0, -1}, 1.6f, 2, 0, "Cage").With("pet", "cat"),
        BoltCell("c1", {0, -1.2f}),
        HoleCell("f1", {-3, -4.5f}),
        HoleCell("f2", {3, -4.5f}),
    });
    GameFixtureOptions options;
    options.stages = {stage, stage};
    options.values = SceneValues{120, -1};
    GameFixture fixture(options);
    ASSERT_TRUE(fixture.RunUntilPlaying());
    fixture.RunFor(0.5);
    const std::vector<std::string> ids = {"plank", "b1", "b2", "cage", "c1"};
    // Runs parallel to ids: start[0] is the plank and start[1] is b1, which the checks below rely
    // on. Reordering ids breaks them.
    std::vector<Pose> start;
    for (const std::string& id : ids)
        start.push_back(PoseOf(fixture, id));
    auto* cage = fixture.PieceAs<Bar>("cage");
    auto* plank = fixture.PieceAs<Bar>("plank");
    ASSERT_TRUE(cage->IsCage());

    // The cage's only bolt goes: the cage is cleared. Then the plank loses a bolt and swings.
    fixture.Play({PickBolt("c1"), TapHole("f1"), Wait(0.5f)});
    ASSERT_FALSE(cage->gameObject().activeSelf());
    ASSERT_FALSE(cage->screwed);
    // c1 now sits away from its start, in f1. Undoing the second move must leave it there, so this
    // pose and not start[4] is the one to compare with.
    const Pose afterFirst = PoseOf(fixture, "c1");
    fixture.Play({PickBolt("b1"), TapHole("f2"), Wait(1)});
    // Guards the test itself: had the plank not swung, finding it at its start after the undo
    // would prove nothing.
    ASSERT_GT(engine::Vector3::Distance(PoseOf(fixture, "plank").position, start[0].position),
              0.5f);

    GameManager& game = fixture.game();
    game.Undo();
    fixture.RunFor(0.5);
    EXPECT_LT(engine::Vector3::Distance(PoseOf(fixture, "plank").position, start[0].position),
              1e-3f)
        << "the plank is back where the second move found it";
    EXPECT_LT(engine::Vector3::Distance(PoseOf(fixture, "b1").position, start[1].position), 1e-4f);
    EXPECT_LT(engine::Vector3::Distance(PoseOf(fixture, "c1").position, afterFirst.position),
              1e-4f);
    EXPECT_FALSE(cage->gameObject().activeSelf()) << "the first move is not undone yet";
    EXPECT_TRUE(game.GetLevel()->CanUndo());

    game.Undo();
    fixture.RunFor(1);
    for (size_t i = 0; i < ids.size(); ++i) {
        const Pose now = PoseOf(fixture, ids[i]);
        EXPECT_LT(engine::Vector3::Distance(now.position, start[i].position), 1e-3f) << ids[i];
        // A quaternion and its negative give the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between them, so 0.99999 allows about half a
        // degree.
        EXPECT_GT(std::abs(engine::Quaternion::Dot(now.rotation, start[i].rotation)), 0.99999f)
            << ids[i];
        EXPECT_TRUE(now.active) << ids[i];
    }
    EXPECT_TRUE(cage->screwed) << "the cage is back on the board";
    EXPECT_TRUE(Holds(*cage, fixture.PieceAs<Bolt>("c1"))) << "its bolt holds it again";
    EXPECT_TRUE(Holds(*plank, fixture.PieceAs<Bolt>("b1")));
    EXPECT_TRUE(Holds(*plank, fixture.PieceAs<Bolt>("b2")));
    EXPECT_FALSE(game.GetLevel()->CanUndo());
    EXPECT_FALSE(game.isGameFinished);
}
