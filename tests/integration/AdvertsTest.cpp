// Adverts through the game: every booster offer paid by a watched rewarded advert, an advert
// closed early that pays nothing, no fill with the failure path and the loading panel's time-out,
// a reward that arrives after its level is gone, and the interstitial after a hard win under the
// pacing rule.

#include "analytics/FirebaseConfig.h"
#include "analytics/GameConfig.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "gameplay/BoardHole.h"
#include "gameplay/GameManager.h"
#include "gameplay/boosters/Booster.h"
#include "gameplay/boosters/BoosterConfig.h"
#include "gameplay/boosters/PowerUpButton.h"
#include "gui/AudioController.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/DevTool.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"
#include "monetisation/AdsService.h"
#include "monetisation/AdsServiceIronSource.h"
#include "monetisation/AdsTestScreen.h"
#include "monetisation/GoogleMobileAdsHelper.h"
#include "platform/ads/AdSimulation.h"
#include "platform/ads/MediationNetwork.h"
#include "platform/ads/MobileAds.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"
#include "support/ScreenPress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

using namespace scenes;
using RArereruza::Services::AdsService;

namespace {

// A plank on b1 and b2, two free holes and a reward hole "r1" clear of the plank's swing.
std::string Stage() {
    // The tests reach the pieces by these names: Move takes b2 to h1, and the bonus-hole case taps
    // r1, so renaming one here means changing them too.
    return LevelDocument({BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}),
                          BoltCell("b2", {1.65f, 2}), HoleCell("h1", {-3, -4}),
                          HoleCell("h2", {3, -4}), HoleCell("r1", {0, -2}, true)});
}

using testsupport::kTransitionFrames;

// A data folder whose settings file holds `adsSettings` (the "ads" object), removed afterwards.
struct SettingsFolder {
    // The process id keeps test processes running side by side apart, and the counter keeps apart
    // the folders made within one process.
    explicit SettingsFolder(const std::string& adsSettings) {
        path =
            (std::filesystem::temp_directory_path() /
             ("boltwood-adverts-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
        std::filesystem::create_directories(path);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a game can read it. An argument of {"noFill": true} gives {"ads":
        // {"noFill": true}}.
        std::ofstream(path + "/settings.json") << R"({"ads": )" << adsSettings << "}";
    }
    ~SettingsFolder() {
        std::error_code ignored;
        // The overload with an error code does not throw on a failed removal, as a destructor must
        // not.
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
    static inline int counter = 0;
};

class AdvertsTest : public ::testing::Test {
protected:
    // The stage as both stages at `startIndex`, with the adverts as `adverts` says.
    void Start(GameFixtureOptions::Adverts adverts = GameFixtureOptions::Adverts::Scripted,
               float seconds = 120, int startIndex = 0, const std::string& dataFolder = {},
               bool vip = false) {
        GameFixtureOptions options = GameFixtureOptions::OneStage(Stage());
        // Eight copies, so that a startIndex from 0 to 7 has a stage to play; the interstitial
        // cases go up to 7.
        options.stages = {Stage(), Stage(), Stage(), Stage(), Stage(), Stage(), Stage(), Stage()};
        options.values = SceneValues{seconds, -1};
        options.adverts = adverts;
        options.startIndex = startIndex;
        options.dataFolder = dataFolder;
        options.vip = vip;
        fixture = std::make_unique<GameFixture>(options);
        for (std::string_view id : BoosterConfig::BoosterIds)
            engine::PlayerPrefs::SetInt(PowerUpButton::FIRST_TIME_PREFIX + std::string(id), 1);
        fixture->Frames(1);
        // In a helper an ASSERT returns from the helper alone, so a level that never starts also
        // skips the stock being emptied below, while the calling test runs on with its failure
        // recorded.
        ASSERT_TRUE(fixture->RunUntilPlaying());
        // With no tickets and no stock there is nothing to pay with but the advert, so pressing a
        // booster opens its offer. The tests also count rewards from these zeros.
        Player().SetTicket(0);
        Player().SetBoosterUndo(0);
        Player().SetBoosterUnscrew(0);
        Player().SetBoosterReplay(0);
    }

    GameManager& Game() { return fixture->game(); }
    UserDataService& Player() { return *UserDataService::Instance(); }
    GUIManager& Screens() { return *GUIManager::Get(); }
    // Dereferenced without a check, so it is for use after Start, once the game and its services
    // are up.
    AdsService& Ads() { return *AdsService::InstanceOrNull(); }
    bool Shown(int id) { return Screens().IsShowed(id); }
    void Press(int screen, const char* path) {
        testsupport::PressScreenButton(*fixture, screen, path);
    }
    void Press(PowerUpButton* booster) { testsupport::PressBooster(*fixture, booster); }
    // Gives undo something to take back. The half second lets the move settle before a booster is
    // pressed.
    void Move() { fixture->Play({PickBolt("b2"), TapHole("h1"), Wait(0.5f)}); }
    // The service, its adapter and the panel are looked up afresh on each call. A missing adapter
    // or a panel not yet made counts as not shown.
    bool LoadingPanelShown() {
        auto* adapter = Ads().Ads();
        return adapter && adapter->instanceLoading && adapter->instanceLoading->activeSelf();
    }

    // Empty until Start builds it, because each test chooses its own options. The helpers that go
    // through it need Start first.
    std::unique_ptr<GameFixture> fixture;
    // The controller of the level the offer was opened in.
    engine::Ref<GameManager> openedIn;
};

// ---- each booster paid by a watched advert ----------------------------------------------------

struct WatchCase {
    const char* name;
    const char* placement;
    // Opens the booster's offer from play.
    std::function<void(AdvertsTest&)> open;
    // What the paid booster did.
    std::function<void(AdvertsTest&)> check;
    // The two time-up cases shorten this to 2, so that the clock runs out by itself.
    float seconds = 120;
    int startIndex = 0;
};

// GoogleTest prints a failing case through this, so it shows the name rather than the bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const WatchCase& c) {
    return out << c.name;
}

// The table's lambdas stand outside the class and cannot reach protected members, so the ones they
// need are made public here. WatchCase comes before this class and takes the base type; the
// lambdas cast down, which holds because this suite is the one that passes itself in.
class AdvertsWatchTest : public AdvertsTest, public ::testing::WithParamInterface<WatchCase> {
public:
    using AdvertsTest::fixture;
    using AdvertsTest::Game;
    using AdvertsTest::Move;
    using AdvertsTest::openedIn;
    using AdvertsTest::Player;
    using AdvertsTest::Press;
    using AdvertsTest::Shown;
};

TEST_P(AdvertsWatchTest, AWatchedAdvertPaysTheOfferWithNoTicketsAndNoUse) {
    const WatchCase& c = GetParam();
    Start(GameFixtureOptions::Adverts::Scripted, c.seconds, c.startIndex);
    // Kept before the offer opens, so that the retry cases can later tell this controller from the
    // one that replaces it.
    openedIn = GameManager::instance;
    c.open(*this);
    // An ASSERT inside the case's open function ends that function only. This check then stops the
    // test if the offer never came up.
    ASSERT_TRUE(Shown(GUIName::GUI_BoosterHandler));
    auto* offer = Screens().GetGUI<Booster>(GUIName::GUI_BoosterHandler);
    ASSERT_TRUE(offer->watchBtn->activeSelf());
    // Copied as a string, since it is used again after the offer has closed.
    const std::string id = offer->data()->booster->id;
    const int used = Player().GetBoosterUsedTime(id);
    Press(GUIName::GUI_BoosterHandler, "Panel/Watch");
    // Read straight after the press, before a frame runs: the placement is set by the request, not
    // by the advert's end.
    EXPECT_EQ(Ads().CurrentAdPlacement(), c.placement);
    EXPECT_EQ(Ads().CurrentPlacement(), c.placement);
    // The scripted advert needs no input, so these frames are enough for it to pay and for the
    // offer to close.
    fixture->Frames(kTransitionFrames);
    EXPECT_FALSE(Shown(GUIName::GUI_BoosterHandler));
    EXPECT_EQ(Player().Ticket(), 0);
    EXPECT_EQ(Player().GetBoosterUsedTime(id), used) << "an advert is not a use";
    EXPECT_FALSE(LoadingPanelShown());
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    EveryBooster, AdvertsWatchTest,
    ::testing::Values(
        WatchCase{"Undo", "ad_rewarded_boost_undo",
                  [](AdvertsTest& fx) {
                      static_cast<AdvertsWatchTest&>(fx).Move();
                      static_cast<AdvertsWatchTest&>(fx).Press(
                          static_cast<AdvertsWatchTest&>(fx).Game().undoBtn.get());
                  },
                  [](AdvertsTest& fx) {
                      auto& w = static_cast<AdvertsWatchTest&>(fx);
                      // Start left the stock at 0, so the advert alone leaves 2 there, besides
                      // taking the move back.
                      EXPECT_EQ(w.Player().boosterUndo(), 2);
                      EXPECT_FALSE(w.Game().undoBtn->canUndo) << "the move was taken back";
                      EXPECT_FALSE(w.Game().isPaused);
                  }},
        WatchCase{"Unscrew", "ad_rewarded_boost_unscrew",
                  [](AdvertsTest& fx) {
                      auto& w = static_cast<AdvertsWatchTest&>(fx);
                      w.Press(w.Game().unscrewBtn.get());
                  },
                  [](AdvertsTest& fx) {
                      auto& w = static_cast<AdvertsWatchTest&>(fx);
                      // The reward is spent at once on switching the unscrew mode on, so the stock
                      // stays at 0, unlike undo's 2.
                      EXPECT_TRUE(w.Game().unsrcew);
                      EXPECT_EQ(w.Player().boosterUnscrew(), 0);
                  }},
        WatchCase{"Retry", "ad_rewarded_boost_retry",
                  [](AdvertsTest& fx) {
                      auto& w = static_cast<AdvertsWatchTest&>(fx);
                      w.Press(w.Game().retryBtn.get());
                  },
                  [](AdvertsTest& fx) {
                      auto& w = static_cast<AdvertsWatchTest&>(fx);
                      // Both halves are needed: the instance is already set while the old level
                      // stands, so only the old reference going empty shows that a new controller
                      // took over.
                      ASSERT_TRUE(w.fixture->headless().RunUntil(
                          [&] { return !w.openedIn && GameManager::instance; }, 60 * 10))
                          << "the stage is played again";
                      // The stage started at index 1 and is still at 1, so a retry neither
                      // advances nor resets the progress.
                      EXPECT_EQ(w.fixture->StoredLevel(), 1);
                  },
                  120, 1},
        WatchCase{"UnlockHole", "ad_rewarded_boost_bonushole",
                  [](AdvertsTest& fx) {
                      auto& w = static_cast<AdvertsWatchTest&>(fx);
                      // This offer opens from a piece on the board instead of a booster button.
                      // The frames after the tap give it time to open before the test looks for
                      // it.
                      w.fixture->TapPiece("r1");
                      w.fixture->Frames(kTransitionFrames);
                  },
                  [](AdvertsTest& fx) {
                      auto& w = static_cast<AdvertsWatchTest&>(fx);
                      EXPECT_FALSE(w.fixture->PieceAs<BoardHole>("r1")->Reward);
                  }},
        WatchCase{"BonusTimeAtTimeUp", "ad_rewarded_boost_timeup_60sec",
                  [](AdvertsTest& fx) {
                      auto& w = static_cast<AdvertsWatchTest&>(fx);
                      // The clock starts at 2 seconds, so the time-up screen comes without a move.
                      // The limit is there to fail the case instead of waiting for ever.
                      ASSERT_TRUE(w.fixture->headless().RunUntil(
                          [&] { return w.Shown(GUIName::GUI_TimeUpHandler); }, 60 * 30));
                      w.Press(GUIName::GUI_TimeUpHandler, "Panel/AddTime");
                  },
                  [](AdvertsTest& fx) {
                      auto& w = static_cast<AdvertsWatchTest&>(fx);
                      EXPECT_FALSE(w.Shown(GUIName::GUI_TimeUpHandler));
                      EXPECT_FALSE(w.Game().isGameFinished);
                      // The bound lies just under the 60 seconds paid, leaving room for time
                      // already gone from the clock by this check.
                      EXPECT_GT(w.Game().targetTime, 59);
                  },
                  2},
        WatchCase{"RetryAtTimeUp", "ad_rewarded_boost_retry",
                  [](AdvertsTest& fx) {
                      auto& w = static_cast<AdvertsWatchTest&>(fx);
                      ASSERT_TRUE(w.fixture->headless().RunUntil(
                          [&] { return w.Shown(GUIName::GUI_TimeUpHandler); }, 60 * 30));
                      // Same placement as the retry button during play, though the offer is opened
                      // from the time-up screen.
                      w.Press(GUIName::GUI_TimeUpHandler, "Panel/Retry");
                  },
                  [](AdvertsTest& fx) {
                      auto& w = static_cast<AdvertsWatchTest&>(fx);
                      EXPECT_FALSE(w.Shown(GUIName::GUI_TimeUpHandler));
                      ASSERT_TRUE(w.fixture->headless().RunUntil(
                          [&] { return !w.openedIn && GameManager::instance; }, 60 * 10));
                  },
                  2}),
    [](const ::testing::TestParamInfo<WatchCase>& p) { return std::string(p.param.name); });

// ---- on screen: closed early, watched to the end
// -------------------------------------------------

TEST_F(AdvertsTest, AnAdvertClosedEarlyPaysNothingAndOneWatchedToTheEndPays) {
    // In this mode the advert is a screen that stays until it is closed, so the test can leave it
    // before or after the reward is earned.
    Start(GameFixtureOptions::Adverts::OnScreen);
    // The banner asked for at the level's start shows once it has loaded.
    fixture->RunFor(1.5);
    EXPECT_TRUE(Shown(GUIName::GUI_TestBannerHandler));
    Move();
    Press(Game().undoBtn.get());
    Press(GUIName::GUI_BoosterHandler, "Panel/Watch");
    ASSERT_TRUE(Shown(GUIName::GUI_TestAdHandler));
    EXPECT_TRUE(AudioController::Instance()->pMusic->isPaused()) << "the music waits";
    auto* advert = Screens().GetGUI<AdsTestScreen>(GUIName::GUI_TestAdHandler);
    EXPECT_EQ(advert->kindTxt->text, "REWARDED VIDEO");
    EXPECT_EQ(advert->placementTxt->text, "ad_rewarded_boost_undo");
    fixture->RunFor(2);
    // Two seconds have run and three are left, so closing now comes before the reward.
    EXPECT_EQ(advert->countdownTxt->text, "REWARD IN 3");
    Press(GUIName::GUI_TestAdHandler, "Panel/Close");
    fixture->Frames(kTransitionFrames);
    EXPECT_FALSE(Shown(GUIName::GUI_TestAdHandler));
    EXPECT_TRUE(Shown(GUIName::GUI_BoosterHandler)) << "the offer stays open";
    EXPECT_FALSE(AudioController::Instance()->pMusic->isPaused());
    EXPECT_EQ(Player().boosterUndo(), 0);
    // Neither the stock nor the move changed, so the same offer can be tried again below.
    EXPECT_TRUE(Game().undoBtn->canUndo);
    EXPECT_FALSE(LoadingPanelShown());

    // The next advert has loaded by now; this one is watched to the end.
    fixture->RunFor(1.5);
    Press(GUIName::GUI_BoosterHandler, "Panel/Watch");
    ASSERT_TRUE(Shown(GUIName::GUI_TestAdHandler));
    // The extra 0.2 seconds carry the countdown past its end, so the text has changed before the
    // advert is closed.
    fixture->RunFor(AdsTestScreen::kRewardedSeconds + 0.2);
    // The pointer comes from the first showing, so this relies on the GUI manager keeping the
    // screen between showings.
    EXPECT_EQ(advert->countdownTxt->text, "REWARD EARNED");
    Press(GUIName::GUI_TestAdHandler, "Panel/Close");
    fixture->Frames(kTransitionFrames);
    EXPECT_FALSE(Shown(GUIName::GUI_BoosterHandler));
    EXPECT_EQ(Player().boosterUndo(), 2);
    EXPECT_FALSE(Game().undoBtn->canUndo);
}

// ---- no fill -----------------------------------------------------------------------------------

TEST_F(AdvertsTest, NoFillShowsTheLoadingPanelThenFailsAndThePanelGoesAfterThirtySeconds) {
    // With no fill the network never has an advert ready, so the request can only end in the
    // time-out.
    SettingsFolder folder(R"({"noFill": true})");
    Start(GameFixtureOptions::Adverts::Scripted, 120, 0, folder.path);
    Move();
    Press(Game().undoBtn.get());
    Press(GUIName::GUI_BoosterHandler, "Panel/Watch");
    EXPECT_TRUE(LoadingPanelShown());
    // Just past the adapter's wait of 5 seconds for an advert, so its failure path has run.
    fixture->RunFor(5.5);
    EXPECT_TRUE(fixture->log().Contains("LogEventVideoAdsShowNotReady :: Timeout"));
    EXPECT_TRUE(Shown(GUIName::GUI_BoosterHandler)) << "nothing was paid; the offer stays";
    EXPECT_EQ(Player().boosterUndo(), 0);
    EXPECT_TRUE(LoadingPanelShown());
    // The panel has its own clock, longer than the advert's wait: 5.5 + 24 is 29.5 seconds and it
    // still stands, and one more second makes 30.5 and it is gone.
    fixture->RunFor(24);
    EXPECT_TRUE(LoadingPanelShown());
    fixture->RunFor(1);
    EXPECT_FALSE(LoadingPanelShown());
    EXPECT_FALSE(Ads().Ads()->onRewardedFailed) << "the failed callback fired and was cleared";
}

// ---- a reward after its level is gone
// ------------------------------------------------------------

TEST_F(AdvertsTest, ARewardArrivingAfterTheLevelIsGoneGoesToTheStock) {
    SettingsFolder folder(R"({"noFill": true})");
    Start(GameFixtureOptions::Adverts::Scripted, 120, 0, folder.path);
    Move();
    Press(Game().undoBtn.get());
    // No advert is loaded: the adapter waits up to 5 s for one.
    Press(GUIName::GUI_BoosterHandler, "Panel/Watch");
    ASSERT_TRUE(LoadingPanelShown());

    // The player goes home while it loads; the level, its controller and its offer go.
    const engine::Ref<GameManager> level = GameManager::instance;
    GameService::Instance()->GoToHome();
    // The reference goes empty when the controller is destroyed. Waiting for that makes sure the
    // reward finds no level to act on.
    ASSERT_TRUE(fixture->headless().RunUntil([&] { return !level; }, 60 * 3));
    EXPECT_FALSE(Shown(GUIName::GUI_BoosterHandler));

    // Then the advert fills, shows and is watched.
    platform::ads::AdNetworkSettings fill = platform::ads::AdSimulation::Shared()->settings();
    // Works on a copy of the current settings, so that only the fill changes when it is handed
    // back.
    fill.noFill = false;
    platform::ads::AdSimulation::Shared()->SetSettings(fill);
    // Asks for a new advert now that one can be filled. The show requested earlier is still
    // waiting and takes it as soon as it loads.
    Ads().Ads()->RequestReward();
    fixture->Frames(5);
    // One is stored, against the 2 left and a move taken back when the offer is still open.
    EXPECT_EQ(Player().boosterUndo(), 1);
    EXPECT_TRUE(fixture->log().Contains(
        "[Booster] The advert for UNDO ended after its offer closed: one added to the stock"));
    EXPECT_FALSE(LoadingPanelShown());
}

// ---- the advert-free player
// ------------------------------------------------------------------------

TEST_F(AdvertsTest, AVipPlayerGetsNoBannerButTheRewardedAdvertsAsked) {
    // The empty braces stand for the data folder, which comes before the VIP flag in the
    // parameters.
    Start(GameFixtureOptions::Adverts::Scripted, 120, 0, {}, true);
    fixture->RunFor(2);
    // A cast to a reference throws if the current network is not the simulated one, so the test
    // fails here instead of reading a wrong object.
    auto& network = dynamic_cast<platform::ads::SimulatedMediationNetwork&>(
        platform::ads::MediationNetwork::Current());
    // The banner is loaded and still not showing, so what the VIP flag prevents is the showing,
    // not the request.
    EXPECT_TRUE(network.bannerLoaded());
    EXPECT_FALSE(network.bannerShowing());
    Move();
    Press(Game().undoBtn.get());
    Press(GUIName::GUI_BoosterHandler, "Panel/Watch");
    fixture->Frames(kTransitionFrames);
    EXPECT_EQ(Player().boosterUndo(), 2);
}

// ---- the player's return, the developer options -------------------------------------------------

TEST_F(AdvertsTest, AReturnToTheGameShowsAnAppOpenAdvertUnlessTheGameJustShowedOne) {
    Start();
    auto* ads =
        dynamic_cast<platform::ads::SimulatedMobileAds*>(&platform::ads::MobileAds::Current());
    ASSERT_NE(ads, nullptr);
    // Counted from here, so that an advert shown during the start does not upset the sums below.
    const int before = ads->shows();
    // One trip away and back. The frames after the return give the app-open advert its chance to
    // show, so an unchanged count means it was held back.
    auto leaveAndReturn = [&] {
        fixture->engine().ApplicationPause(true);
        fixture->engine().ApplicationPause(false);
        fixture->Frames(3);
    };
    leaveAndReturn();
    EXPECT_EQ(ads->shows(), before + 1);
    // Back from the service's own rewarded advert: no app-open advert on top of it.
    Move();
    Press(Game().undoBtn.get());
    Press(GUIName::GUI_BoosterHandler, "Panel/Watch");
    leaveAndReturn();
    EXPECT_EQ(ads->shows(), before + 1);
    // The purchase sheet's skip.
    GoogleMobileAdsHelper::DontShowNextCall();
    // The skip covers one return only: this one leaves the count at one above the start, and the
    // next brings it to two.
    leaveAndReturn();
    EXPECT_EQ(ads->shows(), before + 1);
    leaveAndReturn();
    EXPECT_EQ(ads->shows(), before + 2);
}

TEST_F(AdvertsTest, TheDeveloperSwitchPutsTheAdvertsInDebugModeAndTheDebuggerShowsTheNetwork) {
    Start();
    Screens().ShowGUI(GUIName::GUI_GameConfigHandler);
    fixture->Frames(kTransitionFrames);
    auto* options = Screens().GetGUI<GameConfig>(GUIName::GUI_GameConfigHandler);
    ASSERT_NE(options, nullptr);
    // Goes through the toggle, not DevTool, so the test covers the path from the screen to the
    // stored switch and on to the adapter.
    options->disableAdsToggle->SetIsOn(true);
    EXPECT_TRUE(DevTool::DisableAds());
    EXPECT_TRUE(Ads().Ads()->IsDebugMode());

    // A rewarded advert now pays at once, with no advert and no panel.
    Screens().HideGUI(GUIName::GUI_GameConfigHandler);
    fixture->Frames(kTransitionFrames);
    Move();
    Press(Game().undoBtn.get());
    auto& network = dynamic_cast<platform::ads::SimulatedMediationNetwork&>(
        platform::ads::MediationNetwork::Current());
    // Taken before the press; an equal number afterwards shows that the reward came without the
    // network showing anything.
    const size_t impressions = network.impressions().size();
    Press(GUIName::GUI_BoosterHandler, "Panel/Watch");
    // No frame has run since the press, so the reward and the closing of the offer both happen
    // inside the call.
    EXPECT_FALSE(Shown(GUIName::GUI_BoosterHandler));
    EXPECT_EQ(Player().boosterUndo(), 2);
    EXPECT_EQ(network.impressions().size(), impressions);

    const int launches = network.testSuiteLaunches();
    // Called directly, as the options screen was hidden above and its button cannot be pressed.
    options->OnMediationDebuggerBtnClicked();
    fixture->Frames(kTransitionFrames);
    EXPECT_EQ(network.testSuiteLaunches(), launches + 1);
    EXPECT_TRUE(Shown(GUIName::GUI_MessagePopupHandler));
}

// ---- the interstitial after a win
// ----------------------------------------------------------------

struct InterstitialCase {
    const char* name;
    // The stage played: odd is a level's hard stage.
    int startIndex;
    // The least number of seconds between two interstitials, handed to the game as its remote
    // configuration.
    int adsInterval = 1;
    // Seconds since the last interstitial of the run; none for the first.
    std::optional<double> sinceLast;
    bool shown = false;
    bool vip = false;
    bool developerSwitch = false;
};

// Lets a failure name its row of the table.
std::ostream& operator<<(std::ostream& out, const InterstitialCase& c) {
    return out << c.name;
}

class AdvertsInterstitialTest : public AdvertsTest,
                                public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(AdvertsInterstitialTest, FollowsTheWinAsThePacingSays) {
    const InterstitialCase& c = GetParam();
    Start(GameFixtureOptions::Adverts::Scripted, 120, c.startIndex, {}, c.vip);
    FirebaseConfig config;
    config.adsInterval = c.adsInterval;
    // Set once the game is running, because Start brings up the service that takes it, and before
    // the win that reads it.
    GameService::Instance()->SetAdsRemoteConfig(config);
    if (c.developerSwitch) DevTool::SetDisableAds(true);
    if (c.sinceLast)
        Ads().SetLastInterstitialAdsDateTime(engine::Time::LocalNow() -
                                             std::chrono::duration_cast<engine::DateTime::duration>(
                                                 std::chrono::duration<double>(*c.sinceLast)));
    // Read after the time may have been moved back, so that the comparisons below see only what
    // the win changes.
    const auto before = Ads().lastInterstitialAdsDateTime();
    Game().ForceWin();
    // Long enough for the win to play out and for an interstitial to be asked for, so a count of 0
    // means it was refused and not merely late.
    fixture->RunFor(10);
    EXPECT_EQ(Ads().interstitialShowedCount(), c.shown ? 1 : 0);
    if (c.shown) {
        EXPECT_EQ(Ads().CurrentPlacement(), "ad_interstitial_win");
        EXPECT_NE(Ads().lastInterstitialAdsDateTime(), before);
    } else {
        // A win without an advert must leave the time alone, or a refused interstitial would push
        // the next one further off.
        EXPECT_EQ(Ads().lastInterstitialAdsDateTime(), before);
    }
}

// Two stages make a level, so index 5 is level three's hard stage, 4 its normal one, 3 level two's
// hard one and 7 level four's. With an interval of 60, an advert 30 seconds ago holds the next one
// back and one 61 seconds ago does not. The last two rows repeat the first, which shows one, with
// a single flag changed.
INSTANTIATE_TEST_SUITE_P(
    Table, AdvertsInterstitialTest,
    ::testing::Values(
        InterstitialCase{"HardLevelThreeFirstOfTheRun", 5, 1, std::nullopt, true},
        InterstitialCase{"NormalStageOfLevelThree", 4, 1, std::nullopt, false},
        InterstitialCase{"HardLevelTwoBelowTheFirstLevel", 3, 1, std::nullopt, false},
        InterstitialCase{"HardLevelFourThirtySecondsAfterTheLastOfSixty", 7, 60, 30, false},
        InterstitialCase{"HardLevelFourSixtyOneSecondsAfterTheLastOfSixty", 7, 60, 61, true},
        InterstitialCase{"VipPlayer", 5, 1, std::nullopt, false, true},
        InterstitialCase{"DeveloperSwitch", 5, 1, std::nullopt, false, false, true}),
    [](const ::testing::TestParamInfo<InterstitialCase>& p) { return std::string(p.param.name); });

} // namespace
