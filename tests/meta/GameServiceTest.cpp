// The game service: the level catalogue it hands out, the stage index and level number, the
// scene changes with the loading screen between them, the no-internet rule, the playing-day
// count, the loading screen's display, and the haptic tap behind the player's switch.

#include "meta/GameService.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gui/GUIHandlers.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/NoInternetConnectionPopup.h"
#include "level/LevelConfigAsset.h"
#include "meta/Loading.h"
#include "meta/UserDataService.h"
#include "platform/Reachability.h"
#include "platform/Vibration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

using namespace engine;

namespace {

namespace fs = std::filesystem;

class GameServiceTest : public ::testing::Test {
protected:
    GameServiceTest() {
        PlayerPrefs::Use(std::make_shared<Preferences>(""));
        platform::Vibration::Use(vibration);
        platform::Reachability::Use(network);
        // The playing day is counted once per run and then kept in a static, so without this a
        // test would see the day of the one before.
        GameService::ResetPlayingDayCache();
        // The time of the last popup is static too. At 0, the 15 second wait counts from the start
        // of the test's own clock.
        GameService::internetCheckTime = 0;
    }
    ~GameServiceTest() override {
        platform::Reachability::Use(nullptr);
        platform::Vibration::Use(nullptr);
        PlayerPrefs::Use(nullptr);
    }

    // The first call creates the service. A test that needs the state without one must do its
    // checks before calling this or UseCatalogue.
    GameService& Service() { return *GameService::Instance(); }
    // A catalogue of `entries` stages for the service.
    void UseCatalogue(int entries) {
        auto catalogue = std::make_shared<LevelConfigAsset>();
        // The entries stay default-made, since these tests depend on their number and not on their
        // content.
        catalogue->levels.resize(static_cast<size_t>(entries));
        Service().SetLevelConfigAsset(catalogue);
    }
    // Counts the loads of a scene of that name, each leaving an object of that name.
    int& CountLoads(const std::string& scene) {
        // The scene's callback and the caller both keep this reference. It stays valid when other
        // scenes are added, because a std::map does not move its elements.
        int& loads = loadCounts_[scene];
        headless.engine().RegisterScene(scene, [this, scene, &loads] {
            ++loads;
            headless.engine().CreateObject(scene);
        });
        return loads;
    }
    bool RunUntilLoaded(const std::string& scene, int frames = 10) {
        return headless.RunUntil([&] { return headless.engine().activeSceneName() == scene; },
                                 frames);
    }

    // Kept here as the desktop type, so tests can read the impact count and time that the
    // interface does not offer.
    std::shared_ptr<platform::DesktopVibration> vibration =
        std::make_shared<platform::DesktopVibration>();
    // Kept as the desktop type for SetOffline, which is how tests cut the connection.
    std::shared_ptr<platform::DesktopReachability> network =
        std::make_shared<platform::DesktopReachability>();
    // Declared after the two platform objects and so destroyed before them.
    Headless headless;

private:
    std::map<std::string, int> loadCounts_;
};

// A loading screen with its bar, label and icon on a 600 wide bar.
Template LoadingTemplate() {
    return {"Loading", [](SceneObject& root) {
                root.AddComponent<Canvas>();
                auto& screen = root.AddComponent<Loading>();
                RectTransform& bar = RectOf(CreateUIObject("Bar", &root.transform()));
                // The display test expects icon positions of 600 times the value, so this width
                // and those numbers go together.
                bar.SetSizeDelta({600, 56});
                screen.iconParent = &bar;
                screen.fillImage = &CreateUIObject("Fill", &bar.transform()).AddComponent<Image>();
                SceneObject& icon = CreateUIObject("Icon", &bar.transform());
                // Anchored to the bar's lower left corner, the icon's anchored x is its distance
                // from the left end of the bar.
                RectOf(icon).SetAnchors({0, 0}, {0, 0});
                screen.movingIcon = &RectOf(icon);
                screen.percentText =
                    &CreateUIObject("Percent", &root.transform()).AddComponent<Text>();
            }};
}

// The game's screen manager holding the loading screen and the no-internet popup.
class GameServiceScreensTest : public GameServiceTest {
protected:
    // The root stays inactive until every slot is filled, so the manager does not start up with an
    // incomplete list.
    GameServiceScreensTest() {
        SceneObject& root = headless.engine().CreateObject("GUIManager");
        root.SetActive(false);
        manager = &root.AddComponent<GUIManager>();
        // Handlers are found by their GUIName number, so the list needs its full length before Add
        // writes into it. Screens not added keep an empty slot.
        manager->listHandler.assign(GUIName::Count, {});
        Add<LoadingHandler>(GUIName::GUI_LoadingHandler, LoadingTemplate());
        Add<NoInternetConnectionPopupHandler>(
            GUIName::GUI_NoInternetConnectionPopupHandler,
            {"NoInternet", [](SceneObject& r) {
                 r.AddComponent<Canvas>();
                 auto& popup = r.AddComponent<NoInternetConnectionPopup>();
                 popup.title = &CreateUIObject("Title", &r.transform()).AddComponent<Text>();
                 popup.message = &CreateUIObject("Message", &r.transform()).AddComponent<Text>();
             }});
        root.SetActive(true);
    }

    template <class H>
    void Add(int id, Template screen) {
        // The holder is made under the manager, so it too stays inactive until the constructor
        // switches the root on.
        SceneObject& holder = headless.engine().CreateObject("Handler", &manager->transform());
        H& handler = holder.AddComponent<H>();
        handler.guiTemplateObj = std::move(screen);
        manager->listHandler[static_cast<size_t>(id)] = &handler;
    }
    bool PopupShown() const {
        return manager->IsShowed(GUIName::GUI_NoInternetConnectionPopupHandler);
    }
    Loading* LoadingScreen() const { return manager->GetGUI<Loading>(GUIName::GUI_LoadingHandler); }
    // Leaving this call out is a third state, no remote configuration at all, which the popup rule
    // treats like a switch that is off.
    void AskForThePopup(bool enabled) {
        Service().FirebaseRemoteConfig = GameService::RemoteConfig{enabled};
    }

    // Owned by the scene object made in the constructor, not by the fixture.
    GUIManager* manager = nullptr;
};

// An assets root of its own, holding a catalogue text when one is given; the old root comes
// back afterwards.
class CatalogueRoot {
public:
    // Must be created before the service is first asked for its catalogue, since that request does
    // the loading. Passing null leaves the config folder without the file, which is the failing
    // case.
    explicit CatalogueRoot(const char* catalogueText) : oldRoot_(Assets::Root()) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep parallel runs out of each other's folders.
        dir_ = fs::temp_directory_path() / (std::string("boltwood-gameservice-") + test->name() +
                                            "-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "config");
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the root is switched.
        if (catalogueText) std::ofstream(dir_ / "config" / "level_catalogue.json") << catalogueText;
        Assets::SetRoot(dir_.string());
    }
    ~CatalogueRoot() {
        Assets::SetRoot(oldRoot_);
        std::error_code ec;
        // The error_code form does not throw on a file system error, which matters in a
        // destructor.
        fs::remove_all(dir_, ec);
    }

private:
    std::string oldRoot_;
    fs::path dir_;
};

// The level is index / 2 + 1 in whole numbers: index 7 gives 3 + 1 = 4 and index 129 gives 64 + 1
// = 65.
TEST_F(GameServiceTest, StageIndexComesFromTheStoredPreferenceAndTwoStagesMakeALevel) {
    EXPECT_EQ(Service().CurrentLevelIndex(), 0) << "nothing stored";
    EXPECT_EQ(Service().CurrentLevel(), 1);
    struct Case {
        int index, level;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{7, 4}, Case{129, 65}}) {
        // Written behind the service's back, so the checks also show that the index is read from
        // the preferences on each call.
        PlayerPrefs::SetInt("CurrentLevel", c.index);
        EXPECT_EQ(Service().CurrentLevelIndex(), c.index);
        EXPECT_EQ(Service().CurrentLevel(), c.level) << "index " << c.index;
    }
}

TEST_F(GameServiceTest, TheShippedCatalogueIsLoadedOnceOnFirstUse) {
    CatalogueRoot root(R"({"levels": []})");
    LevelConfigAsset* first = Service().levelConfigAsset();
    ASSERT_NE(first, nullptr);
    // A catalogue with no stages is still a loaded one: the pointer is set and the count is 0,
    // unlike the null of a failed load.
    EXPECT_EQ(first->LevelCount(), 0);
    EXPECT_EQ(Service().levelConfigAsset(), first);
}

// A failed load is remembered: the second request answers null again without a second error line.
TEST_F(GameServiceTest, ACatalogueThatCannotBeLoadedIsLoggedOnceAndAnswersNone) {
    CatalogueRoot root(nullptr);
    ScopedLogCapture log;
    EXPECT_EQ(Service().levelConfigAsset(), nullptr);
    EXPECT_EQ(Service().levelConfigAsset(), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains("[GameService] The level catalogue cannot be loaded: "));
    EXPECT_TRUE(log->Contains("level_catalogue.json: cannot be read"));

    // A catalogue set by a test or tool replaces it.
    auto own = std::make_shared<LevelConfigAsset>();
    own->levels.resize(130);
    // The remembered failure must not block a catalogue that is handed in later.
    Service().SetLevelConfigAsset(own);
    EXPECT_EQ(Service().levelConfigAsset(), own.get());
    EXPECT_EQ(Service().levelConfigAsset()->MaxLevel(), 65);
}

// This fixture has no screen manager, so the test also shows that play starts without a loading
// screen to put up.
TEST_F(GameServiceTest, PlayGameLoadsTheGameSceneAndTheServiceStays) {
    int setUps = 0;
    headless.engine().RegisterScene("Game Scene", [&] {
        ++setUps;
        headless.engine().CreateObject("Board");
    });
    headless.engine().CreateObject("Menu");
    // The service is made in the old scene on purpose; the comparison below then shows that the
    // same object outlived the change.
    GameService& service = Service();

    service.PlayGame();
    ASSERT_TRUE(headless.RunUntil(
        [&] { return headless.engine().activeSceneName() == GameService::GAME_SCENE; }, 10));
    EXPECT_EQ(setUps, 1);
    EXPECT_NE(headless.engine().Find("Board"), nullptr);
    EXPECT_EQ(headless.engine().Find("Menu"), nullptr);
    // Running on well after the change would reveal a second load or a late removal of the
    // service.
    headless.Frames(90);
    EXPECT_EQ(GameService::InstanceOrNull(), &service);
    EXPECT_EQ(setUps, 1);
}

TEST_F(GameServiceTest, MaxLevelIsHalfTheCatalogueAnd65WithoutAService) {
    // Has to come first, since UseCatalogue below creates the service.
    EXPECT_EQ(GameService::MaxLevel(), 65) << "no service yet";
    // Two entries make a level and an odd one left over is dropped: 7 entries give 3 levels. An
    // empty catalogue gives 0, not the 65 used without a service.
    for (const auto& [entries, levels] : {std::pair{130, 65}, {7, 3}, {0, 0}}) {
        UseCatalogue(entries);
        EXPECT_EQ(GameService::MaxLevel(), levels) << entries << " entries";
    }
}

TEST_F(GameServiceTest, ThePlayingDayCountsUtcMidnightsFromTheFirstDayPlayed) {
    using namespace std::chrono;
    const sys_days firstDay = 2027y / January / 1;
    // Play starts at 09:00, but midnight is what gets stored, so the count changes at UTC midnight
    // and not 24 hours after the first play.
    headless.clock().SetUtc(firstDay + 9h);
    EXPECT_EQ(GameService::UserPlayingDay(), 0);
    // The first day's UTC midnight as a Windows file time.
    EXPECT_EQ(PlayerPrefs::GetString("UserPlayingDayKey"), "134432352000000000");

    struct Case {
        DateTime now;
        int day;
    };
    // The last case lies 2.5 days before the first midnight and counts as -3: the count rounds
    // down, where plain integer division would give -2.
    for (const Case c : {Case{firstDay + 23h + 59min + 59s, 0}, Case{firstDay + days{1}, 1},
                         Case{firstDay + days{1} + 23h, 1}, Case{firstDay + days{10}, 10},
                         Case{firstDay - days{3} + 12h, -3}}) {
        headless.clock().SetUtc(c.now);
        // Without this the first answer would be returned for each case.
        GameService::ResetPlayingDayCache();
        EXPECT_EQ(GameService::UserPlayingDay(), c.day)
            << (c.now - DateTime{firstDay}).count() << " ns after the first midnight";
    }
    EXPECT_EQ(PlayerPrefs::GetString("UserPlayingDayKey"), "134432352000000000")
        << "the first day stays, even with the clock set before it";

    // Counted once per run.
    headless.clock().SetUtc(firstDay + days{5});
    // The clock now says day 5, but the cache still holds the -3 of the last case.
    EXPECT_EQ(GameService::UserPlayingDay(), -3);
}

TEST_F(GameServiceTest, APlayingDayKeyThatIsNoNumberIsReplacedByToday) {
    using namespace std::chrono;
    headless.clock().SetUtc(sys_days{2027y / March / 5} + 15h);
    // The whole text has to be a number that fits: trailing letters, a leading space and a value
    // too large for 64 bits are each refused, not read in part.
    for (const char* stored : {"not a number", "", "12abc", "99999999999999999999999", " 1"}) {
        PlayerPrefs::SetString("UserPlayingDayKey", stored);
        GameService::ResetPlayingDayCache();
        EXPECT_EQ(GameService::UserPlayingDay(), 0) << '"' << stored << '"';
        // The clock stands at 15:00, yet midnight is stored: 63 days after the value in the test
        // above.
        EXPECT_EQ(PlayerPrefs::GetString("UserPlayingDayKey"), "134486784000000000") << stored;
    }
}

// Calls Display directly and runs no frames, so the easing has no part in these numbers.
TEST(LoadingDisplayTest, BarLabelAndIconShowTheValue) {
    Headless headless;
    SceneObject& screen = headless.engine().Instantiate(LoadingTemplate());
    Loading& loading = *screen.GetComponent<Loading>();
    struct Case {
        float value;
        const char* text;
    };
    // The percentage is cut off, not rounded: 0.499 shows 49%. The bar and the icon still use the
    // exact value.
    for (const Case c : {Case{0, "Loading 0%"}, Case{0.499f, "Loading 49%"},
                         Case{0.5f, "Loading 50%"}, Case{1, "Loading 100%"}}) {
        loading.Display(c.value);
        EXPECT_EQ(loading.percentText->text, c.text);
        EXPECT_FLOAT_EQ(loading.fillImage->fillAmount(), c.value);
        const Vector2 at = loading.movingIcon->anchoredPosition();
        EXPECT_FLOAT_EQ(at.x, 600 * c.value) << c.text;
        EXPECT_FLOAT_EQ(at.y, 80);
    }
}

TEST_F(GameServiceScreensTest, TheLoadingScreenEasesTowardsTheReportedProgress) {
    float progress = 0.5f;
    Loading::Data data;
    // Captures by reference, so later changes to the variable reach the screen while it is up.
    data.GetProgress = [&] { return progress; };
    ASSERT_TRUE(manager->ShowGUI(GUIName::GUI_LoadingHandler, {data}));
    Loading& loading = *LoadingScreen();
    EXPECT_EQ(loading.percentText->text, "Loading 0%");

    headless.Frame();
    // One frame covers a sixth of the way at 60 frames a second.
    EXPECT_NEAR(loading.currentPC, 0.5f / 6, 1e-4f);
    // Each frame leaves five sixths of the gap, so after 60 more frames about 0.00001 of it
    // remains, well inside the tolerance.
    headless.Frames(60);
    EXPECT_NEAR(loading.currentPC, 0.5f, 1e-3f);
    progress = 7;
    headless.Frames(60);
    EXPECT_NEAR(loading.currentPC, 1, 1e-3f) << "clamped to full";
    // The easing comes close to 1 without reaching it, and the label cuts off the fraction. The
    // full 100% appears when the screen is hidden.
    EXPECT_EQ(loading.percentText->text, "Loading 99%");

    manager->HideGUI(GUIName::GUI_LoadingHandler);
    EXPECT_TRUE(loading.isHide);
    EXPECT_FALSE(loading.data) << "a hide forgets the data";
    EXPECT_EQ(loading.percentText->text, "Loading 100%");

    // Shown again without data: it starts at 0 and heads for full.
    ASSERT_TRUE(manager->ShowGUI(GUIName::GUI_LoadingHandler));
    EXPECT_EQ(loading.currentPC, 0);
    headless.Frames(3);
    // Three frames of easing towards 1 cover 1 - (5/6)^3, about 0.42.
    EXPECT_GT(loading.currentPC, 0.3f);
}

TEST_F(GameServiceScreensTest, GoingHomeCreditsUnclaimedTicketsAndSavesBeforeTheSceneChanges) {
    int& menuLoads = CountLoads("MainMenu");
    UserDataService& player = *UserDataService::Instance();
    // Init is a routine that the engine runs, so it needs a frame before the player's data is
    // used.
    player.StartRoutine(player.Init());
    headless.Frame();
    player.SetTicket(10);

    // The second round has nothing unclaimed and must stay at 16, which shows that the first
    // round's 6 tickets are not credited again.
    for (const auto& [unclaimed, tickets] : {std::pair{6, 16}, {0, 16}}) {
        player.UserData().isNewUser = true;
        player.SetUnClaimedTicket(unclaimed);
        // Saves the state from before the call, so the values parsed below can only differ through
        // what GoToHome stored.
        player.Save(true);
        const int loadsBefore = menuLoads;
        // No frame runs between this call and the checks, so the crediting, the save and the
        // loading screen must all happen inside it; the scene follows in a later frame.
        Service().GoToHome();

        const auto stored = nlohmann::json::parse(PlayerPrefs::GetString("USER_DATA_PREF"));
        EXPECT_EQ(stored.at("ticket"), tickets) << unclaimed << " unclaimed";
        EXPECT_EQ(stored.at("unClaimedTicket"), 0);
        EXPECT_EQ(stored.at("isNewUser"), false);
        EXPECT_EQ(menuLoads, loadsBefore) << "saved before the menu loads";
        EXPECT_TRUE(manager->IsShowed(GUIName::GUI_LoadingHandler));
        ASSERT_TRUE(headless.RunUntil([&] { return menuLoads == loadsBefore + 1; }, 10));
    }
    EXPECT_EQ(player.Ticket(), 16);
    EXPECT_EQ(player.UnClaimedTicket(), 0);
}

TEST_F(GameServiceTest, PlayFromStartWindsAHardStageBackToItsNormalStageAndSavesIt) {
    const auto dir =
        fs::temp_directory_path() / ("boltwood-playfromstart-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.json").string();
    // Replaces the fixture's preferences with a file, so a second Preferences object can show what
    // was really saved.
    PlayerPrefs::Use(std::make_shared<Preferences>(path));
    int& loads = CountLoads("Game Scene");
    UseCatalogue(130);

    struct Case {
        int stored, played;
    };
    // Even indices are normal stages and stay; an odd one goes back by one, 7 to 6. 131 lies past
    // the 130 entries and ends at the last index, 129, with no further step back.
    for (const Case c :
         {Case{7, 6}, Case{6, 6}, Case{1, 0}, Case{0, 0}, Case{129, 128}, Case{131, 129}}) {
        PlayerPrefs::SetInt("CurrentLevel", c.stored);
        const int before = loads;
        Service().PlayGameFromStart();
        EXPECT_EQ(GameService::CurrentLevelIndex(), c.played) << "stored " << c.stored;
        EXPECT_EQ(Preferences(path).GetInt("CurrentLevel", -1), c.played) << "saved";
        // Waits for the load before the next round, so two scene changes do not overlap.
        EXPECT_TRUE(headless.RunUntil([&] { return loads == before + 1; }, 10)) << c.stored;
    }
    PlayerPrefs::Use(nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Takes away one condition at a time, then meets them all. None of the refused calls may leave the
// popup up.
TEST_F(GameServiceScreensTest, TheNoInternetPopupNeedsTheRemoteSwitchAndAnOfflineDevice) {
    network->SetOffline(true);
    EXPECT_FALSE(GameService::CheckAndShowInternetPopup()) << "no remote configuration";
    AskForThePopup(false);
    EXPECT_FALSE(GameService::CheckAndShowInternetPopup()) << "switched off remotely";
    AskForThePopup(true);
    network->SetOffline(false);
    EXPECT_FALSE(GameService::CheckAndShowInternetPopup()) << "online";
    EXPECT_FALSE(PopupShown());

    network->SetOffline(true);
    // Moves the clock off 0, so the time noted for the show can be told from the fixture's
    // starting value.
    headless.Frames(30);
    EXPECT_TRUE(GameService::CheckAndShowInternetPopup());
    ASSERT_TRUE(PopupShown());
    auto* popup =
        manager->GetGUI<NoInternetConnectionPopup>(GUIName::GUI_NoInternetConnectionPopupHandler);
    ASSERT_TRUE(popup && popup->data);
    EXPECT_TRUE(popup->data->require);
    EXPECT_EQ(popup->title->text, "No Internet Connection");
    EXPECT_EQ(popup->message->text, "Please check your internet connection and try again.");
    EXPECT_NEAR(GameService::internetCheckTime, 30 * Headless::kFrameTime, 1e-4);

    // Already up: true again, and it is not shown anew.
    headless.Frames(30);
    EXPECT_TRUE(GameService::CheckAndShowInternetPopup());
    // The noted time is still that of the first show although 30 more frames have passed.
    EXPECT_NEAR(GameService::internetCheckTime, 30 * Headless::kFrameTime, 1e-4);
}

// The popup rule is checked before anything else happens: stage 7 is not wound back to 6, no
// loading screen appears and no scene loads.
TEST_F(GameServiceScreensTest, PlayFromStartIsRefusedWhileThePopupRuleApplies) {
    int& loads = CountLoads("Game Scene");
    UseCatalogue(130);
    PlayerPrefs::SetInt("CurrentLevel", 7);
    AskForThePopup(true);
    network->SetOffline(true);

    Service().PlayGameFromStart();
    headless.Frames(10);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(GameService::CurrentLevelIndex(), 7);
    EXPECT_FALSE(manager->IsShowed(GUIName::GUI_LoadingHandler));
}

TEST_F(GameServiceScreensTest, ThePlayCheckShowsThePopupAtMostOncePer15RealSeconds) {
    AskForThePopup(true);
    network->SetOffline(true);
    int shows = 0;
    // Each frame of play checks; a shown popup is closed at once to count the next show.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        headless.Frame();
        GameService::CheckInternet();
        if (PopupShown()) {
            ++shows;
            manager->HideGUI(GUIName::GUI_NoInternetConnectionPopupHandler);
        }
    }
    // Due after 15 s, 30 s: at 15.0x and 30.0x seconds.
    EXPECT_EQ(shows, 2);
    network->SetOffline(false);
    // 20 seconds on, the waiting time is over again, so being online is the one thing that holds
    // the popup back.
    headless.RunFor(20);
    GameService::CheckInternet();
    EXPECT_FALSE(PopupShown());
}

// The round with the switch on comes first, so the round with it off has an earlier impact to
// leave untouched.
TEST_F(GameServiceTest, HapticPlaysAMediumImpactOnlyWithThePlayersSwitchOn) {
    ScopedLogCapture log;
    for (bool on : {true, false}) {
        UserDataService::Instance()->SetEnableHaptic(on);
        EXPECT_EQ(GameService::EnableHaptic(), on);
        const int before = vibration->mediumImpactCount();
        headless.Frames(3);
        GameService::DoHaptic();
        EXPECT_EQ(vibration->mediumImpactCount() - before, on ? 1 : 0) << on;
    }
    EXPECT_EQ(log->Count("[Vibration] HapticMediumImpact"), 1u);
    // The second round ends at frame 6, but the last impact is still from frame 3, so the call
    // with the switch off did not reach the device.
    EXPECT_NEAR(vibration->lastImpactTime(), 3 * Headless::kFrameTime, 1e-9);
}

TEST(VibrationTest, TheDesktopImplementationIsInUseUntilAnotherIsInstalled) {
    platform::Vibration::Use(nullptr);
    auto* desktop = dynamic_cast<platform::DesktopVibration*>(&platform::Vibration::Current());
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->mediumImpactCount(), 0);
    // A time below zero stands for no impact so far, since 0 would be a possible moment on the
    // clock.
    EXPECT_LT(desktop->lastImpactTime(), 0);

    struct Phone : platform::Vibration {
        int calls = 0;
        void HapticMediumImpact() override { ++calls; }
    };
    auto phone = std::make_shared<Phone>();
    platform::Vibration::Use(phone);
    platform::Vibration::Current().HapticMediumImpact();
    EXPECT_EQ(phone->calls, 1);
    // Null brings the desktop implementation back and does not leave Current without one, so later
    // tests do not call into this local type.
    platform::Vibration::Use(nullptr);
    EXPECT_NE(dynamic_cast<platform::DesktopVibration*>(&platform::Vibration::Current()), nullptr);
}

} // namespace
