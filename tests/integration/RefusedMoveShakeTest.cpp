// A refused tap shakes the bolt or hole that refused it for a moment: only the drawing moves,
// nothing of the play changes, and the piece is drawn exactly where it was once the shake is over.

#include "engine/render/SpriteRenderer.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/LevelObject.h"
#include "gameplay/RefusalShake.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace scenes;
using engine::Vector2;
using engine::Vector3;

namespace {

// A plank pinned at both ends with a board hole under its middle, a locked bolt, a loose bolt
// and a free hole below.
std::string ShakeStage() {
    return LevelDocument({
        BarCell("p1", {0, 2}, 4),
        BoltCell("b1", {-1.65f, 2}),
        BoltCell("b2", {1.65f, 2}),
        HoleCell("covered", {0.5f, 2}),
        BoltCell("locked", {-2, -3}, true),
        BoltCell("loose", {2, -3}),
        HoleCell("open", {0, -4.5f}),
    });
}

const char* const kPieces[] = {"b1", "b2", "covered", "locked", "loose", "open"};

// Where every piece stands, and the undo snapshots of the whole level: what a shake must leave
// as it found it.
struct Snapshot {
    std::vector<Vector3> positions;
    std::vector<float> angles;
    size_t undoSnapshots = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const GameFixture& game) {
    Snapshot out;
    for (const engine::Ref<LevelObject>& object : game.game().GetLevel()->levelObjects) {
        if (!object) continue;
        out.positions.push_back(object->transform().position());
        out.angles.push_back(object->transform().eulerAngles().z);
        out.undoSnapshots += object->histories.size();
    }
    for (const char* id : {"covered", "open"})
        out.positions.push_back(game.Piece(id)->gameObject().transform().position());
    return out;
}

// The widest sideways draw shift among a piece's sprites now, signed.
float Shift(const GameFixture& game, const std::string& id) {
    float widest = 0;
    for (engine::SpriteRenderer* s :
         game.Piece(id)->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        EXPECT_EQ(s->drawShift.y, 0) << id;
        if (std::abs(s->drawShift.x) > std::abs(widest)) widest = s->drawShift.x;
    }
    return widest;
}

bool Shaking(const GameFixture& game, const std::string& id) {
    const RefusalShake* shake = game.Piece(id)->gameObject().GetComponent<RefusalShake>();
    return shake && shake->shaking();
}

} // namespace

struct RefusalCase {
    const char* name;
    const char* pickFirst; // the bolt picked up before the refused tap, or none
    bool lockOpenHole;
    const char* tapped;
    std::set<std::string> shaking;
    bool stuckSound;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedMoveShakeTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedMoveShakeTest, TheRefusingPieceShakesAndNothingElseChanges) {
    const RefusalCase& c = GetParam();
    GameFixture game(GameFixtureOptions::OneStage(ShakeStage()));
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Frames(30);
    if (c.lockOpenHole) game.PieceAs<BoardHole>("open")->Lock();
    if (c.pickFirst) {
        game.Play({PickBolt(c.pickFirst)});
        game.Frames(30);
        ASSERT_TRUE(game.PieceAs<Bolt>(c.pickFirst)->isSelected);
    }
    const Snapshot before = Take(game);
    const size_t sounds = game.SoundsPlayed().size();

    game.TapPiece(c.tapped);
    for (const char* id : kPieces)
        EXPECT_EQ(Shaking(game, id), c.shaking.count(id) == 1) << id;
    std::vector<std::string> heard = game.SoundsPlayed();
    heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(sounds));
    EXPECT_EQ(heard, c.stuckSound ? std::vector<std::string>{"stuck"} : std::vector<std::string>{});
    // A refused hole puts the picked bolt down; a locked bolt leaves it picked.
    Bolt* picked = c.pickFirst ? game.PieceAs<Bolt>(c.pickFirst) : nullptr;
    const bool holeTapped = game.PieceAs<BoardHole>(c.tapped) != nullptr;
    EXPECT_EQ(game.game().SelectedBolt.get(), holeTapped ? nullptr : picked);

    // The drawing swings both ways, a few pixels at most, while every piece stays put.
    std::map<std::string, std::pair<float, float>> swings;
    for (int frame = 0; frame < 12; ++frame) {
        for (const std::string& id : c.shaking) {
            auto& [left, right] = swings[id];
            left = std::min(left, Shift(game, id));
            right = std::max(right, Shift(game, id));
        }
        EXPECT_EQ(Take(game), before) << "frame " << frame;
        game.Frames(1);
    }
    for (const auto& [id, swing] : swings) {
        EXPECT_LT(swing.first, -RefusalShake::kAmplitude / 4) << id;
        EXPECT_GT(swing.second, RefusalShake::kAmplitude / 4) << id;
        EXPECT_LE(std::max(-swing.first, swing.second), RefusalShake::kAmplitude) << id;
    }

    game.RunFor(RefusalShake::kDuration);
    for (const char* id : kPieces) {
        EXPECT_FALSE(Shaking(game, id)) << id;
        EXPECT_EQ(Shift(game, id), 0) << id;
    }
    EXPECT_EQ(Take(game), before);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedMoveShakeTest,
    ::testing::Values(
        RefusalCase{"LockedBolt", nullptr, false, "locked", {"locked"}, false},
        RefusalCase{"LockedBoltWithABoltPicked", "loose", false, "locked", {"locked"}, false},
        RefusalCase{"CoveredHole", nullptr, false, "covered", {"covered"}, true},
        RefusalCase{
            "CoveredHoleWithABoltPicked", "loose", false, "covered", {"covered", "loose"}, true},
        RefusalCase{"LockedHoleWithABoltPicked", "loose", true, "open", {"open", "loose"}, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

TEST(RefusedMoveShakeTest, AMoveThatIsTakenShakesNothing) {
    GameFixture game(GameFixtureOptions::OneStage(ShakeStage()));
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Play({PickBolt("loose"), TapHole("open")});
    EXPECT_LT(Vector2::Distance(game.WorldPoint("loose"), game.WorldPoint("open")), 1e-4f);
    for (const char* id : kPieces) {
        EXPECT_FALSE(Shaking(game, id)) << id;
        EXPECT_EQ(Shift(game, id), 0) << id;
    }
}

TEST(RefusalShakeTest, TheSwingDiesAwayToRestWithinItsTime) {
    EXPECT_EQ(RefusalShake::OffsetAt(0), 0);
    EXPECT_EQ(RefusalShake::OffsetAt(RefusalShake::kDuration), 0);
    EXPECT_EQ(RefusalShake::OffsetAt(-0.1f), 0);
    float early = 0, late = 0;
    for (int i = 1; i < 30; ++i) {
        const float t = RefusalShake::kDuration * static_cast<float>(i) / 30;
        const float swing = std::abs(RefusalShake::OffsetAt(t));
        EXPECT_LE(swing, RefusalShake::kAmplitude) << t;
        (i < 15 ? early : late) = std::max(i < 15 ? early : late, swing);
    }
    EXPECT_GT(early, RefusalShake::kAmplitude / 2);
    EXPECT_LT(late, early / 2) << "eased out";
}
