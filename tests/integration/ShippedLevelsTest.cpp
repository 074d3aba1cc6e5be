// The shipped levels: each one played from a fresh start with the scripted winning lists that lie
// beside its documents, and each stage of the shipped catalogue built on its own.

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/Turbine.h"
#include "level/DiagramFile.h"
#include "level/LevelConfigAsset.h"
#include "level/LevelMoves.h"
#include "scenes/game/GameFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace scenes;

namespace {

// A level is a pair of stages, normal then hard, so the catalogue holds 2 * 12 = 24 stages with
// indices 0 to 23.
constexpr int kLevels = 12;
// How long a stage may take to be won after the last step of its list (the last planks falling).
constexpr double kSettleSeconds = 20;
// A pair's scripted play leaves a player at least this much of the stage time to spare.
constexpr float kTimeToSpare = 60;

// Integer division gives the level and the remainder gives the stage within it: index 0 is "1_1",
// index 5 is "3_2", index 23 is "12_2". The same name picks the files and is expected in the
// catalogue.
std::string StageName(int index) {
    return fmt::format("{}_{}", index / 2 + 1, index % 2 + 1);
}

// Throws when the file cannot be read, so the failure names the resolved path and not some later
// parse of missing text.
std::string ShippedText(const std::string& relative) {
    const auto text = engine::Assets::ReadText(relative);
    if (!text) throw std::runtime_error(engine::Assets::Path(relative) + " cannot be read");
    return *text;
}

std::string Document(int index) {
    return ShippedText("levels/" + StageName(index) + ".drawio");
}

std::string Moves(int index) {
    return ShippedText("levels/" + StageName(index) + ".moves.json");
}

// Sets just the catalogue and the stage index to start at; every other option keeps its default.
GameFixtureOptions ShippedFrom(int index) {
    GameFixtureOptions options;
    options.shippedCatalogue = true;
    options.startIndex = index;
    return options;
}

// Every entry starts on a new line, so the result can be appended to an assertion message as it
// is. With no errors logged it is empty.
std::string ErrorLines(const GameFixture& game) {
    std::string lines;
    for (const engine::LogEntry& entry : game.log().entries())
        if (entry.level == engine::LogLevel::Error) lines += "\n  " + entry.text;
    return lines;
}

} // namespace

TEST(ShippedCatalogueTest, ListsEveryLevelInPairsInPlayOrder) {
    const auto catalogue = LevelConfigAsset::Load().value();
    ASSERT_EQ(catalogue->LevelCount(), 2 * kLevels);
    for (int index = 0; index < catalogue->LevelCount(); ++index) {
        const LevelAsset* stage = catalogue->GetLevel(index);
        // An assertion and not an expectation, because the lines below read through the pointer.
        ASSERT_NE(stage, nullptr) << index;
        EXPECT_EQ(stage->name, StageName(index));
        EXPECT_TRUE(stage->IsText()) << stage->name;
    }
}

class ShippedLevelTest : public ::testing::TestWithParam<int> {};

// Plays a pair without restarting in between, so the hard stage runs on the clock the normal one
// left behind.
TEST_P(ShippedLevelTest, BothStagesAreWonWithTheirScriptedLists) {
    const int level = GetParam();
    // Levels count from 1 and stage indices from 0: level 3 has its normal stage at index 4 and
    // its hard one at 5.
    const int normalIndex = 2 * (level - 1);
    GameFixture game(ShippedFrom(normalIndex));
    ASSERT_TRUE(game.RunUntilPlaying()) << ErrorLines(game);
    // Kept to show later that the hard stage is run by this same object.
    GameManager* controller = &game.game();
    ASSERT_FALSE(controller->IsHardLevel());
    ASSERT_EQ(controller->DisplayLevel(), level);

    game.Play(Moves(normalIndex));
    ASSERT_TRUE(game.RunUntilWon(kSettleSeconds)) << StageName(normalIndex) << " is not won";
    // Read before any more frames are run, since this is the exact value the hard stage has to
    // start from.
    const float left = game.game().targetTime;
    // Winning the normal stage stores its hard partner's index: for level 3, index 4 becomes 5.
    EXPECT_EQ(game.StoredLevel(), normalIndex + 1);

    // The hard partner replaces it in the same scene and starts with what was left.
    ASSERT_TRUE(game.RunUntilPlaying()) << ErrorLines(game);
    EXPECT_EQ(&game.game(), controller);
    EXPECT_TRUE(game.game().IsHardLevel());
    EXPECT_EQ(game.game().DisplayLevel(), level);
    EXPECT_FLOAT_EQ(game.game().targetTime, left);

    game.Play(Moves(normalIndex + 1));
    ASSERT_TRUE(game.RunUntilWon(kSettleSeconds)) << StageName(normalIndex + 1) << " is not won";
    // The margin is checked at the end of the pair because both stages draw on one clock: whatever
    // the normal list wastes is missing here too.
    EXPECT_GT(game.game().targetTime, kTimeToSpare);
    // For level 3 this is index 6, the normal stage of level 4. For level 12 it is 24, one past
    // the last stage.
    EXPECT_EQ(game.StoredLevel(), normalIndex + 2);
}

// Range leaves out its end, so the + 1 is what brings level 12 in.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return fmt::format("Level{}", level.param);
                         });

// The parameter is a stage index, not a level number, so hard stages are also started directly,
// without their normal partner being played first.
class ShippedStageTest : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStageTest, BuildsEveryCellAloneWithoutAnError) {
    const int index = GetParam();
    GameFixture game(ShippedFrom(index));
    ASSERT_TRUE(game.RunUntilPlaying()) << ErrorLines(game);
    EXPECT_FALSE(game.game().LevelLoadFailed());
    EXPECT_EQ(game.log().Count(engine::LogLevel::Error), 0u) << ErrorLines(game);

    // The document is read a second time here, apart from the game, so that its cells can be
    // compared with the pieces the game built.
    const DiagramFile file = LoadDiagram(Document(index)).value();
    std::map<std::string, std::string> shapes;
    for (const MObject& cell : file.Diagram.GraphModel.Root.Objects) {
        const std::string shape = cell.Shape.value_or("");
        // Tutorial cells are left out of the map, and so out of the piece count compared below.
        if (shape == ShapeID::tutorial) continue;
        const std::string id = cell.Id.value_or("");
        // A depth of 1 or more makes a cell a bar whatever its shape says. emplace keeps the first
        // entry and reports false for a repeated id, which is how duplicates are found.
        const bool unique = shapes.emplace(id, cell.Deep >= 1 ? "bar" : shape).second;
        EXPECT_TRUE(unique) << "cell id \"" << id << "\" is used twice";
        EXPECT_NE(game.Piece(id), nullptr) << "cell \"" << id << "\" made no piece";
    }
    // The loop showed that each cell has a piece; equal counts show that the level holds no
    // further pieces beyond those cells.
    EXPECT_EQ(game.game().levelObjects.size(), shapes.size());

    // The scripted list names pieces of this stage, each of the kind its step taps.
    const std::vector<LevelMove> moves = ParseLevelMoves(Moves(index)).value();
    for (const LevelMove& move : moves) {
        // A wait names no piece, so there is nothing to look up.
        if (move.kind == LevelMove::Kind::Wait) continue;
        const auto found = shapes.find(move.id);
        // Has to stop the test, because the next line reads through the iterator.
        ASSERT_NE(found, shapes.end()) << "the list names \"" << move.id << "\"";
        const std::string& shape = found->second;
        switch (move.kind) {
            case LevelMove::Kind::PickBolt:
                // A locked bolt is accepted too, since a key may have opened it by the time the
                // list reaches this step.
                EXPECT_TRUE(shape == ShapeID::bolt || shape == ShapeID::bolt_lock) << move.id;
                break;
            case LevelMove::Kind::TapHole:
                EXPECT_EQ(shape, ShapeID::hole) << move.id;
                break;
            case LevelMove::Kind::ToggleTurbine:
                EXPECT_EQ(shape, ShapeID::turbine) << move.id;
                break;
            case LevelMove::Kind::Wait:
                break;
        }
    }
}

// The board's frame takes the outer 33 units of the 928 x 1261 page on every side: a point
// piece drawn there sits on the frame, beside the booster buttons under it.
TEST_P(ShippedStageTest, DrawsEveryPointPieceInsideTheBoardsPanel) {
    GameFixture game(ShippedFrom(GetParam()));
    ASSERT_TRUE(game.RunUntilPlaying()) << ErrorLines(game);
    // 100 page units make one world unit, so the 33 units of frame are 0.33 and the 928 x 1261
    // page is 9.28 x 12.61.
    constexpr float kFrame = 0.33f;
    const engine::Vector3 centre = Level::kShownPosition;
    // 4.64 - 0.33 = 4.31 to either side of the centre, and 6.305 - 0.33 = 5.975 above and below
    // it.
    const float halfWidth = 9.28f / 2 - kFrame, halfHeight = 12.61f / 2 - kFrame;
    std::vector<engine::SceneObject*> pieces;
    const engine::Engine& engine = game.engine();
    for (auto* bolt : engine.FindObjectsOfType<Bolt>())
        pieces.push_back(&bolt->gameObject());
    for (auto* hole : engine.FindObjectsOfType<BoardHole>())
        pieces.push_back(&hole->gameObject());
    for (auto* item : engine.FindObjectsOfType<CollectableItem>())
        pieces.push_back(&item->gameObject());
    for (auto* turbine : engine.FindObjectsOfType<Turbine>())
        pieces.push_back(&turbine->gameObject());
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(pieces.empty());
    for (const engine::SceneObject* piece : pieces) {
        // The drawn bounds are measured, not the position: a piece centred inside the panel can
        // still reach over the frame with its sprite.
        for (const auto* sprite : piece->GetComponentsInChildren<engine::SpriteRenderer>()) {
            const engine::Bounds drawn = sprite->bounds();
            const std::string where = piece->name() + "/" + sprite->gameObject().name();
            EXPECT_GE(drawn.min().x, centre.x - halfWidth) << where;
            EXPECT_LE(drawn.max().x, centre.x + halfWidth) << where;
            EXPECT_GE(drawn.min().y, centre.y - halfHeight) << where;
            EXPECT_LE(drawn.max().y, centre.y + halfHeight) << where;
        }
    }
}

// Runs both stage tests for indices 0 to 23, named from Stage1_1 to Stage12_2.
INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageTest, ::testing::Range(0, 2 * kLevels),
                         [](const ::testing::TestParamInfo<int>& stage) {
                             return "Stage" + StageName(stage.param);
                         });
