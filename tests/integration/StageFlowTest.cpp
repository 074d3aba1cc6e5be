// A level as the player goes through it: the normal stage won, its hard partner in place with the
// time that was left, the hard stage won and the next level stored, time running out, and stages
// that cannot be loaded.

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/Bar.h"
#include "gameplay/GameManager.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"
#include "scenes/game/SampleStages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace scenes;

namespace {

// Two pinned planks that no tap here moves: the stage is never won.
std::string StillStage() {
    // A bolt holds each end of p1, and h1 lies well away from it, so the plank stays where it is
    // as long as nobody taps.
    return LevelDocument({BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}),
                          BoltCell("b2", {1.65f, 2}), HoleCell("h1", {-3, -4})});
}

// Stages are given in play order, normal before hard: two documents make one level and four make
// two. The scene time applies to a stage that starts afresh, not to a hard partner that inherits
// its clock.
GameFixtureOptions Stages(std::vector<std::string> stages, float targetTime = 120) {
    GameFixtureOptions options;
    options.stages = std::move(stages);
    options.values = SceneValues{targetTime, -1};
    return options;
}

size_t Count(const std::vector<std::string>& sounds, const std::string& id) {
    return static_cast<size_t>(std::count(sounds.begin(), sounds.end(), id));
}

} // namespace

// The parameter says whether the player is a VIP.
class CarryOverTest : public ::testing::TestWithParam<bool> {};

TEST_P(CarryOverTest, TheHardPartnerLoadsInPlaceWithTheTimeLeft) {
    const bool vip = GetParam();
    // Both stages use the same document, so the pieces of the second can be looked up under the
    // same ids.
    GameFixtureOptions options = Stages({OnePlankStage(), OnePlankStage()});
    options.vip = vip;
    GameFixture fixture(options);
    ASSERT_TRUE(fixture.RunUntilPlaying());
    // The address is kept to tell a stage loaded in place from a new load of the scene.
    GameManager* normal = &fixture.game();
    ASSERT_FALSE(normal->IsHardLevel());

    fixture.Play(OnePlankWin());
    ASSERT_TRUE(fixture.RunUntilWon(10));
    // Has to be read before the next frames run, because the hard stage then takes over this
    // field.
    const float left = fixture.game().targetTime;
    EXPECT_EQ(fixture.StoredLevel(), 1);

    // No button is pressed here: winning a normal stage leads on to the hard one by itself, unlike
    // the end of a hard stage.
    ASSERT_TRUE(fixture.RunUntilPlaying(10));
    GameManager& hard = fixture.game();
    EXPECT_EQ(&hard, normal) << "the hard stage loads in the same scene";
    EXPECT_TRUE(hard.IsHardLevel());
    EXPECT_EQ(hard.DisplayLevel(), 1);
    EXPECT_EQ(hard.levelText->text, "Level 1");
    ASSERT_NE(fixture.Piece("p1"), nullptr) << "the hard stage's pieces were built";
    // A VIP gets 30 percent of the time left on top, and the bonus is also shown as added time.
    // With 110 seconds left that is 143 on the clock and 33 added; a plain player gets 110 and 0.
    const float share = vip ? 0.3f : 0;
    EXPECT_FLOAT_EQ(hard.targetTime, left * (1 + share));
    EXPECT_FLOAT_EQ(hard.addTimer, left * share);
}

INSTANTIATE_TEST_SUITE_P(PlayerKinds, CarryOverTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Vip" : "Plain"; });

TEST(StageFlowTest, WinningTheHardStageStoresTheNextLevelAndPlaysItFromTheSceneTime) {
    GameFixtureOptions options =
        Stages({OnePlankStage(), OnePlankStage(), OnePlankStage(), OnePlankStage()}, 100);
    // Index 1 is the hard stage of level 1, so winning it leads to index 2, the normal stage of
    // level 2.
    options.startIndex = 1;
    GameFixture fixture(options);
    ASSERT_TRUE(fixture.RunUntilPlaying());
    ASSERT_TRUE(fixture.game().IsHardLevel());
    fixture.Play(OnePlankWin());
    ASSERT_TRUE(fixture.RunUntilWon(10));
    EXPECT_EQ(fixture.StoredLevel(), 2);
    // Shows that some time was used, so the 100 seconds found at the end are a fresh start and not
    // a remainder.
    EXPECT_LT(fixture.game().targetTime, 100);

    // The hard stage waits on the win panel until the player goes on.
    const engine::Ref<GameManager> hard(&fixture.game());
    fixture.RunFor(3);
    // The reference turns false once the object is destroyed, so this shows that the scene was not
    // replaced while the panel waited.
    ASSERT_TRUE(hard);
    EXPECT_TRUE(hard->isGameFinished);
    hard->NextLevelBtn(false);
    ASSERT_TRUE(fixture.RunUntilPlaying(10));
    EXPECT_FALSE(hard) << "the next level is a new load of the game scene";
    EXPECT_EQ(fixture.game().DisplayLevel(), 2);
    EXPECT_FALSE(fixture.game().IsHardLevel());
    // A new level starts from the scene's own time; only the step from normal to hard carries time
    // over.
    EXPECT_FLOAT_EQ(fixture.game().targetTime, 100);
}

TEST(StageFlowTest, TimeRunningOutIsDetectedOnce) {
    GameFixture fixture(Stages({StillStage(), StillStage()}, 1.5f));
    ASSERT_TRUE(fixture.RunUntilPlaying());
    // 0.1 of the 1.5 seconds is still left here; the next 0.2 takes the clock past its end.
    fixture.RunFor(1.4);
    EXPECT_FALSE(fixture.game().isGameFinished);
    fixture.RunFor(0.2);
    ASSERT_TRUE(fixture.game().isGameFinished);
    const float frozen = fixture.game().targetTime;
    // The last frame can overshoot, so the clock may stop a little below zero.
    EXPECT_LE(frozen, 0);
    fixture.RunFor(3);
    // Three more seconds have passed with the time at or under zero, yet the sound was played a
    // single time.
    EXPECT_EQ(Count(fixture.SoundsPlayed(), "timeup"), 1u);
    EXPECT_EQ(fixture.game().targetTime, frozen) << "the timer stops at time-up";
    EXPECT_EQ(fixture.StoredLevel(), 0) << "time-up stores no progress";
    EXPECT_FALSE(fixture.RunUntilWon(1));
}

TEST(StageFlowTest, AVipPlayerStartsWithThirtyPercentMoreShownAsAddedTime) {
    GameFixtureOptions options = Stages({StillStage(), StillStage()}, 120);
    options.vip = true;
    GameFixture fixture(options);
    GameManager& game = fixture.game();
    // 120 * 1.3 = 156, of which 36 is added time. Both are read before the test runs the clock, as
    // a second of play would already change them.
    EXPECT_FLOAT_EQ(game.targetTime, 156);
    EXPECT_FLOAT_EQ(game.addTimer, 36);
    EXPECT_EQ(game.timerImage->sprite, game.timerSprites[2]);
    // Half a second of the 36 added seconds is left here, so the picture must not have changed
    // yet.
    fixture.RunFor(35.5);
    EXPECT_EQ(game.timerImage->sprite, game.timerSprites[2]) << "added time still runs";
    fixture.RunFor(1);
    // After 36.5 seconds the added time is used up and the timer goes back to its ordinary
    // picture.
    EXPECT_EQ(game.timerImage->sprite, game.timerSprites[0]);
    // The added time is part of the 156, not a second clock beside it, so the total simply falls
    // by the seconds played.
    EXPECT_NEAR(game.targetTime, 156 - 36.5, 0.05);
}

TEST(StageFlowTest, PlanksOfEveryLayerLeaveTheBoardThroughTheWalls) {
    std::vector<LevelCell> cells;
    // Ten upright planks stand 0.8 apart from x = -3.6 to 3.6, one on each layer. No bolt holds
    // them, so they fall without a tap.
    for (int layer = 1; layer <= 10; ++layer)
        cells.push_back(BarCell("p" + std::to_string(layer),
                                {-3.6f + 0.8f * static_cast<float>(layer - 1), 0}, 2, layer, 90));
    GameFixture fixture(Stages({LevelDocument(cells), StillStage()}));
    EXPECT_TRUE(fixture.RunUntilWon(5));
    for (int layer = 1; layer <= 10; ++layer)
        EXPECT_FALSE(fixture.PieceAs<Bar>("p" + std::to_string(layer))->screwed) << layer;
    // One sound for each plank, so none left unnoticed and none was counted twice.
    EXPECT_EQ(Count(fixture.SoundsPlayed(), "piece-drop"), 10u);
}

// One start of the game: the index in storage, then what the loaded stage must show and what
// storage must hold afterwards.
struct StartCase {
    int storedIndex;
    int displayLevel;
    bool hard;
    int storedAfterLoad;
};

// GoogleTest finds this through the type's namespace and uses it in failure messages in place of
// the raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << "stored index " << c.storedIndex;
}

class StageIndexTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StageIndexTest, TheStoredIndexGivesTheLevelNumberAndTheHardBanner) {
    const StartCase c = GetParam();
    // Four stages make indices 0 to 3 valid, so a case with a higher index lies past the
    // catalogue.
    GameFixtureOptions options = Stages({StillStage(), StillStage(), StillStage(), StillStage()});
    options.startIndex = c.storedIndex;
    GameFixture fixture(options);
    GameManager& game = fixture.game();
    EXPECT_EQ(game.DisplayLevel(), c.displayLevel);
    EXPECT_EQ(game.levelText->text, "Level " + std::to_string(c.displayLevel));
    EXPECT_EQ(game.IsHardLevel(), c.hard);
    EXPECT_EQ(fixture.StoredLevel(), c.storedAfterLoad);
    // Badge, warning animation and pause go together: all three are on when a hard stage loads and
    // off for a normal one.
    EXPECT_EQ(game.hardLevelDisplay->activeSelf(), c.hard);
    EXPECT_EQ(game.hardLevelAnimation->gameObject().activeSelf(), c.hard);
    EXPECT_EQ(game.isPaused, c.hard) << "the hard intro holds play";
    if (c.hard) {
        EXPECT_TRUE(game.hardLevelAnimation->IsInState("HardWarningShow"));
    }

    // Long enough for the intro to end. The animation goes and play resumes, while the badge
    // stays.
    fixture.RunFor(1.6);
    EXPECT_FALSE(game.isPaused);
    EXPECT_FALSE(game.hardLevelAnimation->gameObject().activeSelf());
    EXPECT_EQ(game.hardLevelDisplay->activeSelf(), c.hard) << "the badge stays for the stage";
    EXPECT_EQ(Count(fixture.SoundsPlayed(), "warning"), c.hard ? 1u : 0u);
}

// Index 3 shows both rules: 3 / 2 + 1 = 2 is the level number, and an odd index is a hard stage.
INSTANTIATE_TEST_SUITE_P(
    Indices, StageIndexTest,
    ::testing::Values(StartCase{0, 1, false, 0}, StartCase{1, 1, true, 1},
                      StartCase{2, 2, false, 2}, StartCase{3, 2, true, 3},
                      // Past the catalogue: the stored index starts again at 0.
                      StartCase{9, 1, false, 0}),
    [](const ::testing::TestParamInfo<StartCase>& p) {
        return "StoredIndex" + std::to_string(p.param.storedIndex);
    });

TEST(StageFlowTest, AnUnknownNegativeIndexPlaysTheFirstTextStage) {
    GameFixtureOptions options = Stages({StillStage(), StillStage()});
    options.startIndex = -1;
    GameFixture fixture(options);
    EXPECT_FALSE(fixture.game().LevelLoadFailed());
    EXPECT_NE(fixture.Piece("p1"), nullptr);
    // The message carries the index that was asked for and the name of the stage played in its
    // place.
    EXPECT_TRUE(fixture.log().Contains("[GameManager] levelConfig is NULL! -1: 1_1"));
}

// A plank whose depth is written as a decimal, which no reader accepts.
std::string DecimalDeepStage() {
    // The decimal reaches the document as attribute text through With, after the plank's own deep
    // has been set to 0.
    LevelCell plank = BarCell("p1", {0, 0}, 3);
    plank.deep = 0;
    plank.With("deep", "2.0");
    return LevelDocument({plank});
}

// A document that must fail to load, with a piece of the message that tells why.
struct BrokenCase {
    const char* name;
    std::string document;
    const char* reason; // part of the error line
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenStageTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenStageTest, IsNeverWonAndOffersTheNextLevel) {
    const BrokenCase& c = GetParam();
    // Only the first stage is broken. Its hard partner can be played, which gives the button at
    // the end somewhere to go.
    GameFixture fixture(Stages({c.document, StillStage()}));
    GameManager& game = fixture.game();
    EXPECT_TRUE(game.LevelLoadFailed());
    EXPECT_TRUE(fixture.log().Contains("[GameManager] Level 1_1 cannot be played: "));
    EXPECT_TRUE(fixture.log().Contains(c.reason));
    EXPECT_TRUE(game.levelErrorNotice->activeInHierarchy());
    // A failed load leaves no level behind, so code that asks for it has to expect null.
    EXPECT_EQ(game.GetLevel(), nullptr);

    // A stage with no planks left counts as won, so a failed one has to be kept out of that check
    // over many frames, not just at load.
    fixture.RunFor(3);
    EXPECT_FALSE(game.isGameFinished) << "a stage with no bars is not won when it failed";
    EXPECT_EQ(fixture.StoredLevel(), 0);
    EXPECT_EQ(Count(fixture.SoundsPlayed(), "sub-level-win"), 0u);

    engine::SceneObject* next = fixture.engine().Find("HUD/Level Error/Panel/Next Level");
    ASSERT_NE(next, nullptr);
    next->GetComponent<engine::Button>()->Press();
    // Going on stores the next index although nothing was won, so the player is not sent back to
    // the broken stage.
    EXPECT_EQ(fixture.StoredLevel(), 1);
    ASSERT_TRUE(fixture.RunUntilPlaying(10));
    EXPECT_TRUE(fixture.game().IsHardLevel());
    EXPECT_FALSE(fixture.game().levelErrorNotice->activeInHierarchy());
    // The notice is gone and real pieces are there: the failure did not carry over into the next
    // stage.
    EXPECT_NE(fixture.Piece("p1"), nullptr);
}

// Each case breaks at a different point, and the expected text differs with it: the stage's name,
// the plank's id, or the deciphering of an empty document.
INSTANTIATE_TEST_SUITE_P(Documents, BrokenStageTest,
                         ::testing::Values(BrokenCase{"NotXml", "<mxfile><diagram>", "1_1"},
                                           BrokenCase{"DecimalDeep", DecimalDeepStage(), "p1"},
                                           BrokenCase{"Empty", "", "does not decipher"}),
                         [](const auto& param) { return std::string(param.param.name); });
