// The common popups as the game builds them, over play: they are drawn in the game's art, and
// taps on their buttons reach the screens' handlers.

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gui/ButtonToggle.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/LoadingOverlay.h"
#include "gui/MessagePopup.h"
#include "gui/NoInternetConnectionPopup.h"
#include "gui/Pause.h"
#include "gui/Settings.h"
#include "meta/UserDataService.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace scenes;
using RArereruza::GUI::GUIParams;
using RArereruza::GUI::GUIStatus;

namespace {

// Drives the pause, settings, message, connection and loading popups inside a running game,
// through taps on their buttons. The fixture starts a one-plank stage and waits for play; a test
// then shows a screen by id, waits for its show transition, taps elements by path and checks
// counters, user data, the log or the screen's status. A tap looks the element up below the
// screen's own object, so the screen has to be shown before it is tapped. Hiding takes frames too,
// so tests wait for the hidden status instead of reading it straight after a tap.
std::string PinnedPlank() {
    // The plank is 4 long around x = 0, so it spans -2 to 2 and the bolts at -1.65 and 1.65 sit
    // 0.35 inside its ends.
    return LevelDocument(
        {BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}), BoltCell("b2", {1.65f, 2})});
}

class CommonPopupsScreensTest : public ::testing::Test {
protected:
    CommonPopupsScreensTest() : game(GameFixtureOptions::OneStage(PinnedPlank())) {
        // EXPECT is used because googletest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(game.RunUntilPlaying());
    }

    GUIManager& Screens() { return *GUIManager::Get(); }
    // Shows the screen and waits for its show transition to end.
    template <class Screen>
    Screen& ShowAndSettle(int id, const GUIParams& parameter = {}) {
        // These checks do not stop the test, since a function that returns a reference cannot use
        // ASSERT. The id and the Screen type have to belong together, because the result is
        // dereferenced at once.
        EXPECT_TRUE(Screens().ShowGUI(id, parameter));
        EXPECT_TRUE(game.headless().RunUntil([&] { return Screens().IsShowed(id); }, 120));
        return *Screens().GetGUI<Screen>(id);
    }
    bool RunUntilHidden(int id) {
        return game.headless().RunUntil(
            [&] { return Screens().Handler(id)->status == GUIStatus::Hidden; }, 120);
    }
    // Taps the middle of the element at `path` below the screen's object, as a finger would.
    void Tap(int id, std::string_view path) {
        // The path starts below the screen's object, so "Panel/OK" means the child OK of its child
        // Panel.
        engine::Transform* element = Screens().Handler(id)->guiObject->transform().Find(path);
        ASSERT_NE(element, nullptr) << path;
        game.TapUI(element->gameObject());
    }

    GameFixture game;
};

TEST_F(CommonPopupsScreensTest, EveryCommonPopupIsDrawnInTheGamesArt) {
    const std::vector<std::pair<int, GUIParams>> popups = {
        {GUIName::GUI_PauseHandler, {Pause::Data{}}},
        {GUIName::GUI_SettingsHandler, {}},
        {GUIName::GUI_MessagePopupHandler, {MessagePopup::Data{"Notice", "A message.", {}}}},
        {GUIName::GUI_NoInternetConnectionPopupHandler,
         {NoInternetConnectionPopup::Data{"No Internet Connection", "Check it.", false}}},
        {GUIName::GUI_LoadingOverlayHandler, {LoadingOverlay::Data{}}},
    };
    // One test covers several popups, so the id is traced to tell which one failed. GUIBase is
    // enough as the type because nothing specific to a popup is read.
    for (const auto& [id, parameter] : popups) {
        SCOPED_TRACE(id);
        ShowAndSettle<RArereruza::GUI::GUIBase>(id, parameter);
        Screens().CloseAll();
        // Half a second lets the closing popup finish before the next one is shown.
        game.RunFor(0.5);
    }
    // A single look at the end covers all the popups, because the log keeps what was written while
    // each was up.
    EXPECT_FALSE(game.log().Contains("Missing sprite"));
}

TEST_F(CommonPopupsScreensTest, TheNoInternetPopupIsDrawnOverTheLoadingScreen) {
    ShowAndSettle<NoInternetConnectionPopup>(
        GUIName::GUI_NoInternetConnectionPopupHandler,
        {NoInternetConnectionPopup::Data{"No Internet Connection", "Check it.", true}});
    // The loading screen is shown second, so the popup cannot come out on top merely by being the
    // latest; its canvas needs the higher sorting order.
    Screens().ShowGUI(GUIName::GUI_LoadingHandler);
    game.Frames(2);
    const auto order = [&](int id) { return Screens().Handler(id)->guiCanvas->sortingOrder; };
    EXPECT_GT(order(GUIName::GUI_NoInternetConnectionPopupHandler),
              order(GUIName::GUI_LoadingHandler));
}

TEST_F(CommonPopupsScreensTest, ThePauseMenusToggleAndContinueButtonAnswerTaps) {
    int resumed = 0;
    Pause& pause =
        ShowAndSettle<Pause>(GUIName::GUI_PauseHandler, {Pause::Data{[&resumed] { ++resumed; }}});
    // The starting value is read, not assumed, so the test holds whether music begins on or off.
    const bool music = UserDataService::Instance()->EnableMusic();
    ASSERT_EQ(pause.musicToggle->IsOn(), music);

    Tap(GUIName::GUI_PauseHandler, "Panel/Switches/MusicToggle");
    EXPECT_EQ(UserDataService::Instance()->EnableMusic(), !music);
    // The state drawn must follow the stored setting: music that was on ends at kOff, music that
    // was off ends at kOn.
    EXPECT_EQ(pause.musicToggle->visualState->currentState(),
              music ? ButtonToggle::kOff : ButtonToggle::kOn);

    Tap(GUIName::GUI_PauseHandler, "Panel/Continue");
    // The callback has run by the time the tap returns, before the menu has finished hiding.
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(RunUntilHidden(GUIName::GUI_PauseHandler));
}

TEST_F(CommonPopupsScreensTest, FiveTapsOnTheSettingsTitleOpenTheDeveloperOptions) {
    ShowAndSettle<Settings>(GUIName::GUI_SettingsHandler);
    for (int i = 0; i < 4; ++i)
        Tap(GUIName::GUI_SettingsHandler, "Panel/Ribbon/ConfigButton");
    // Four taps must leave the options unopened. Just the handler's status is read here, which
    // needs no screen object.
    EXPECT_EQ(Screens().Handler(GUIName::GUI_GameConfigHandler)->status, GUIStatus::Invalid);
    Tap(GUIName::GUI_SettingsHandler, "Panel/Ribbon/ConfigButton");
    EXPECT_TRUE(game.headless().RunUntil(
        [&] { return Screens().IsShowed(GUIName::GUI_GameConfigHandler); }, 120));
}

TEST_F(CommonPopupsScreensTest, TheMessageOKAndTheNoInternetCloseButtonCloseTheirPopups) {
    int closed = 0;
    ShowAndSettle<MessagePopup>(
        GUIName::GUI_MessagePopupHandler,
        {MessagePopup::Data{"Notice", "Read me.", [&closed] { ++closed; }}});
    Tap(GUIName::GUI_MessagePopupHandler, "Panel/OK");
    // Exactly one call: the tap reports the close once, and hiding afterwards is checked
    // separately.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(RunUntilHidden(GUIName::GUI_MessagePopupHandler));

    ShowAndSettle<NoInternetConnectionPopup>(
        GUIName::GUI_NoInternetConnectionPopupHandler,
        {NoInternetConnectionPopup::Data{"No Internet Connection", "Check it.", true}});
    Tap(GUIName::GUI_NoInternetConnectionPopupHandler, "Panel/Close");
    EXPECT_TRUE(RunUntilHidden(GUIName::GUI_NoInternetConnectionPopupHandler)) << "online";
}

} // namespace
