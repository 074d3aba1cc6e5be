// The timer on the HUD: the time left as minutes and seconds, and its sprite for plenty of time,
// the last 30 seconds and added time.

#include "engine/core/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace scenes;

namespace {

std::string PinnedPlank() {
    return LevelDocument(
        {BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}), BoltCell("b2", {1.65f, 2})});
}

} // namespace

struct TimerCase {
    float left; // seconds after the frame
    float added;
    const char* text;
    int sprite; // 0 normal, 1 last 30 s, 2 added time
};

// A number as part of a test name: 22.5 gives "22_5", -3 gives "Minus3".
std::string NameOf(float value) {
    std::string text = fmt::format("{}", value);
    if (text[0] == '-') text.replace(0, 1, "Minus");
    std::replace(text.begin(), text.end(), '.', '_');
    return text;
}

void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.left << " s left, " << c.added << " s added";
}

class TimerHudTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerHudTest, ShowsTheTimeLeftAndItsSprite) {
    const TimerCase c = GetParam();
    GameFixtureOptions options;
    options.stages = {PinnedPlank(), PinnedPlank()};
    GameFixture fixture(options);
    ASSERT_TRUE(fixture.RunUntilPlaying());
    GameManager& game = fixture.game();
    // One frame of play takes one frame's time off.
    const float frame = static_cast<float>(engine::Headless::kFrameTime);
    game.targetTime = c.left + frame;
    game.addTimer = c.added > 0 ? c.added + frame : 0;
    fixture.Frames(1);
    EXPECT_NEAR(game.targetTime, c.left, 1e-4f);
    EXPECT_EQ(game.TimerText->text, c.text);
    EXPECT_EQ(game.timerImage->sprite, game.timerSprites[static_cast<size_t>(c.sprite)]);
}

INSTANTIATE_TEST_SUITE_P(Times, TimerHudTest,
                         ::testing::Values(TimerCase{65.7f, 0, "01:05", 0},
                                           TimerCase{30.01f, 0, "00:30", 0},
                                           TimerCase{29.99f, 0, "00:29", 1},
                                           TimerCase{5.5f, 0, "00:05", 1},
                                           // Whole hours are not shown.
                                           TimerCase{3661.5f, 0, "01:01", 0},
                                           // Added time outshines the last 30 seconds.
                                           TimerCase{20, 4, "00:20", 2}),
                         [](const ::testing::TestParamInfo<TimerCase>& p) {
                             std::string name = "Left" + NameOf(p.param.left);
                             if (p.param.added > 0) name += "Added" + NameOf(p.param.added);
                             return name;
                         });

TEST(TimerOnLoadTest, ThirtySecondsLeftShowsTheLowSprite) {
    GameFixtureOptions options;
    options.stages = {PinnedPlank(), PinnedPlank()};
    options.values = SceneValues{30, -1};
    GameFixture fixture(options);
    GameManager& game = fixture.game();
    // The stage as loaded, before a frame of play.
    ASSERT_EQ(game.targetTime, 30);
    EXPECT_EQ(game.TimerText->text, "00:30");
    EXPECT_EQ(game.timerImage->sprite, game.timerSprites[1]);
}

TEST(TimerOnLoadTest, TimeItemsFlyToAPointOverTheTimer) {
    GameFixtureOptions options;
    options.stages = {PinnedPlank(), PinnedPlank()};
    GameFixture fixture(options);
    fixture.Frames(2);
    GameManager& game = fixture.game();
    ASSERT_TRUE(game.timerFlyTarget);
    const engine::Vector3 target = game.timerFlyTarget->transform().position();
    const engine::Vector3 seen = game.GameCamera()->WorldToScreenPoint(target);
    const engine::Vector3 timer =
        engine::RectOf(game.timerImage->gameObject()).LocalToScreen().MultiplyPoint({0, 0, 0});
    EXPECT_NEAR(seen.x, timer.x, 1);
    EXPECT_NEAR(seen.y, timer.y, 1);
    EXPECT_EQ(target.z, 0) << "on the board's plane";
    EXPECT_GT(target.y, 6.805f) << "above the board";
}
