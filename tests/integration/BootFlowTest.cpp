// The game from its first scene, as the program starts it: the splash with the app-wide
// services, the loading screen through the boot, then play for a new player or the menu for a
// returning one; the services kept once across scene loads; the pause menu's restart.

#include "app/GameBoot.h"
#include "app/SplashScene.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "gameplay/GameManager.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/GameService.h"
#include "meta/GlobalData.h"
#include "meta/LevelItemView.h"
#include "meta/Loading.h"
#include "meta/MainMenu.h"
#include "meta/UserDataService.h"
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Each test gets its own headless run, in which no scene starts until the test calls StartGame or
// StartGameScene. Stored preferences are therefore written first when the boot has to read them.
class BootFlowTest : public ::testing::Test {
protected:
    // Listens before any scene starts, so `loads` holds each scene in order, including the first.
    // The callback writes to `loads`, which is declared before the run and so outlives it: members
    // are destroyed in reverse order.
    BootFlowTest() : run_("boltwood-boot") {
        engine().sceneLoaded.push_back([this](const std::string& name) { loads.push_back(name); });
    }

    Headless& headless() { return run_.headless(); }
    Engine& engine() { return run_.engine(); }
    double Now() { return headless().clock().RealSeconds(); }
    // The limit is turned into frames at 60 a second, so 0.1 gives 6 frames. The result is false
    // when the scene isn't reached in time.
    bool RunUntilScene(const std::string& name, double seconds = 10) {
        return headless().RunUntil([&] { return engine().activeSceneName() == name; },
                                   static_cast<int>(seconds * 60));
    }
    // Having no screen manager yet counts as not shown, so this can be asked at any point of the
    // boot.
    bool LoadingShown() {
        GUIManager* screens = GUIManager::Get();
        return screens && screens->IsShowed(GUIName::GUI_LoadingHandler);
    }
    // The stored record says the player has been to the menu before.
    static void StoreReturningPlayer() {
        // Call this before StartGame, as the boot reads the record to choose between the menu and
        // play.
        PlayerPrefs::SetString("USER_DATA_PREF", R"({"isNewUser": false, "ticket": 3})");
    }

    std::vector<std::string> loads;

private:
    HeadlessRun run_;
};

TEST_F(BootFlowTest, AFreshInstallGoesFromTheLoadingScreenStraightIntoPlay) {
    StartGame(engine());
    ASSERT_TRUE(RunUntilScene(SPLASH_SCENE, 0.1));
    headless().Frame();
    ASSERT_TRUE(LoadingShown()) << "shown before the first frame of the service";
    GameService* service = GameService::InstanceOrNull();
    ASSERT_NE(service, nullptr);
    Loading* loading = GUIManager::Get()->GetGUI<Loading>(GUIName::GUI_LoadingHandler);
    ASSERT_TRUE(loading && loading->data && loading->data->GetProgress);

    // The bar follows the boot's progress and the loading screen stays up to the end.
    float highest = 0;
    ASSERT_TRUE(headless().RunUntil(
        [&] {
            // Checked on each poll of the wait. The loading screen may be missing only once the
            // game scene is active.
            EXPECT_TRUE(LoadingShown() || engine().activeSceneName() == GameService::GAME_SCENE);
            // The screen's data may be gone by the last polls; the highest value seen is then kept
            // instead of reading through null.
            highest = std::max(highest, loading->data ? loading->data->GetProgress() : highest);
            return engine().activeSceneName() == GameService::GAME_SCENE;
        },
        600));
    EXPECT_EQ(highest, 1);
    EXPECT_GE(Now(), 3.0) << "the boot's 2 s and 1 s pauses";
    // Exactly two loads: a new player is never taken through the menu.
    EXPECT_EQ(loads, (std::vector<std::string>{SPLASH_SCENE, GameService::GAME_SCENE}));

    headless().Frame();
    ASSERT_NE(GameManager::instance.get(), nullptr);
    EXPECT_FALSE(LoadingShown()) << "the play controller hides it";
    EXPECT_TRUE(UserDataService::Instance()->UserData().isNewUser) << "never at the menu yet";
    EXPECT_EQ(GameService::InstanceOrNull(), service) << "the services outlive the splash";
}

TEST_F(BootFlowTest, AReturningPlayerBootsIntoTheMenuAndItsPlayButtonStartsTheLevel) {
    StoreReturningPlayer();
    // Stages come in pairs, the normal one even and the hard one odd. Index 5 is the hard stage of
    // the pair 4 and 5, the third pair, so the menu shows level 3 and the play button goes back to
    // 4.
    PlayerPrefs::SetInt("CurrentLevel", 5);
    StartGame(engine());
    ASSERT_TRUE(RunUntilScene(GameService::MAIN_MENU_SCENE));
    EXPECT_EQ(loads, (std::vector<std::string>{SPLASH_SCENE, GameService::MAIN_MENU_SCENE}));
    EXPECT_EQ(UserDataService::Instance()->Ticket(), 3) << "the stored record was loaded";

    headless().Frame();
    EXPECT_FALSE(LoadingShown()) << "the menu scene hides it";
    MainMenu* menu = MainMenu::instance.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(GUIManager::Get()->IsShowed(GUIName::GUI_MainMenuHandler));
    // The level path marks the player's level as the current one.
    ASSERT_GE(menu->levelItems.size(), 2u);
    EXPECT_EQ(menu->levelItems[1]->levelText->text, "3");
    EXPECT_EQ(menu->levelItems[1]->visualState->currentIndex(), LevelItemView::kStateCurrent);

    Transform* play = menu->transform().Find("Home/Play");
    ASSERT_NE(play, nullptr);
    play->gameObject().GetComponent<Button>()->Press();
    // Checked without running a frame: the press itself brings the loading screen up.
    EXPECT_TRUE(LoadingShown());
    EXPECT_EQ(GameService::CurrentLevelIndex(), 4) << "the hard stage is played from its start";
    ASSERT_TRUE(RunUntilScene(GameService::GAME_SCENE));
    headless().Frame();
    EXPECT_FALSE(LoadingShown());
}

TEST_F(BootFlowTest, LoadingTheSplashAgainKeepsOneServiceObject) {
    StoreReturningPlayer();
    StartGame(engine());
    ASSERT_TRUE(RunUntilScene(GameService::MAIN_MENU_SCENE));
    GameService* service = GameService::InstanceOrNull();
    SceneObject* kept = GlobalData::Kept("Services");
    ASSERT_NE(kept, nullptr);

    engine().LoadSceneAsync(SPLASH_SCENE);
    ASSERT_TRUE(RunUntilScene(SPLASH_SCENE));
    // Time for the splash to finish setting up, so that a second set of services left behind would
    // be counted below.
    headless().Frames(5);
    EXPECT_EQ(engine().FindObjectsOfType<GlobalData>().size(), 1u);
    EXPECT_EQ(engine().FindObjectsOfType<GameService>().size(), 1u);
    EXPECT_EQ(engine().FindObjectsOfType<UserDataService>().size(), 1u);
    EXPECT_EQ(engine().FindObjectsOfType<GUIManager>().size(), 1u);
    EXPECT_EQ(GlobalData::Kept("Services"), kept);
    // The counts alone would also pass if the new object had replaced the old one; the same
    // address shows that the first one stayed.
    EXPECT_EQ(GameService::InstanceOrNull(), service);
    EXPECT_FALSE(LoadingShown()) << "the boot runs once per app start";
}

TEST_F(BootFlowTest, RestartingWaitsHalfASecondThenReloadsTheNormalStage) {
    // Starts directly in the game scene, without the splash and its loading screen.
    StartGameScene(engine());
    ASSERT_TRUE(RunUntilScene(GameService::GAME_SCENE));
    headless().Frame();
    // Index 3 is the hard stage of the pair 2 and 3, so the restart has to go back to 2.
    PlayerPrefs::SetInt("CurrentLevel", 3);
    const Ref<GameManager> before = GameManager::instance.get();
    ASSERT_TRUE(before);
    // The restart loads the scene that is already active, so waiting for its name would succeed at
    // once. A growing number of loads shows the real reload.
    const size_t loadsBefore = loads.size();

    const double asked = Now();
    GameService::InstanceOrNull()->Rechallenge();
    EXPECT_EQ(GameService::CurrentLevelIndex(), 2);
    EXPECT_TRUE(LoadingShown());
    ASSERT_TRUE(headless().RunUntil([&] { return loads.size() > loadsBefore; }, 120));
    EXPECT_GE(Now() - asked, 0.5);
    // The upper bound allows 0.1 seconds, six frames, on top of the half-second wait.
    EXPECT_LT(Now() - asked, 0.6);
    EXPECT_EQ(loads.back(), GameService::GAME_SCENE);
    headless().Frame();
    EXPECT_FALSE(before) << "the scene was made anew";
    ASSERT_NE(GameManager::instance.get(), nullptr);
    EXPECT_FALSE(LoadingShown());
}

// A stored record holding a number beyond double: the boot carries on with the fields it could
// read.
TEST_F(BootFlowTest, ARecordWithANumberBeyondDoubleStillBootsIntoTheMenu) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const fs::path backups =
        fs::temp_directory_path() / ("boltwood-boot-record-" + std::to_string(::getpid()));
    RArereruza::StorageDataBase::SetDataFolder(backups.string());
    // 1e400 is valid JSON text but lies above the largest double, about 1.8e308. A readable field
    // stands on either side of it, to show that both survive.
    PlayerPrefs::SetString("USER_DATA_PREF",
                           R"({"isNewUser": false, "ticket": 1e400, "boosterUndo": 2})");
    // Capturing starts before the boot so that the message about the record is caught.
    ScopedLogCapture log;
    StartGame(engine());
    // The outcome is kept and asserted only after the cleanup below, since a failed ASSERT would
    // leave the test with the folder still set and on disk.
    const bool reached = RunUntilScene(GameService::MAIN_MENU_SCENE);
    RArereruza::StorageDataBase::SetDataFolder("");
    std::error_code ignored;
    // The overload with an error code doesn't throw on a file system error, so a failed cleanup
    // can't fail the test.
    fs::remove_all(backups, ignored);
    ASSERT_TRUE(reached) << "the boot stopped on the loading screen";
    // The unreadable ticket counts as 0, while the undo stock after it is still read as 2. The
    // isNewUser field was read too, or the boot would have gone into play.
    EXPECT_EQ(UserDataService::Instance()->Ticket(), 0);
    EXPECT_EQ(UserDataService::Instance()->boosterUndo(), 2);
    EXPECT_EQ(log->Count("could not be read (ticket", true), 1u);
}

} // namespace
