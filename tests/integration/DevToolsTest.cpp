// The developer tools in the running game: the in-play developer panel, the hidden play interface,
// the touch-size overrides and the developer options dialog, driven with taps as a tester would.

#include "analytics/GameConfig.h"
#include "app/screens/ScreenTemplates.h"
#include "engine/app/DevPanels.h"
#include "engine/core/Preferences.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "gameplay/Bolt.h"
#include "gameplay/GameManager.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/DevTool.h"
#include "meta/GMUIHelper.h"
#include "meta/GameService.h"
#include "meta/GameplayDevTool.h"
#include "meta/LogReporter.h"
#include "meta/UserDataService.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/SampleStages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace scenes;
using engine::PlayerPrefs;
using engine::SceneObject;

namespace {

// Five levels of the one-plank stage, starting at `index`.
GameFixtureOptions FiveLevels(int index) {
    GameFixtureOptions options;
    // Ten entries make five levels because a level takes two. Index 6 is the first entry of level
    // 4 (6 / 2 + 1) and index 7 its second.
    options.stages.assign(10, OnePlankStage());
    options.values = SceneValues{120, -1};
    options.startIndex = index;
    return options;
}

// A tap in the middle of a UI element, where a finger would press it.
void TapUI(GameFixture& game, const engine::Component& element) {
    game.Frames(1); // the layout places what was just shown
    const auto corners = engine::RectOf(element.gameObject()).GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their average is the centre: (100, 40) and (300,
    // 100) give (200, 70). They go to the pointer unconverted, which needs a canvas laid out in
    // screen units.
    const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2,
                                 (corners[0].y + corners[2].y) / 2};
    // Press and release land on the same point, which makes a click and not a drag.
    game.headless().Pointer(engine::PointerPhase::Down, centre);
    game.headless().Pointer(engine::PointerPhase::Up, centre);
}

// Throws when the path leads nowhere, because a function returning a reference has no null to hand
// back; googletest reports the exception as a failure of the running test.
SceneObject& Child(const SceneObject& root, const char* path) {
    engine::Transform* found = root.transform().Find(path);
    if (!found) throw std::runtime_error(std::string("no child ") + path);
    return found->gameObject();
}

template <class T>
T& ChildComponent(const SceneObject& root, const char* path) {
    // A missing child already throws in Child, so the check below is about an object that exists
    // without a T on it.
    T* c = Child(root, path).GetComponent<T>();
    if (!c) throw std::runtime_error(std::string("no component on ") + path);
    return *c;
}

// Runs frames until the scene load under way has switched scenes and play runs in the new one.
void WaitForNewScene(GameFixture& game, int sceneBefore) {
    // A failed ASSERT leaves this helper but not the test that called it. The caller must have
    // read sceneBefore before starting the load, or the change could be missed.
    ASSERT_TRUE(game.headless().RunUntil(
        [&] { return game.engine().activeSceneId() != sceneBefore; }, 600));
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Frames(1); // the new scene's components have started
}

// The game scene loaded again, as the game does after a level jump.
void ReloadScene(GameFixture& game) {
    // The id is taken first because the load is asynchronous and the switch happens in a later
    // frame.
    const int before = game.engine().activeSceneId();
    game.engine().LoadSceneAsync(GameService::GAME_SCENE);
    WaitForNewScene(game, before);
}

class DevPanelTest : public ::testing::Test {
protected:
    // The flag is static and would outlive the game of one test, leaving touch markers on in the
    // next.
    void TearDown() override { GameplayDevTool::showDebugTouch = false; }

    // The developer canvas shown as the switch shows it, with its panel opened by the tab.
    SceneObject& OpenPanel(GameFixture& game) {
        // The stored switch takes effect when the play scene is built, hence the reload straight
        // after it.
        DevTool::SetShowGameplayDevTool(true);
        ReloadScene(game);
        // Looked up after the reload, since the canvas of the previous scene is not the one on
        // show.
        SceneObject* canvas = game.game().devCanvas.get();
        if (!canvas) throw std::runtime_error("the play controller has no developer canvas");
        // The tab toggles the panel, so this single tap opens it only because a new scene starts
        // with the panel closed. A second tap on the tab closes it.
        TapUI(game, ChildComponent<engine::Button>(*canvas, "DevTab"));
        return *canvas;
    }
};

} // namespace

TEST_F(DevPanelTest, TheSwitchDecidesWhetherTheDeveloperCanvasShows) {
    GameFixture game(FiveLevels(0));
    ASSERT_TRUE(game.RunUntilPlaying());
    ASSERT_TRUE(game.game().devCanvas);
    // The canvas exists even with the switch off; it is merely inactive.
    EXPECT_FALSE(game.game().devCanvas->activeInHierarchy());

    SceneObject& canvas = OpenPanel(game);
    EXPECT_TRUE(canvas.activeInHierarchy());
    EXPECT_TRUE(Child(canvas, "Panel").activeInHierarchy());
    EXPECT_EQ(ChildComponent<engine::Text>(canvas, "Panel/ABTest").text, "ABTest: default");
    TapUI(game, ChildComponent<engine::Button>(canvas, "DevTab"));
    // activeSelf is asked here because the canvas stays active and the panel itself has to be the
    // part switched off.
    EXPECT_FALSE(Child(canvas, "Panel").activeSelf());
}

TEST_F(DevPanelTest, SetLevelReadsTheFieldAsAOneBasedEntry) {
    GameFixture game(FiveLevels(7));
    ASSERT_TRUE(game.RunUntilPlaying());
    SceneObject& canvas = OpenPanel(game);
    const auto& field = ChildComponent<engine::InputField>(canvas, "Panel/LevelInput");
    // The field shows the index as stored, while the button takes the entry as one-based. Pressing
    // it unedited therefore goes from 7 to 6.
    EXPECT_EQ(field.text(), "7");

    // Remembered before the tap, because the tap starts the scene change that is waited for below.
    const int scene = game.engine().activeSceneId();
    TapUI(game, ChildComponent<engine::Button>(canvas, "Panel/SetLevel"));
    EXPECT_EQ(game.StoredLevel(), 6);
    WaitForNewScene(game, scene);
    EXPECT_FALSE(game.game().IsHardLevel());
    // Index 6 is the first of the two entries of level 4, so it is not the hard one and the level
    // shown is 6 / 2 + 1 = 4.
    EXPECT_EQ(game.game().DisplayLevel(), 4);
}

TEST_F(DevPanelTest, NextAndPreviousStepThroughTheCatalogue) {
    GameFixture game(FiveLevels(3));
    ASSERT_TRUE(game.RunUntilPlaying());
    SceneObject& canvas = OpenPanel(game);
    const int scene = game.engine().activeSceneId();
    TapUI(game, ChildComponent<engine::Button>(canvas, "Panel/Next"));
    EXPECT_EQ(game.StoredLevel(), 4);
    WaitForNewScene(game, scene);
    // The panel has to be opened anew: the level change replaced the scene, and with it the canvas
    // and buttons found before.
    SceneObject& again = OpenPanel(game);
    TapUI(game, ChildComponent<engine::Button>(again, "Panel/Prev"));
    EXPECT_EQ(game.StoredLevel(), 3);
}

TEST_F(DevPanelTest, ALevelFieldThatIsNotANumberChangesNothing) {
    GameFixture game(FiveLevels(2));
    ASSERT_TRUE(game.RunUntilPlaying());
    SceneObject& canvas = OpenPanel(game);
    ChildComponent<engine::InputField>(canvas, "Panel/LevelInput").SetText("");
    TapUI(game, ChildComponent<engine::Button>(canvas, "Panel/SetLevel"));
    // No wait for a scene here, since a refused entry must leave the stored index at 2.
    EXPECT_EQ(game.StoredLevel(), 2);
}

TEST_F(DevPanelTest, TheFieldsShowTheSizesInForce) {
    GameFixture game(FiveLevels(0));
    // Set before the panel is opened, because OpenPanel reloads the scene and the fields are read
    // from the newly built panel. Just the bolt size is overridden, so the other two fields show
    // their defaults.
    DevTool::SetBoltTouchColliderSize(0.9f);
    SceneObject& canvas = OpenPanel(game);
    EXPECT_EQ(ChildComponent<engine::InputField>(canvas, "Panel/HoleSizeInput").text(), "0.7");
    EXPECT_EQ(ChildComponent<engine::InputField>(canvas, "Panel/BoltSizeInput").text(), "0.9");
    EXPECT_EQ(ChildComponent<engine::InputField>(canvas, "Panel/TouchSizeInput").text(), "0.1");
}

TEST_F(DevPanelTest, TheTapRadiusOverrideReachesFartherBolts) {
    GameFixture game(FiveLevels(0));
    ASSERT_TRUE(game.RunUntilPlaying());
    // Beside b1, beyond its touch circle plus the default 0.1 tap radius.
    const engine::Vector2 beside = game.WorldPoint("b1") + engine::Vector2{0, 0.6f};
    // The first tap is the control: at 0.6 from the bolt's centre it must miss with the default
    // radius, or the hit at the end would prove nothing.
    game.TapWorld(beside);
    game.Frames(GameFixture::kFramesAfterTap);
    ASSERT_NE(game.PieceAs<Bolt>("b1"), nullptr);
    EXPECT_FALSE(game.PieceAs<Bolt>("b1")->isSelected);

    // A decimal comma is refused; the dot is stored.
    SceneObject& canvas = OpenPanel(game);
    auto& size = ChildComponent<engine::InputField>(canvas, "Panel/TouchSizeInput");
    auto& set = ChildComponent<engine::Button>(canvas, "Panel/TouchSizeSet");
    size.SetText("0,3");
    TapUI(game, set);
    // An empty optional means that no override is stored, so the refused entry did not leave a
    // partly read 0 behind.
    EXPECT_EQ(DevTool::TouchSize(), std::nullopt);
    size.SetText("0.3");
    TapUI(game, set);
    EXPECT_EQ(DevTool::TouchSize(), 0.3f);
    // The override has to reach the radius that play uses, not just the stored setting.
    EXPECT_FLOAT_EQ(GameManager::TouchRadius(), 0.3f);

    // The panel closed again, so the tap reaches the board where it did before.
    TapUI(game, ChildComponent<engine::Button>(canvas, "DevTab"));
    game.TapWorld(beside);
    game.Frames(GameFixture::kFramesAfterTap);
    // The distance is still 0.6, but the tap circle now covers 0.3 of it instead of 0.1, so the
    // bolt's own circle has to cover 0.3 and no longer 0.5.
    EXPECT_TRUE(game.PieceAs<Bolt>("b1")->isSelected);
}

TEST_F(DevPanelTest, DebugTouchLeavesAMarkerOfTheTapCircleThatGoesAway) {
    GameFixture game(FiveLevels(0));
    // A radius other than the default 0.1 shows that the marker follows the override.
    DevTool::SetTouchSize(0.3f);
    SceneObject& canvas = OpenPanel(game);
    TapUI(game, ChildComponent<engine::Toggle>(canvas, "Panel/DebugTouch"));
    EXPECT_TRUE(GameplayDevTool::DebugTouch());

    const engine::Vector2 away{0, -2};
    game.TapWorld(away);
    // The marker is recognised by its object name and its parent's name, so renaming either one
    // breaks this search.
    std::vector<engine::SpriteRenderer*> markers;
    for (engine::SpriteRenderer* r : game.engine().FindObjectsOfType<engine::SpriteRenderer>())
        if (r->gameObject().name() == "Circle" && r->transform().parent() &&
            r->transform().parent()->gameObject().name() == "DebugTouch")
            markers.push_back(r);
    ASSERT_EQ(markers.size(), 1u);
    const engine::Bounds seen = markers.front()->bounds();
    // Extents are half sizes, so a circle of radius 0.3 has an extent of 0.3 and a full width of
    // 0.6.
    EXPECT_NEAR(seen.extents.x, 0.3f, 1e-4f);
    EXPECT_NEAR(seen.center.x, away.x, 1e-4f);
    EXPECT_NEAR(seen.center.y, away.y, 1e-4f);
    game.RunFor(0.6);
    // The marker is switched off and not destroyed, which is why the pointer collected earlier can
    // still be read.
    EXPECT_FALSE(markers.front()->gameObject().activeInHierarchy());
}

TEST(HiddenInterfaceTest, TheHudIsInvisibleAndStillWorks) {
    GameFixture game(FiveLevels(0));
    DevTool::SetHideGameplayUI(true);
    // The switch was set after the first scene had been built, so a new scene is needed to apply
    // it. The helper is looked up afterwards for the same reason.
    ReloadScene(game);
    const GMUIHelper* helper = game.engine().FindObjectOfType<GMUIHelper>();
    ASSERT_NE(helper, nullptr);
    // Without this check an empty list would let the loop below pass with nothing tested.
    ASSERT_FALSE(helper->gameplayUI.empty());
    for (const engine::Ref<SceneObject>& o : helper->gameplayUI) {
        ASSERT_TRUE(o);
        SCOPED_TRACE(o->name());
        const auto* group = o->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        // Transparency alone hides the interface: the objects stay active and interactable, so
        // they still receive taps.
        EXPECT_EQ(group->alpha(), 0.f);
        EXPECT_TRUE(group->interactable);
    }
    ASSERT_TRUE(game.game().pauseBtn);
    auto* pause = game.game().pauseBtn->GetComponent<engine::Button>();
    ASSERT_NE(pause, nullptr);
    int clicks = 0;
    // A listener added next to the button's own ones counts the clicks without replacing what the
    // button does.
    pause->onClick.Add([&clicks] { ++clicks; });
    TapUI(game, *pause);
    EXPECT_EQ(clicks, 1);
}

// ---- the developer options dialog --------------------------------------------------------------

namespace {

class GameConfigTest : public ::testing::Test {
protected:
    // The order of these three members matters: the dialog is instantiated in the game's engine,
    // and the screen is a component of that dialog.
    GameFixture game{FiveLevels(0)};
    SceneObject& root = game.engine().Instantiate(screens::GameConfigScreen());
    GameConfig& screen = *root.GetComponent<GameConfig>();

    void SetUp() override {
        // The panel registry is static and shared by the tests of this process, so it is emptied
        // before and after each one.
        engine::DevPanels::RemoveAll();
        engine::DevPanels::SetVisible(false);
        // The dialog is shown directly, without the GUI manager, so there is no show transition to
        // wait for.
        screen.Show({});
        game.Frames(1);
    }
    void TearDown() override {
        engine::DevPanels::RemoveAll();
        engine::DevPanels::SetVisible(false);
    }
    void Enter(const std::string& code) {
        // Writes the whole text at once and skips the keypad, which has its own test.
        screen.passwordInput->SetText(code);
        TapUI(game, ChildComponent<engine::Button>(root, "Panel/PasswordGroup/Confirm"));
    }
    bool Unlocked() const {
        // Both groups are checked, because showing the switches while the code entry is still up
        // would not count as unlocked.
        return screen.contentGroup->activeInHierarchy() &&
               !screen.passwordGroup->activeInHierarchy();
    }
};

} // namespace

TEST_F(GameConfigTest, OnlyTheUnlockCodeOpensTheSwitches) {
    EXPECT_FALSE(Unlocked());
    EXPECT_TRUE(screen.passwordGroup->activeInHierarchy());
    // The entries include near misses: a wrong last digit, one digit too many, a space inside and
    // a trailing letter. The entry must match as a whole, not just by its beginning.
    for (const char* wrong : {"", "315245", "3152467", "31 5246", "315246x"}) {
        SCOPED_TRACE(wrong);
        Enter(wrong);
        EXPECT_FALSE(Unlocked());
    }
    // Spaces around the code are ignored, unlike the space inside it above.
    Enter(" 315246 ");
    EXPECT_TRUE(Unlocked());
    // The code must not turn up in the log, even after entries that were close to it.
    EXPECT_FALSE(game.log().Contains("315246"));

    // Showing it again locks it.
    screen.Show({});
    EXPECT_FALSE(Unlocked());
    EXPECT_EQ(screen.passwordInput->text(), "");
}

TEST_F(GameConfigTest, TheKeypadTypesTheCode) {
    // A key's number is one less than the digit it types: Key0 types 1 and Key5 types 6. The first
    // four presses try the erase and clear keys, and KeyClear drops what they left, so the code
    // comes from the last six.
    for (const char* key : {"Key2", "Key0", "KeyErase", "Key0", "KeyClear", "Key2", "Key0", "Key4",
                            "Key1", "Key3", "Key5"})
        TapUI(game, ChildComponent<engine::Button>(
                        root, (std::string("Panel/PasswordGroup/") + key).c_str()));
    EXPECT_EQ(screen.passwordInput->text(), "315246");
    TapUI(game, ChildComponent<engine::Button>(root, "Panel/PasswordGroup/Confirm"));
    EXPECT_TRUE(Unlocked());
}

TEST_F(GameConfigTest, TogglesShowAndWriteTheirSwitches) {
    struct Case {
        const char* row;
        const char* key;
    };
    const Case cases[] = {
        {"LogRow", "gm_show_reporter_on_start"},
        {"HideUIRow", "gm_hide_gameplay_ui"},
        {"AdsRow", "gm_disable_ads"},
        {"DevToolRow", "gm_show_gameplay_devtool"},
        {"DebugRow", "gm_debug_mode"},
    };
    // One switch is on before the dialog is shown, so the loop meets both starting states. Showing
    // it again locks it, hence the code is entered after that.
    PlayerPrefs::SetInt("gm_disable_ads", 1);
    screen.Show({});
    Enter("315246");
    ASSERT_TRUE(Unlocked());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto& toggle = ChildComponent<engine::Toggle>(
            root, (std::string("Panel/ContentGroup/") + c.row + "/Switch").c_str());
        const bool was = PlayerPrefs::GetInt(c.key) == 1;
        EXPECT_EQ(toggle.isOn(), was);
        TapUI(game, toggle);
        // The default of -1 tells a key that was never written from one written as 0.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), was ? 0 : 1);
        // The second tap checks the way back and leaves the switch as it was found.
        TapUI(game, toggle);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), was ? 1 : 0);
    }
}

TEST_F(GameConfigTest, TurningTheLogOnOpensTheLogViewer) {
    Enter("315246");
    auto& toggle = ChildComponent<engine::Toggle>(root, "Panel/ContentGroup/LogRow/Switch");
    TapUI(game, toggle);
    EXPECT_TRUE(DevTool::ShowReporterOnStart());
    EXPECT_TRUE(engine::DevPanels::visible());
    // The whole list is compared, so a second panel opened along with the log viewer would fail
    // too.
    EXPECT_EQ(engine::DevPanels::names(), std::vector<std::string>{LogReporter::kPanelName});
    engine::Log::SetStderr(false);
}

TEST_F(GameConfigTest, ContentButtonsAddTicketsAndRefreshTheCatalogue) {
    Enter("315246");
    UserDataService* player = UserDataService::Instance();
    ASSERT_NE(player, nullptr);
    // Compared with the amount held before, so the test does not depend on what a new player
    // starts with.
    const int before = player->Ticket();
    TapUI(game, ChildComponent<engine::Button>(root, "Panel/ContentGroup/AddTickets"));
    EXPECT_EQ(player->Ticket(), before + 1000);

    TapUI(game, ChildComponent<engine::Button>(root, "Panel/ContentGroup/UpdateLevels"));
    game.Frames(1);
    // The loading sign must be gone once the refresh is over, and the dialog must not have locked
    // itself meanwhile.
    EXPECT_FALSE(screen.loading->activeSelf());
    EXPECT_TRUE(Unlocked());
}

TEST_F(GameConfigTest, ClearCacheWipesTheStoredDataAndQuits) {
    Enter("315246");
    // Two values are stored first, a developer switch and the current level, so that there is
    // something to wipe.
    DevTool::SetDebugMode(true);
    PlayerPrefs::SetInt(GameManager::CURRENT_LEVEL, 5);
    EXPECT_FALSE(game.engine().quitRequested());
    TapUI(game, ChildComponent<engine::Button>(root, "Panel/ContentGroup/ClearCache"));
    EXPECT_TRUE(game.engine().quitRequested());
    EXPECT_FALSE(PlayerPrefs::HasKey(GameManager::CURRENT_LEVEL));
    EXPECT_FALSE(DevTool::DebugMode());
    // A second Preferences object reads the file afresh, which shows that the wipe reached the
    // disk and not just the values in memory.
    const engine::Preferences onDisk(game.dataFolder() + "/prefs.json");
    EXPECT_FALSE(onDisk.HasKey("gm_debug_mode"));
    EXPECT_FALSE(onDisk.HasKey(GameManager::CURRENT_LEVEL));
}

TEST(GameConfigScreenTest, OpensByItsIdLockedAndItsButtonsCloseIt) {
    GameFixture game(FiveLevels(0));
    GUIManager* manager = GUIManager::Get();
    ASSERT_NE(manager, nullptr);
    // Two rounds with the same manager: the second also shows that a dialog closed while unlocked
    // comes back locked.
    for (const char* closer : {"Panel/Close", "Panel/ContentGroup/Rating"}) {
        SCOPED_TRACE(closer);
        ASSERT_TRUE(manager->ShowGUI(GUIName::GUI_GameConfigHandler));
        ASSERT_TRUE(game.headless().RunUntil(
            [&] { return manager->IsShowed(GUIName::GUI_GameConfigHandler); }, 120));
        GameConfig* screen = manager->GetGUI<GameConfig>(GUIName::GUI_GameConfigHandler);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->passwordGroup->activeInHierarchy());
        EXPECT_FALSE(screen->contentGroup->activeInHierarchy());
        // The code is entered in both rounds because the Rating button lies in the content group,
        // which is inactive until then.
        screen->passwordInput->SetText("315246");
        TapUI(game,
              ChildComponent<engine::Button>(screen->gameObject(), "Panel/PasswordGroup/Confirm"));
        TapUI(game, ChildComponent<engine::Button>(screen->gameObject(), closer));
        EXPECT_TRUE(game.headless().RunUntil(
            [&] {
                // Both conditions are needed: the manager must no longer report the screen as
                // shown, and its object must really be off before the next round opens it.
                return !manager->IsShowed(GUIName::GUI_GameConfigHandler) &&
                       !screen->gameObject().activeInHierarchy();
            },
            120));
    }
}
