// The common popups shown through a small screen manager: the pause menu's and the settings
// panel's switches, the hidden developer button, leaving play on real time, the message popup's
// close callback, the no-internet popup's refusal and the loading overlay's timeout.

#include "gui/LoadingOverlay.h"
#include "gui/MessagePopup.h"
#include "gui/NoInternetConnectionPopup.h"
#include "gui/Pause.h"
#include "gui/Settings.h"

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "gui/AudioController.h"
#include "gui/ButtonToggle.h"
#include "gui/GUIHandlers.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/SoundName.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"
#include "platform/Reachability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace engine;
using RArereruza::GUI::GUIAnimationType;
using RArereruza::GUI::GUIAnimShowHide;
using RArereruza::GUI::GUIBase;
using RArereruza::GUI::GUIHandlerBase;
using RArereruza::GUI::GUIParams;
using RArereruza::GUI::GUIStatus;

namespace {

// A quiet clip of `seconds` at 8 kHz.
AudioClipRef Clip(std::string_view name, double seconds) {
    // Length times rate gives the sample count, so 8 s is 64,000 samples and 0.1 s is 800, all
    // with the same small value of 50.
    return std::make_shared<const AudioClip>(
        std::string(name), std::vector<int16_t>(static_cast<size_t>(seconds * 8000), 50), 1, 8000);
}

// Memory-only preferences and a desktop network the test can take offline, for one test.
struct Platform {
    Platform() {
        PlayerPrefs::Use(std::make_shared<Preferences>(""));
        platform::Reachability::Use(network);
    }
    // Use is static, so what it installs is not tied to this object's lifetime. The destructor
    // withdraws both so that one test's stored switches and offline network do not reach the next.
    ~Platform() {
        platform::Reachability::Use(nullptr);
        PlayerPrefs::Use(nullptr);
    }
    // Default member initialisers run before the constructor body, so the network already exists
    // when it is handed over. Tests keep reaching it here to go offline in the middle of a run.
    std::shared_ptr<platform::DesktopReachability> network =
        std::make_shared<platform::DesktopReachability>();
};

// A two-state toggle with no art: its switcher's state is what the player would see.
ButtonToggle& AddToggle(SceneObject& root, const char* name) {
    SceneObject& o = CreateUIObject(name, &root.transform());
    auto& states = o.AddComponent<VisualStateSwitcher>();
    states.AddState(ButtonToggle::kOn);
    states.AddState(ButtonToggle::kOff);
    states.defaultState = 1;
    ButtonToggle& toggle = o.AddComponent<ButtonToggle>();
    toggle.visualState = &states;
    return toggle;
}

Text& AddText(SceneObject& root, const char* name, const char* text) {
    Text& label = CreateUIObject(name, &root.transform()).AddComponent<Text>();
    label.text = text;
    return label;
}

// A screen object as the manager copies it: a canvas, the screen component and what `fill`
// adds.
template <class Screen>
Template ScreenTemplate(std::function<void(SceneObject&, Screen&)> fill = {}) {
    // The screen is built later, after this function has returned, so `fill` is captured by value.
    // An empty `fill` has to be skipped, since calling an empty std::function throws.
    return {"Screen", [fill](SceneObject& root) {
                RectOf(root);
                root.AddComponent<Canvas>();
                Screen& screen = root.AddComponent<Screen>();
                if (fill) fill(root, screen);
            }};
}

// Takes the base class that the pause menu and the settings panel share, so this one function can
// fill the templates of both.
void WithToggles(SceneObject& root, SoundTogglesScreen& screen) {
    screen.musicToggle = &AddToggle(root, "Music");
    screen.soundToggle = &AddToggle(root, "Sound");
    screen.hapticToggle = &AddToggle(root, "Haptic");
}

// Builds a manager with one handler per screen under test, then lets each test show screens by id,
// press their buttons by calling the click methods directly, and advance frames. Results are read
// from the handler's status, the stored preferences, the recorded sounds and the screen's own
// fields.
class CommonPopupsTest : public ::testing::Test {
protected:
    CommonPopupsTest() {
        player.CreateNewUserData();
        SceneObject& root = h.engine().CreateObject("GUIManager");
        // Leaving play loads another scene, and the manager with its handlers has to outlive that
        // load for the test to go on asking about its screens.
        h.engine().DontDestroyOnLoad(root);
        // The root stays inactive while the handlers are added and is switched on at the end, so
        // the manager starts with its list already filled.
        root.SetActive(false);
        manager = &root.AddComponent<GUIManager>();
        // Sized for every id up front, because Add writes to its slot by index and does not grow
        // the list. Ids that are not added keep an empty slot.
        manager->listHandler.assign(GUIName::Count, {});
        // The loading, main menu and game config screens carry no behaviour of their own here,
        // since the tests only show them or ask whether they are showing.
        Add<GUIHandlerBase>(GUIName::GUI_LoadingHandler, ScreenTemplate<GUIBase>());
        Add<GUIHandlerBase>(GUIName::GUI_MainMenuHandler, ScreenTemplate<GUIBase>());
        Add<GUIHandlerBase>(GUIName::GUI_GameConfigHandler, ScreenTemplate<GUIBase>());
        Add<PauseHandler>(GUIName::GUI_PauseHandler, ScreenTemplate<Pause>(WithToggles));
        Add<SettingsHandler>(GUIName::GUI_SettingsHandler, ScreenTemplate<::Settings>(WithToggles));
        Add<MessagePopupHandler>(GUIName::GUI_MessagePopupHandler,
                                 ScreenTemplate<MessagePopup>([](SceneObject& r, MessagePopup& s) {
                                     // These texts are what a show without data must leave in
                                     // place, so they differ from the ones the tests pass in.
                                     s.title = &AddText(r, "Title", "AUTHORED");
                                     s.description = &AddText(r, "Description", "authored");
                                 }));
        Add<NoInternetConnectionPopupHandler>(
            GUIName::GUI_NoInternetConnectionPopupHandler,
            ScreenTemplate<NoInternetConnectionPopup>(
                [](SceneObject& r, NoInternetConnectionPopup& s) {
                    // The panel is a child of its own because the refusal shake scales it, and the
                    // test measures that scale apart from the screen root.
                    s.panel = &CreateUIObject("Panel", &r.transform()).transform();
                    s.title = &AddText(r, "Title", "");
                    s.message = &AddText(r, "Message", "");
                }));
        Add<LoadingOverlayHandler>(GUIName::GUI_LoadingOverlayHandler,
                                   ScreenTemplate<LoadingOverlay>());
        root.SetActive(true);
    }

    template <class Handler>
    GUIHandlerBase& Add(int id, Template screen) {
        // Needs `manager` set and its list sized first, as the holder is parented to the manager
        // and the handler is entered at index `id`. The list keeps only a pointer; the engine's
        // holder object carries the handler.
        SceneObject& holder =
            h.engine().CreateObject("Handler" + std::to_string(id), &manager->transform());
        Handler& handler = holder.AddComponent<Handler>();
        handler.guiTemplateObj = std::move(screen);
        handler.guiName = "Screen" + std::to_string(id);
        manager->listHandler[static_cast<size_t>(id)] = &handler;
        return handler;
    }
    // The message popup zooms in and out over 0.2 s, so its hide takes a while.
    GUIHandlerBase& AnimateMessagePopup() {
        GUIHandlerBase& handler = *manager->Handler(GUIName::GUI_MessagePopupHandler);
        handler.guiAnimType = GUIAnimationType::Scripting;
        handler.showAnim = handler.hideAnim = GUIAnimShowHide::Zoom;
        handler.showCurve = AnimationCurve({{0, 0, 0, 0}, {0.2f, 1, 0, 0}});
        handler.hideCurve = AnimationCurve({{0, 1, 0, 0}, {0.2f, 0, 0, 0}});
        return handler;
    }
    template <class Screen>
    Screen& Show(int id, const GUIParams& parameter = {}) {
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // function must return a reference. `Screen` may be a base of the real screen type, as
        // with SoundTogglesScreen for both pause and settings.
        EXPECT_TRUE(manager->ShowGUI(id, parameter));
        return *manager->GetGUI<Screen>(id);
    }
    GUIStatus Status(int id) const { return manager->Handler(id)->status; }

    // The switches as stored now; an empty object when nothing is stored.
    nlohmann::json Stored() const {
        // Reads the preferences and not the data service, so a test can tell a switch that has
        // been written from one changed only in memory.
        const std::string text = PlayerPrefs::GetString(UserDataService::USER_DATA_PREF);
        return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    }
    // An empty result means silence: either the music source is not playing or it has no clip.
    // Tests compare with an empty string to check that the music stopped.
    std::string MusicPlaying() const {
        const AudioSource& music = *audio.pMusic;
        return music.isPlaying() && music.clip() ? music.clip()->name() : std::string();
    }
    // Filtering by the first effect source keeps music starts out of the count, so one button
    // sound is exactly one entry.
    std::vector<AudioEvent> EffectPlays() const {
        return Audio::recording()->Plays(audio.pSFXAudio[0]->sourceId());
    }

    // Members are built in this order and destroyed in reverse. The fakes come first so that the
    // preferences are replaced before the engine and the services start, and stay in place until
    // those are gone.
    Platform platformFakes;
    Headless h;
    // The lambda is called on the spot, so a reference member can be set up in several steps. The
    // controller needs its clips before use, as the tests identify sounds by these clip names, and
    // it is then fetched through its static accessor.
    AudioController& audio = [this]() -> AudioController& {
        Template t{"[@AudioController]", [](SceneObject& root) {
                       root.AddComponent<AudioController>().ListAudio = {
                           Clip(SoundName::bgm_menu, 8), Clip(SoundName::ingame_music, 8),
                           Clip(SoundName::button, 0.1)};
                   }};
        h.engine().Instantiate(t);
        return *AudioController::Instance();
    }();
    UserDataService& player = *UserDataService::Instance();
    GUIManager* manager = nullptr;
};

// ---- switches --------------------------------------------------------------------------------

TEST_F(CommonPopupsTest, PauseAndSettingsShowThePlayersSwitchesOnTheirToggles) {
    // Sound is set opposite to music and haptic, so a toggle that showed its neighbour's switch on
    // either side of sound would fail.
    player.SetEnableMusic(false);
    player.SetEnableSound(true);
    player.SetEnableHaptic(false);
    for (int id : {GUIName::GUI_PauseHandler, GUIName::GUI_SettingsHandler}) {
        SCOPED_TRACE(id);
        auto& screen = Show<SoundTogglesScreen>(id);
        EXPECT_FALSE(screen.enableMusic);
        EXPECT_TRUE(screen.enableSound);
        EXPECT_FALSE(screen.enableHaptic);
        EXPECT_EQ(screen.musicToggle->visualState->currentState(), ButtonToggle::kOff);
        EXPECT_EQ(screen.soundToggle->visualState->currentState(), ButtonToggle::kOn);
        EXPECT_EQ(screen.hapticToggle->visualState->currentState(), ButtonToggle::kOff);
    }
}

TEST_F(CommonPopupsTest, MusicTurnedOnPlaysTheMenuMusicOverTheMainMenuElseTheInGameMusic) {
    struct Case {
        int screen;
        bool overMainMenu;
        std::string_view music;
    };
    // Both screens share the click code, and what lies underneath decides the track. Settings over
    // the main menu gives the menu music, while pause with no main menu showing gives the in-game
    // music.
    for (const Case& c : {Case{GUIName::GUI_SettingsHandler, true, SoundName::bgm_menu},
                          Case{GUIName::GUI_PauseHandler, false, SoundName::ingame_music}}) {
        SCOPED_TRACE(c.screen);
        // Starting from off makes the first click the one that turns the music on and the second
        // the one that turns it off.
        player.SetEnableMusic(false);
        if (c.overMainMenu) manager->ShowGUI(GUIName::GUI_MainMenuHandler);
        auto& screen = Show<SoundTogglesScreen>(c.screen);

        screen.OnMusicClicked();
        EXPECT_EQ(MusicPlaying(), c.music);
        EXPECT_TRUE(screen.musicToggle->IsOn());
        // If nothing had been saved, the key would be missing, and reading it as a bool would
        // throw and fail the test.
        EXPECT_TRUE(Stored()["EnableMusic"].get<bool>()) << "saved at once";

        screen.OnMusicClicked();
        EXPECT_EQ(MusicPlaying(), "");
        EXPECT_FALSE(Stored()["EnableMusic"].get<bool>());

        // The main menu must be gone before the pause case, or the music would again be chosen as
        // if over the menu.
        manager->CloseAll();
        h.Frame();
    }
}

TEST_F(CommonPopupsTest, SoundTurnedOnPlaysTheButtonSoundOnceAndTurnedOffPlaysNothing) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The switch starts opposite to the wanted result, because a click can only flip it.
        player.SetEnableSound(!on);
        auto& settings = Show<::Settings>(GUIName::GUI_SettingsHandler);
        // Cleared after the show, so that only sounds caused by the click are counted.
        Audio::recording()->Clear();

        settings.OnSFXClicked();
        h.Frame();
        const auto plays = EffectPlays();
        if (on) {
            ASSERT_EQ(plays.size(), 1u);
            EXPECT_EQ(plays[0].clip, SoundName::button);
        } else {
            EXPECT_TRUE(plays.empty());
        }
        EXPECT_EQ(Stored()["EnableSound"].get<bool>(), on) << "saved at once";
        EXPECT_EQ(settings.soundToggle->IsOn(), on);
        manager->CloseAll();
        h.Frame();
    }
}

TEST_F(CommonPopupsTest, TheHapticSwitchIsLeftForThePeriodicSave) {
    // Writes the current switches first, so the stored haptic value is true. Without this there
    // would be no old value to show that the click had not been saved.
    player.Save(true);
    auto& pause = Show<Pause>(GUIName::GUI_PauseHandler);
    ASSERT_TRUE(pause.enableHaptic);

    pause.OnHapticClicked();
    EXPECT_FALSE(player.EnableHaptic());
    EXPECT_FALSE(pause.hapticToggle->IsOn());
    EXPECT_TRUE(player.IsDirty());
    EXPECT_TRUE(Stored()["EnableHaptic"].get<bool>()) << "not written yet";

    // Nothing but frames runs here, so the write that follows comes from the periodic save and not
    // from a call made by the popup.
    h.RunFor(5.2);
    EXPECT_FALSE(Stored()["EnableHaptic"].get<bool>());
}

// ---- settings ---------------------------------------------------------------------------------

TEST_F(CommonPopupsTest, TheHiddenButtonOpensTheDeveloperOptionsOnlyAfterFivePressesInOneShowing) {
    // Presses are counted per showing. Four presses, a close and one more make five in total but
    // only one in the second showing, so nothing opens. Three more make four, and the next is the
    // fifth, which opens the options and sets the count back to 0.
    auto& settings = Show<::Settings>(GUIName::GUI_SettingsHandler);
    for (int i = 0; i < 4; ++i)
        settings.OnShowConfigClicked();
    settings.OnCloseBtnlicked();
    h.Frame();
    ASSERT_EQ(Status(GUIName::GUI_SettingsHandler), GUIStatus::Hidden);

    // The same screen object is used again after a hide, so the `settings` reference taken at the
    // first show stays good for the later presses.
    Show<::Settings>(GUIName::GUI_SettingsHandler).OnShowConfigClicked();
    EXPECT_FALSE(manager->IsShowed(GUIName::GUI_GameConfigHandler));

    for (int i = 0; i < 3; ++i)
        settings.OnShowConfigClicked();
    EXPECT_FALSE(manager->IsShowed(GUIName::GUI_GameConfigHandler));
    settings.OnShowConfigClicked();
    EXPECT_TRUE(manager->IsShowed(GUIName::GUI_GameConfigHandler));
    EXPECT_EQ(settings.count, 0);
}

// ---- pause ------------------------------------------------------------------------------------

TEST_F(CommonPopupsTest, ContinueAndCloseResumePlayOnceAndHide) {
    // Both buttons have the same signature, so one loop can call either through a member pointer.
    // Each round passes its own counter, and exactly 1 rules out a second resume when the hide
    // completes.
    for (auto press : {&Pause::OnContinueBtnlicked, &Pause::OnCloseBtnlicked}) {
        int resumed = 0;
        auto& pause =
            Show<Pause>(GUIName::GUI_PauseHandler, {Pause::Data{[&resumed] { ++resumed; }}});
        (pause.*press)();
        h.Frame();
        EXPECT_EQ(resumed, 1);
        EXPECT_EQ(Status(GUIName::GUI_PauseHandler), GUIStatus::Hidden);
    }
}

TEST_F(CommonPopupsTest, AShowWithNoParametersKeepsTheResumeActionAndOneOfAnotherTypeDropsIt) {
    struct Case {
        GUIParams second;
        int resumed;
    };
    // With no parameters the stored action survives, and Continue brings the count to 1. A string
    // in place of the data drops it, and the count stays 0. Both totals also show that hiding
    // through the manager does not resume play by itself.
    for (const Case& c : {Case{{}, 1}, Case{{std::string("other")}, 0}}) {
        int resumed = 0;
        Show<Pause>(GUIName::GUI_PauseHandler, {Pause::Data{[&resumed] { ++resumed; }}});
        manager->HideGUI(GUIName::GUI_PauseHandler);
        h.Frame();

        Show<Pause>(GUIName::GUI_PauseHandler, c.second).OnContinueBtnlicked();
        EXPECT_EQ(resumed, c.resumed);
        h.Frame();
    }
}

TEST_F(CommonPopupsTest, HomeAndRestartLeaveHalfARealSecondAfterTheHideWithoutResuming) {
    struct Case {
        void (Pause::*press)();
        const char* scene;
    };
    // The scenes are registered with empty builders, so a load can complete and the active scene
    // name can be checked.
    h.engine().RegisterScene(GameService::MAIN_MENU_SCENE, [] {});
    h.engine().RegisterScene(GameService::GAME_SCENE, [] {});
    // Half speed: a wait in game time would take twice as long.
    Time::SetTimeScale(0.5f);
    for (const Case& c : {Case{&Pause::OnHomeBtnlicked, GameService::MAIN_MENU_SCENE},
                          Case{&Pause::OnRechallengeBtnlicked, GameService::GAME_SCENE}}) {
        SCOPED_TRACE(c.scene);
        int resumed = 0;
        auto& pause =
            Show<Pause>(GUIName::GUI_PauseHandler, {Pause::Data{[&resumed] { ++resumed; }}});

        (pause.*c.press)();
        h.Frame();
        EXPECT_EQ(Status(GUIName::GUI_PauseHandler), GUIStatus::Hidden);
        // The wait is 0.5 s of real time. After 0.45 s the loading screen must still be absent,
        // and 0.1 s later it must be up. At half speed only about 0.28 s of game time has passed
        // by then, so a wait in game time would fail the second check.
        h.RunFor(0.45);
        EXPECT_FALSE(manager->IsShowed(GUIName::GUI_LoadingHandler)) << "too early";
        h.RunFor(0.1);
        EXPECT_TRUE(manager->IsShowed(GUIName::GUI_LoadingHandler));
        EXPECT_TRUE(h.RunUntil([&] { return h.engine().activeSceneName() == c.scene; }, 300));
        // Checked after the scene has changed, so a resume fired late, during the wait or the
        // load, would be caught too.
        EXPECT_EQ(resumed, 0);

        manager->CloseAll();
        h.RunFor(1.5);
    }
    // The time scale is set through a static call and does not belong to the fixture, so the test
    // puts it back itself.
    Time::SetTimeScale(1);
}

// ---- message popup ----------------------------------------------------------------------------

TEST_F(CommonPopupsTest, AMessageShowsItsTextsAndWithoutDataKeepsTheAuthoredOnes) {
    // The first show passes no data and the second does. Reading the second result through the
    // same reference also shows that the popup object is reused.
    auto& popup = Show<MessagePopup>(GUIName::GUI_MessagePopupHandler);
    EXPECT_EQ(popup.title->text, "AUTHORED");
    EXPECT_EQ(popup.description->text, "authored");
    popup.OnOKBtnClicked();
    h.Frame();

    Show<MessagePopup>(GUIName::GUI_MessagePopupHandler,
                       {MessagePopup::Data{"Oops", "Something went wrong.", {}}});
    EXPECT_EQ(popup.title->text, "Oops");
    EXPECT_EQ(popup.description->text, "Something went wrong.");
}

TEST_F(CommonPopupsTest, OnCloseFiresOnceAtOnceOnOKAndAtTheEndOfTheHideWhenClosedFromOutside) {
    // Without an animation the hide is over within a frame, and there would be no Hiding state in
    // which to tell an early callback from a late one.
    GUIHandlerBase& handler = AnimateMessagePopup();
    for (bool fromOutside : {false, true}) {
        SCOPED_TRACE(fromOutside);
        int closed = 0;
        auto& popup = Show<MessagePopup>(GUIName::GUI_MessagePopupHandler,
                                         {MessagePopup::Data{"T", "D", [&closed] { ++closed; }}});
        // The popup must be fully shown before it is closed, so that the close starts from a
        // settled state and not in the middle of the zoom in.
        ASSERT_TRUE(h.RunUntil([&] { return handler.IsShowed(); }, 60));

        if (fromOutside)
            manager->HideGUI(GUIName::GUI_MessagePopupHandler);
        else
            popup.OnOKBtnClicked();
        h.Frame();
        ASSERT_EQ(handler.status, GUIStatus::Hiding);
        // During the hide, OK has already fired the callback, while a hide from outside has not.
        // Once Hidden, both counts are 1, so OK must not fire again at the end.
        EXPECT_EQ(closed, fromOutside ? 0 : 1);

        ASSERT_TRUE(h.RunUntil([&] { return handler.status == GUIStatus::Hidden; }, 60));
        EXPECT_EQ(closed, 1);
        // Dropping the data when the hide ends lets go of the callback, so a later showing without
        // data cannot call it again.
        EXPECT_FALSE(popup.data);
    }
}

// ---- no internet ------------------------------------------------------------------------------

TEST_F(CommonPopupsTest, TheNoInternetPopupOnlyShakesWhileRequiredAndOffline) {
    struct Case {
        bool require, offline, hides;
    };
    // Only a required connection that is missing keeps the popup open. Being online, or not
    // requiring a connection, is each enough to let it close.
    for (const Case& c :
         {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.require << c.offline);
        platformFakes.network->SetOffline(c.offline);
        auto& popup = Show<NoInternetConnectionPopup>(
            GUIName::GUI_NoInternetConnectionPopupHandler,
            {NoInternetConnectionPopup::Data{"No Internet Connection", "Check it.", c.require}});
        EXPECT_EQ(popup.title->text, "No Internet Connection");
        EXPECT_EQ(popup.message->text, "Check it.");
        Transform& panel = *popup.panel;
        // A tween already on the panel is stopped by the shake.
        DOScale(panel, 3, 10);
        h.Frame();

        popup.OnClose();
        h.Frame();
        if (c.hides) {
            EXPECT_EQ(Status(GUIName::GUI_NoInternetConnectionPopupHandler), GUIStatus::Hidden);
            continue;
        }
        EXPECT_TRUE(manager->IsShowed(GUIName::GUI_NoInternetConnectionPopupHandler));
        // The scale must stay within 0.1 of 1 in each of the 30 frames, with a little room for
        // float error. It must also move more than 0.02 away at some point, or a panel that never
        // moved would pass.
        float furthest = 0;
        for (int i = 0; i < 30; ++i) {
            furthest = std::max(furthest, std::abs(panel.localScale().x - 1));
            EXPECT_LE(std::abs(panel.localScale().x - 1), 0.1f + 1e-4f);
            h.Frame();
        }
        EXPECT_GT(furthest, 0.02f) << "it shakes";
        // Gives the shake time to finish, after which the scale must be exactly back at 1 with no
        // tween left on the panel.
        h.RunFor(0.5);
        EXPECT_FLOAT_EQ(panel.localScale().x, 1);
        EXPECT_FLOAT_EQ(panel.localScale().y, 1);
        EXPECT_FALSE(Tweens::IsTweening(&panel));
        // The popup has just refused to close itself, so the manager hides it to let the next case
        // start from Hidden.
        manager->HideGUI(GUIName::GUI_NoInternetConnectionPopupHandler);
        h.Frame();
    }
}

TEST_F(CommonPopupsTest, TheNoInternetPopupShownWithoutDataSaysSoAndStillCloses) {
    // The capture has to exist before the show, since that is when the message is logged.
    ScopedLogCapture log;
    platformFakes.network->SetOffline(true);
    auto& popup = Show<NoInternetConnectionPopup>(GUIName::GUI_NoInternetConnectionPopupHandler);
    EXPECT_TRUE(log->Contains("[NoInternetConnectionPopup] Shown without its data"));
    // Without data there is no requirement to enforce, so the popup closes even though the network
    // is offline and the player is not left stuck behind it.
    popup.OnClose();
    h.Frame();
    EXPECT_EQ(Status(GUIName::GUI_NoInternetConnectionPopupHandler), GUIStatus::Hidden);
}

// ---- loading overlay --------------------------------------------------------------------------

TEST_F(CommonPopupsTest, TheOverlayHidesItselfWhenItsTimeoutOfGameSecondsRunsOut) {
    Time::SetTimeScale(0.5f);
    auto& overlay =
        Show<LoadingOverlay>(GUIName::GUI_LoadingOverlayHandler, {LoadingOverlay::Data{30}});
    EXPECT_FLOAT_EQ(overlay.timer, 30);
    // At half speed 30 game seconds take 60 real ones. After 59.8 s the timer has used 29.9 and
    // the overlay stays; 0.4 s later it has used 30.1 and the overlay is hidden.
    h.RunFor(59.8);
    EXPECT_TRUE(manager->IsShowed(GUIName::GUI_LoadingOverlayHandler));
    h.RunFor(0.4);
    EXPECT_EQ(Status(GUIName::GUI_LoadingOverlayHandler), GUIStatus::Hidden);
    EXPECT_FALSE(overlay.data);
    Time::SetTimeScale(1);
}

TEST_F(CommonPopupsTest, TheOverlayWithoutDataNeverHidesItself) {
    auto& overlay = Show<LoadingOverlay>(GUIName::GUI_LoadingOverlayHandler);
    // A timer of 0 here means no countdown at all and not one that has already run out, so the
    // overlay stays up for the full two minutes.
    EXPECT_FLOAT_EQ(overlay.timer, 0);
    h.RunFor(120);
    EXPECT_TRUE(manager->IsShowed(GUIName::GUI_LoadingOverlayHandler));
}

} // namespace
