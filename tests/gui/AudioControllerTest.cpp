// The sound service on the headless recording device: music fades and switches under the injected
// clock, settling a fade, pause and resume, effect channels, and the player's switches.

#include "gui/AudioController.h"

#include "engine/audio/Audio.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "gui/SoundName.h"
#include "meta/UserDataService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A quiet clip of `seconds` at 8 kHz.
AudioClipRef Clip(std::string_view name, double seconds) {
    // The sample count is cut to a whole number: 0.1 s gives 800 samples, 8 s gives 64000.
    return std::make_shared<const AudioClip>(
        std::string(name), std::vector<int16_t>(static_cast<size_t>(seconds * 8000), 50), 1, 8000);
}

// A memory-only preference store for the player record, installed for one test.
struct FreshPrefs {
    FreshPrefs() { PlayerPrefs::Use(std::make_shared<Preferences>("")); }
    ~FreshPrefs() { PlayerPrefs::Use(nullptr); }
};

class AudioControllerTest : public ::testing::Test {
protected:
    // A controller whose library holds short clips, set before it wakes as an editor would.
    AudioController& MakeController() {
        // The template's callback fills ListAudio while the object is being built. Instance then
        // finds this controller instead of making one with the shipped library, as it does when
        // none exists.
        Template t{"[@AudioController]", [this](SceneObject& root) {
                       root.AddComponent<AudioController>().ListAudio = clips;
                   }};
        headless.engine().Instantiate(t);
        return *AudioController::Instance();
    }
    RecordingAudioDevice& Record() { return *Audio::recording(); }
    double Now() { return headless.clock().RealSeconds(); }
    AudioSource& Music() { return *controller.pMusic; }
    // Silence gives an empty name, so comparing the result with a clip's name checks both that the
    // music is playing and which clip it is.
    std::string MusicClip() {
        return Music().isPlaying() && Music().clip() ? Music().clip()->name() : std::string();
    }
    // Events of one kind on the music source, from the record's `from`-th event on.
    std::vector<AudioEvent> MusicEvents(AudioEvent::Kind kind, size_t from = 0) {
        // Taking the record's size before an action and passing it as `from` leaves out what came
        // earlier. The events are copied, so a result stays usable after later frames add to the
        // record.
        std::vector<AudioEvent> out;
        const auto& all = Record().events();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].kind == kind && all[i].source == Music().sourceId()) out.push_back(all[i]);
        return out;
    }
    UserDataService& Player() { return *UserDataService::Instance(); }

    // The order of these members matters. The preferences are installed before the engine starts
    // and removed after it is gone, and the controller comes last because building it uses both
    // the engine and the clips.
    FreshPrefs prefs;
    Headless headless;
    // Tests reach into this list by position: clips[3] is "piece-touch1" and clips[4] is
    // "piece-touch2".
    std::vector<AudioClipRef> clips{Clip(SoundName::bgm_menu, 8), Clip(SoundName::ingame_music, 8),
                                    Clip(SoundName::button, 0.1), Clip("piece-touch1", 0.2),
                                    Clip("piece-touch2", 0.2)};
    AudioController& controller = MakeController();
};

TEST(AudioControllerServiceTest, MakesItsChannelsAndHoldsEveryShippedSoundTheGamePlays) {
    FreshPrefs prefs;
    Headless fresh;
    // No template is used here, so Instance makes the service itself and the library is the
    // shipped one, not the fixture's short clips.
    AudioController& service = *AudioController::Instance();
    EXPECT_EQ(service.gameObject().name(), "[@AudioController]");
    ASSERT_EQ(service.pSFXAudio.size(), 4u);
    for (const auto& channel : service.pSFXAudio)
        EXPECT_TRUE(channel);
    ASSERT_TRUE(service.pMusic);
    EXPECT_TRUE(service.pMusic->loop());

    // Numbered builds the full name of one clip in a series; the bare series name matches no clip,
    // as checked further down.
    const std::vector<std::string> ids{std::string(SoundName::ingame_music),
                                       std::string(SoundName::bgm_menu),
                                       std::string(SoundName::level_win),
                                       std::string(SoundName::sub_level_win),
                                       std::string(SoundName::timeup),
                                       std::string(SoundName::button),
                                       std::string(SoundName::lock_and_key),
                                       std::string(SoundName::stuck),
                                       std::string(SoundName::unscrew),
                                       std::string(SoundName::place_bolt),
                                       std::string(SoundName::select_bolt),
                                       std::string(SoundName::reward_claim),
                                       std::string(SoundName::warning),
                                       std::string(SoundName::piece_drop),
                                       std::string(SoundName::time_item),
                                       std::string(SoundName::turbine),
                                       std::string(SoundName::stamp),
                                       SoundName::Numbered(SoundName::piece_touch, 1),
                                       SoundName::Numbered(SoundName::piece_touch, 4),
                                       SoundName::Numbered(SoundName::box_pop, 1),
                                       SoundName::Numbered(SoundName::box_pop, 3),
                                       SoundName::Numbered(SoundName::break_, 1),
                                       SoundName::Numbered(SoundName::break_, 2),
                                       SoundName::Numbered(SoundName::break_success_, 2)};
    for (const std::string& id : ids) {
        AudioClipRef clip = service.GetAudioClip(id);
        // This has to stop the test, as the next line reads the clip's name.
        ASSERT_NE(clip, nullptr) << id;
        EXPECT_EQ(clip->name(), id);
    }
    // Names match exactly: a prefix alone or another case is no clip.
    EXPECT_EQ(service.GetAudioClip(SoundName::piece_touch), nullptr);
    // The clip is named "button" in lower case.
    EXPECT_EQ(service.GetAudioClip("Button"), nullptr);
}

TEST_F(AudioControllerTest, MusicFromSilenceStartsLoopedAndFadesInOverHalfASecond) {
    controller.PlayBgMusic(SoundName::bgm_menu);
    // The clip starts inside the call, before any frame has run, and at zero volume, so the fade
    // begins from silence.
    ASSERT_EQ(MusicEvents(AudioEvent::Kind::Play).size(), 1u);
    EXPECT_EQ(MusicEvents(AudioEvent::Kind::Play)[0].clip, "bgm-menu");
    EXPECT_TRUE(MusicEvents(AudioEvent::Kind::Play)[0].loop);
    EXPECT_EQ(Music().volume(), 0.0f);

    float previous = 0;
    // Half a second is 30 frames. Frames 1 to 29 must each be louder than the one before yet short
    // of full, and frame 30 must land on the full volume exactly.
    for (int frame = 1; frame < 30; ++frame) {
        headless.Frame();
        EXPECT_GT(Music().volume(), previous) << "frame " << frame;
        EXPECT_LT(Music().volume(), 1.0f) << "frame " << frame;
        previous = Music().volume();
    }
    headless.Frame();
    EXPECT_EQ(Music().volume(), AudioController::BGVolume);
}

TEST_F(AudioControllerTest, AskingForTheClipAlreadyPlayingChangesNothingEvenWhileItFades) {
    struct Case {
        const char* when;
        int frames; // after PlayBgMusic(menu)
    };
    // Twelve frames are 0.2 s, inside the half-second fade; sixty are a full second, well past it.
    for (const Case& c : {Case{"fading in", 12}, Case{"at full volume", 60}}) {
        // Each case begins from silence: the stop ends the music left by the case before, and
        // clearing the record lets the count of one Play at the end hold for this case alone.
        controller.ForceStopBgMusic();
        Record().Clear();
        controller.PlayBgMusic(SoundName::bgm_menu);
        headless.Frames(c.frames);
        const float volume = Music().volume();
        const size_t events = Record().events().size();

        controller.PlayBgMusic(SoundName::bgm_menu);
        EXPECT_EQ(Record().events().size(), events) << c.when;
        EXPECT_EQ(Music().volume(), volume) << c.when;
        // A fade-in still ends half a second after it began.
        headless.Frames(std::max(0, 29 - c.frames));
        // In the first case 12 + 17 = 29 frames have passed and the fade is one frame short of its
        // end. Had the repeated call restarted it, the next frame would not bring full volume. In
        // the second case max gives 0 extra frames and the fade is long over.
        if (c.frames < 30) {
            EXPECT_LT(Music().volume(), 1.0f) << c.when;
        }
        headless.Frames(1);
        EXPECT_EQ(Music().volume(), 1.0f) << c.when;
        EXPECT_EQ(MusicEvents(AudioEvent::Kind::Play).size(), 1u) << c.when;
    }
}

TEST_F(AudioControllerTest, TheMusicPlaysOnAcrossASceneLoad) {
    headless.engine().RegisterScene("Game Scene", [] {});
    controller.PlayBgMusic(SoundName::bgm_menu);
    headless.RunFor(1);
    headless.engine().LoadSceneAsync("Game Scene");
    // The load runs over several frames, so the test waits for the new scene's name, for at most
    // ten seconds.
    ASSERT_TRUE(
        headless.RunUntil([&] { return headless.engine().activeSceneName() == "Game Scene"; }, 10));
    // Comparing addresses shows that the same controller lived on, rather than a new one being
    // made in the new scene.
    EXPECT_EQ(AudioController::InstanceOrNull(), &controller);
    ASSERT_TRUE(controller.pMusic);
    ASSERT_EQ(controller.pSFXAudio.size(), 4u);
    EXPECT_TRUE(controller.pSFXAudio[3]);
    EXPECT_EQ(MusicClip(), "bgm-menu");
    // Without a Stop on record the music cannot have been cut and started again, which the clip
    // name alone would not reveal.
    EXPECT_TRUE(MusicEvents(AudioEvent::Kind::Stop).empty());
}

TEST_F(AudioControllerTest, AskingForTheOutgoingClipDuringASwitchLetsTheSwitchGoOn) {
    controller.PlayBgMusic(SoundName::bgm_menu);
    headless.RunFor(1);
    controller.PlayBgMusic(SoundName::ingame_music);
    // Half a second into the one-second fade-out the menu clip is still the one playing, so asking
    // for it counts as asking for the current clip and the switch is left alone.
    headless.RunFor(0.5);
    controller.PlayBgMusic(SoundName::bgm_menu);
    // This ends 1.5 s after the switch began, enough for the second of fading out and the 0.2 s of
    // fading in.
    headless.RunFor(1);
    EXPECT_EQ(MusicClip(), "bgm-ingame");
    EXPECT_EQ(Music().volume(), 1.0f);
}

TEST_F(AudioControllerTest, SwitchingFromMenuToGameFadesOutOverOneSecondThenInFromSilence) {
    controller.PlayBgMusic(SoundName::bgm_menu);
    headless.RunFor(1);
    const size_t mark = Record().events().size();
    const double t0 = Now();

    controller.PlayBgMusic(SoundName::ingame_music);
    // Fading out: the menu music goes on, quieter every frame, for one second.
    float previous = Music().volume();
    // The Stop event marks the end of the fade-out. The time limit keeps a fade that never ends
    // from looping forever.
    while (MusicEvents(AudioEvent::Kind::Stop, mark).empty()) {
        ASSERT_LT(Now() - t0, 1.5) << "the menu music never stopped";
        headless.Frame();
        // This holds in the last frame too, since the new clip starts there at zero volume.
        EXPECT_LT(Music().volume(), previous);
        previous = Music().volume();
        if (MusicEvents(AudioEvent::Kind::Stop, mark).empty()) {
            EXPECT_EQ(MusicClip(), "bgm-menu");
        }
    }
    const AudioEvent stop = MusicEvents(AudioEvent::Kind::Stop, mark)[0];
    EXPECT_EQ(stop.clip, "bgm-menu");
    EXPECT_NEAR(stop.time - t0, 1.0, 1e-6);

    // The game music starts at that moment, from silence.
    ASSERT_EQ(MusicEvents(AudioEvent::Kind::Play, mark).size(), 1u);
    const AudioEvent play = MusicEvents(AudioEvent::Kind::Play, mark)[0];
    EXPECT_EQ(play.clip, "bgm-ingame");
    // The times are compared exactly: the old clip stops and the new one starts at the same clock
    // reading, with no gap between them.
    EXPECT_EQ(play.time, stop.time);
    EXPECT_EQ(Music().volume(), 0.0f);

    // Then fades in over 0.2 s.
    previous = 0;
    while (Music().volume() < 1.0f) {
        ASSERT_LT(Now() - stop.time, 0.5) << "the game music never reached full volume";
        headless.Frame();
        EXPECT_GT(Music().volume(), previous);
        previous = Music().volume();
    }
    // Volume is seen only at frame ends, so the measured time may be off by up to one frame; 0.2 s
    // is 12 frames.
    EXPECT_NEAR(Now() - stop.time, 0.2, Headless::kFrameTime + 1e-6);
    EXPECT_EQ(MusicClip(), "bgm-ingame");
}

TEST_F(AudioControllerTest, StopFadesOutOverOneSecondThenStopsAndCallsBack) {
    int calls = 0;
    // With no music there is nothing to fade, so the callback runs inside the call.
    controller.StopBgMusic([&] { ++calls; });
    EXPECT_EQ(calls, 1) << "nothing playing: at once";

    controller.PlayBgMusic(SoundName::bgm_menu);
    headless.RunFor(1);
    const double t0 = Now();
    controller.StopBgMusic([&] { ++calls; });
    // One frame short of a second the music still plays and the callback has not run again; the
    // sixtieth frame brings both the stop and the callback.
    headless.Frames(59);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Music().isPlaying());
    headless.Frame();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_NEAR(MusicEvents(AudioEvent::Kind::Stop).back().time - t0, 1.0, 1e-6);
}

TEST_F(AudioControllerTest, ForcePlayDuringAFadeOutCompletesItThenPlaysAtFullVolume) {
    for (bool bySwitch : {false, true}) {
        SCOPED_TRACE(bySwitch ? "fading out to switch clips" : "fading out to stop");
        // The second pass starts from silence, not from the music the first one left playing.
        controller.ForceStopBgMusic();
        controller.PlayBgMusic(SoundName::bgm_menu);
        headless.RunFor(1);
        int completions = 0;
        if (bySwitch) {
            controller.PlayBgMusic(SoundName::ingame_music);
        } else {
            controller.StopBgMusic([&] { ++completions; });
        }
        // At 0.3 s of a one-second fade the volume is strictly between silence and full, which the
        // next two checks make sure of.
        headless.RunFor(0.3);
        ASSERT_GT(Music().volume(), 0.0f);
        ASSERT_LT(Music().volume(), 1.0f);
        const size_t mark = Record().events().size();

        controller.ForcePlayBgMusic(SoundName::bgm_menu);
        // Forcing settles the fade under way as if it had run out, so a stop's callback runs
        // inside this call. A switch has no callback of the test's; its completion shows in the
        // list of played clips instead.
        EXPECT_EQ(completions, bySwitch ? 0 : 1);
        std::vector<std::string> played;
        for (const AudioEvent& e : MusicEvents(AudioEvent::Kind::Play, mark))
            played.push_back(e.clip);
        // The switch's completion started the game music before the forced clip replaced it.
        const std::vector<std::string> expected =
            bySwitch ? std::vector<std::string>{"bgm-ingame", "bgm-menu"}
                     : std::vector<std::string>{"bgm-menu"};
        EXPECT_EQ(played, expected);
        EXPECT_EQ(Music().volume(), 1.0f);
        EXPECT_EQ(MusicClip(), "bgm-menu");
        // Ninety frames are 1.5 s, longer than the fade-out and the following fade-in together. A
        // fade left running would change the volume or the clip within that time.
        for (int frame = 0; frame < 90; ++frame) {
            headless.Frame();
            ASSERT_EQ(Music().volume(), 1.0f) << "frame " << frame;
        }
        // The settled fade does not complete a second time.
        EXPECT_EQ(completions, bySwitch ? 0 : 1);
        EXPECT_EQ(MusicClip(), "bgm-menu");
    }
}

TEST_F(AudioControllerTest, ResumeAfterForcePauseStartsTheMusicAgainAtFullVolume) {
    controller.PlayBgMusic(SoundName::bgm_menu);
    // At 0.2 s the half-second fade-in is not yet over, so the pause has a fade to settle, which
    // it does by jumping to full volume.
    headless.RunFor(0.2);
    controller.ForcePauseBgMusic();
    EXPECT_EQ(Music().volume(), 1.0f) << "the fade-in was settled";
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_EQ(MusicEvents(AudioEvent::Kind::Pause).size(), 1u);
    // Two seconds go past the end of any fade, so one that survived the pause would have had time
    // to start the music again.
    headless.RunFor(2);
    EXPECT_FALSE(Music().isPlaying());

    controller.ResumeBgMusic();
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().volume(), 1.0f);
    EXPECT_EQ(MusicClip(), "bgm-menu");
    // The pause held the place: the clip carries on from 0.2 s.
    EXPECT_NEAR(Music().time(), 0.2, 1e-6);
}

TEST_F(AudioControllerTest, ResumeDoesNothingWhileTheMusicPlaysWithNoFadeOut) {
    controller.PlayBgMusic(SoundName::bgm_menu);
    headless.RunFor(1);
    // An unchanged event count shows that the call had no effect on the device, not even a Resume.
    const size_t events = Record().events().size();
    controller.ResumeBgMusic();
    EXPECT_EQ(Record().events().size(), events);
    // After a second of play the position is about 1 s; a restart would have put it back near 0.
    EXPECT_GT(Music().time(), 0.9f) << "not restarted";
}

TEST_F(AudioControllerTest, ResumeDuringAFadeOutCancelsItWithoutItsCompletion) {
    controller.PlayBgMusic(SoundName::bgm_menu);
    headless.RunFor(1);
    int calls = 0;
    controller.StopBgMusic([&] { ++calls; });
    headless.RunFor(0.5);
    ASSERT_LT(Music().volume(), 1.0f);

    // Resuming drops the fade instead of settling it: the volume returns to full and the stop's
    // callback is never called. The forced calls do the opposite and run the completion at once.
    controller.ResumeBgMusic();
    EXPECT_EQ(Music().volume(), 1.0f);
    const size_t stops = MusicEvents(AudioEvent::Kind::Stop).size();
    // The fade would have ended half a second from here, so two seconds leave ample time for a
    // leftover stop or callback to show.
    headless.RunFor(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Music().volume(), 1.0f);
    EXPECT_EQ(MusicClip(), "bgm-menu");
    EXPECT_EQ(MusicEvents(AudioEvent::Kind::Stop).size(), stops) << "the fade's stop never came";
}

TEST_F(AudioControllerTest, ForceStopSettlesTheFadeAndStops) {
    controller.PlayBgMusic(SoundName::bgm_menu);
    headless.RunFor(1);
    controller.PlayBgMusic(SoundName::ingame_music);
    // The switch is halfway through its fade-out, so the menu clip is still playing when the stop
    // is forced.
    headless.RunFor(0.5);
    controller.ForceStopBgMusic();
    // The switch completed (the game music started) and was stopped at once.
    EXPECT_EQ(MusicEvents(AudioEvent::Kind::Play).back().clip, "bgm-ingame");
    EXPECT_FALSE(Music().isPlaying());
    // The extra second shows that no later part of the switch, such as the fade-in of the new
    // clip, brings the music back.
    headless.RunFor(1);
    EXPECT_FALSE(Music().isPlaying());
}

TEST_F(AudioControllerTest, WithMusicSwitchedOffNothingStartsTheMusic) {
    Player().SetEnableMusic(false);
    controller.PlayBgMusic(SoundName::bgm_menu);
    // Even the forced call obeys the player's switch, as does resuming.
    controller.ForcePlayBgMusic(SoundName::bgm_menu);
    controller.ResumeBgMusic();
    headless.RunFor(1);
    EXPECT_TRUE(MusicEvents(AudioEvent::Kind::Play).empty());

    // Switched on and played, then off: pausing still works, resuming does not.
    Player().SetEnableMusic(true);
    // The music has to be playing before the switch goes off, otherwise there would be nothing to
    // pause and the refused resume would prove little.
    controller.ForcePlayBgMusic(SoundName::bgm_menu);
    Player().SetEnableMusic(false);
    controller.ForcePauseBgMusic();
    controller.ResumeBgMusic();
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_TRUE(MusicEvents(AudioEvent::Kind::Resume).empty());
}

TEST_F(AudioControllerTest, EffectsPlayOnceOnTheirChannelWithoutCuttingEachOther) {
    controller.PlaySFX("piece-touch1", 0.6f, 2);
    // The first clip lasts 0.2 s, so it is still sounding when the second starts at 0.1 s. That is
    // why two voices are active below. The second call passes the clip itself instead of its name.
    headless.RunFor(0.1);
    controller.PlaySFX(clips[4], 0.3f, 2);

    const std::vector<AudioEvent> plays = Record().Plays(controller.pSFXAudio[2]->sourceId());
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "piece-touch1");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_EQ(plays[1].clip, "piece-touch2");
    EXPECT_FLOAT_EQ(plays[1].volume, 0.3f);
    EXPECT_EQ(Record().ActiveVoices(controller.pSFXAudio[2]->sourceId()), 2u);
    // Plays with no source counts the whole device, so matching the channel's own count rules out
    // sound elsewhere.
    EXPECT_EQ(Record().Plays().size(), 2u) << "no other channel sounded";
}

TEST_F(AudioControllerTest, ChannelNumbersOutOfRangeGoToTheNearestChannel) {
    struct Case {
        int asked, used;
    };
    for (const Case c :
         {Case{-5, 0}, Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{4, 3}, Case{99, 3}}) {
        // Clearing the record makes the first play found below the one from this case.
        Record().Clear();
        controller.PlaySFX(SoundName::button, 1, c.asked);
        // The number is held within 0 to 3, the four channels: -5 goes to 0, 4 and 99 go to 3, and
        // those in range are used as they are.
        ASSERT_EQ(Record().Plays().size(), 1u) << c.asked;
        EXPECT_EQ(Record().Plays()[0].source, controller.pSFXAudio[c.used]->sourceId()) << c.asked;
    }
}

TEST_F(AudioControllerTest, AnIdMissingFromTheLibraryPlaysNothingAndWarnsOnce) {
    ScopedLogCapture log;
    controller.PlaySFX("piece-touch9");
    // The same name is asked for on another channel, and the total stays at one warning, so the
    // warning is kept per name and not per channel.
    controller.PlaySFX("piece-touch9", 1, 1);
    // An empty clip reference is accepted too and plays nothing.
    controller.PlaySFX(AudioClipRef{});
    // Music is looked up in the same library and gives the same warning, counted separately for
    // its own name.
    controller.ForcePlayBgMusic("bgm-none");
    EXPECT_TRUE(Record().Plays().empty());
    EXPECT_EQ(log->Count("[AudioController] No sound named \"piece-touch9\" in the clip library"),
              1u);
    EXPECT_EQ(log->Count("[AudioController] No sound named \"bgm-none\" in the clip library"), 1u);
}

TEST_F(AudioControllerTest, WithSoundSwitchedOffNoEffectPlays) {
    Player().SetEnableSound(false);
    // The switch is checked on three ways to start an effect: by name, by clip, and through the
    // button helper.
    controller.PlaySFX(SoundName::button);
    controller.PlaySFX(clips[3], 1, 1);
    AudioController::BtnPress();
    EXPECT_TRUE(Record().Plays().empty());

    // The music has a switch of its own.
    controller.ForcePlayBgMusic(SoundName::bgm_menu);
    // The one play is the music, since the effects above left the record empty.
    EXPECT_EQ(Record().Plays().size(), 1u);
}

TEST_F(AudioControllerTest, ButtonPressPlaysTheClickOnChannelZero) {
    // The helper is called without an object and finds the controller that the fixture has already
    // made.
    AudioController::BtnPress();
    ASSERT_EQ(Record().Plays().size(), 1u);
    EXPECT_EQ(Record().Plays()[0].clip, "button");
    EXPECT_EQ(Record().Plays()[0].source, controller.pSFXAudio[0]->sourceId());
    EXPECT_FLOAT_EQ(Record().Plays()[0].volume, 1.0f);
}

// The fixture would build a controller, so this test sets up only the preferences and the engine.
// The helper must check for a service rather than call Instance, which would create one.
TEST(AudioControllerServiceTest, ButtonPressWithoutTheServiceMakesNone) {
    FreshPrefs prefs;
    Headless headless;
    AudioController::BtnPress();
    EXPECT_FALSE(AudioController::Exists());
    EXPECT_TRUE(Audio::recording()->Plays().empty());
}

} // namespace
