// The play screen's own screens as a player meets them: the pause button stops play until the
// pause menu is closed, its home button leaves for the menu without resuming, and a run-out clock
// opens the time-up popup, whose close leads home.

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "framework/gui/GUIHandlerBase.h"
#include "gameplay/Bolt.h"
#include "gameplay/GameManager.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/SampleStages.h"

#include <gtest/gtest.h>

using namespace scenes;

namespace {

class PlayScreenFlowTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running on a game that never reached play.
    void SetUp() override { ASSERT_TRUE(game.RunUntilPlaying()); }

    GUIManager& Screens() { return *GUIManager::Get(); }
    bool RunUntilShown(int id) {
        return game.headless().RunUntil([&] { return Screens().IsShowed(id); }, 300);
    }
    // The element at `path` below the shown screen's object.
    engine::SceneObject& Element(int id, std::string_view path) {
        // The path starts at the screen's root object. The function returns a reference, so a
        // missing element throws.
        engine::Transform* found = Screens().Handler(id)->guiObject->transform().Find(path);
        if (!found) throw std::runtime_error("no element " + std::string(path));
        return found->gameObject();
    }

    GameFixture game{GameFixtureOptions::OneStage(OnePlankStage())};
};

TEST_F(PlayScreenFlowTest, ThePauseButtonStopsPlayUntilTheMenuIsClosed) {
    // Picks the bolt up first, so that pausing has something to put down.
    game.TapPiece("b1");
    ASSERT_TRUE(game.game().SelectedBolt);
    game.TapUI(*game.game().pauseBtn);
    EXPECT_TRUE(game.game().isPaused);
    EXPECT_FALSE(game.game().SelectedBolt) << "the picked-up bolt is put down";
    ASSERT_TRUE(RunUntilShown(GUIName::GUI_PauseHandler));

    const float left = game.game().targetTime;
    game.RunFor(2);
    // Exact equality is right for a float here, because a stopped clock must not change it at all.
    EXPECT_EQ(game.game().targetTime, left) << "the clock stands still under the menu";

    game.TapUI(Element(GUIName::GUI_PauseHandler, "Panel/Continue"));
    EXPECT_FALSE(game.game().isPaused);
    game.RunFor(1);
    EXPECT_LT(game.game().targetTime, left);
}

TEST_F(PlayScreenFlowTest, HomeFromThePauseMenuLeavesForTheMenuWithoutResuming) {
    game.TapUI(*game.game().pauseBtn);
    ASSERT_TRUE(RunUntilShown(GUIName::GUI_PauseHandler));
    game.TapUI(Element(GUIName::GUI_PauseHandler, "Panel/Home"));
    // Has to be read before the scene changes; once the menu is active the GameManager is gone, as
    // the last line checks.
    EXPECT_TRUE(game.game().isPaused) << "home does not resume play";
    EXPECT_TRUE(game.headless().RunUntil(
        [] { return engine::SceneManager::activeSceneName() == "MainMenu"; }, 300));
    EXPECT_EQ(GameManager::instance.get(), nullptr);
}

TEST_F(PlayScreenFlowTest, TheRunOutClockOpensTheTimeUpPopupWhoseCloseLeadsHome) {
    // Shortens the clock so that it runs out about 0.1 s before the first checks. The game is
    // finished by then, but the popup's 0.8 s wait has hardly begun.
    game.game().targetTime = 0.5f;
    game.RunFor(0.6);
    EXPECT_TRUE(game.game().isGameFinished);
    EXPECT_FALSE(Screens().IsShowed(GUIName::GUI_TimeUpHandler)) << "it waits 0.8 s first";
    ASSERT_TRUE(RunUntilShown(GUIName::GUI_TimeUpHandler));

    game.TapUI(Element(GUIName::GUI_TimeUpHandler, "Panel/Close"));
    EXPECT_TRUE(game.headless().RunUntil(
        [] { return engine::SceneManager::activeSceneName() == "MainMenu"; }, 300));
}

} // namespace
