// Sound sources on the headless recording device: one-shots, fades under the injected clock,
// clips running out, pause and resume, and the record starting afresh with every engine.

#include "engine/audio/AudioSource.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTweens.h"
#include "engine/backend/null/Headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// A quiet clip of `seconds` at 44.1 kHz.
AudioClipRef Clip(const char* name, double seconds) {
    // One channel at a constant low level; 0.25 s gives 11025 samples.
    return std::make_shared<const AudioClip>(
        name, std::vector<int16_t>(static_cast<size_t>(seconds * 44100), 100), 1, 44100);
}

// GoogleTest builds a new fixture for each test, so every test starts with its own headless
// engine, and time moves as the test steps frames.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource& Source(const char* name) {
        return headless.engine().CreateObject(name).AddComponent<AudioSource>();
    }
    // Dereferences without a check; the first test below establishes that a headless run has a
    // recorder.
    RecordingAudioDevice& Record() { return *Audio::recording(); }
    double Now() { return headless.clock().RealSeconds(); }

    Headless headless;
    AudioClipRef touch = Clip("piece-touch1", 0.2);
    AudioClipRef place = Clip("place_bolt", 0.25);
    AudioClipRef song = Clip("bgm-ingame", 2.0);
};

// Both must be the same object, otherwise the tests would read a record that the sources do not
// write to.
TEST_F(AudioSourceTest, HeadlessRunsRecordOnTheEnginesOwnDevice) {
    ASSERT_NE(Audio::recording(), nullptr);
    EXPECT_EQ(&Audio::device(), Audio::recording());
}

TEST_F(AudioSourceTest, OneShotIsRecordedWithItsSourceVolumeAndTime) {
    AudioSource& sfx = Source("SFX0");
    // Moves the clock off its start, so a time or frame number left at zero would show up below.
    headless.Frames(3);
    sfx.PlayOneShot(place, 0.8f);

    ASSERT_EQ(Record().Plays().size(), 1u);
    const AudioEvent e = Record().Plays()[0];
    EXPECT_EQ(e.clip, "place_bolt");
    EXPECT_EQ(e.source, sfx.sourceId());
    EXPECT_EQ(e.sourceName, "SFX0");
    EXPECT_FLOAT_EQ(e.volume, 0.8f);
    EXPECT_TRUE(e.oneShot);
    EXPECT_FALSE(e.loop);
    EXPECT_DOUBLE_EQ(e.time, Now());
    EXPECT_EQ(e.frame, 3u);
    EXPECT_TRUE(sfx.isPlaying());
}

TEST_F(AudioSourceTest, OverlappingOneShotsDoNotCutEachOther) {
    AudioSource& sfx = Source("SFX0");
    sfx.PlayOneShot(touch);
    headless.RunFor(0.1);
    sfx.PlayOneShot(place);

    ASSERT_EQ(Record().Plays(sfx.sourceId()).size(), 2u);
    // At 0.1 s the first sound still has half its length to go, so both voices are active.
    EXPECT_EQ(Record().ActiveVoices(sfx.sourceId()), 2u);
    // The first runs out at 0.2 s, the second carries on to 0.35 s.
    headless.RunFor(0.15);
    EXPECT_EQ(Record().ActiveVoices(sfx.sourceId()), 1u);
    EXPECT_TRUE(sfx.isPlaying());
    // Now at 0.4 s, past the end of both.
    headless.RunFor(0.15);
    EXPECT_FALSE(sfx.isPlaying());
    // A sound that runs out leaves no Stop event, so finding one would mean that a sound was cut
    // short.
    for (const AudioEvent& e : Record().events())
        EXPECT_NE(e.kind, AudioEvent::Kind::Stop);
}

TEST_F(AudioSourceTest, MusicFadeCompletesUnderTheInjectedClock) {
    AudioSource& music = Source("Music");
    music.SetClip(song);
    music.SetLoop(true);
    music.Play();
    int completions = 0;
    // Linear easing lowers the volume by an equal step each frame, so the strict comparison in the
    // loop cannot meet a flat stretch of a curve. The callback stops the music, which makes the
    // moment of completion visible in the record.
    DOFade(music, 0, 1).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
        music.Stop();
    });

    float previous = music.volume();
    // These 59 frames leave one sixtieth of the one-second fade, so the music must still be
    // audible and the callback not yet run.
    for (int frame = 1; frame < 60; ++frame) {
        headless.Frame();
        EXPECT_LT(music.volume(), previous) << "frame " << frame;
        previous = music.volume();
    }
    EXPECT_EQ(completions, 0);
    EXPECT_GT(music.volume(), 0.0f);
    EXPECT_TRUE(music.isPlaying());

    // The 60th frame reaches 1 s: the final volume, the callback and the stop it makes all belong
    // to this one frame.
    headless.Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(music.volume(), 0.0f);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FLOAT_EQ(Record().SourceVolume(music.sourceId()), 0.0f);
    const AudioEvent& last = Record().events().back();
    EXPECT_EQ(last.kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(last.clip, "bgm-ingame");
    EXPECT_NEAR(last.time, 1.0, 1e-9);

    // Half a second more shows that a finished fade does not call back again.
    headless.Frames(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(AudioSourceTest, SettlingAFadeJumpsToItsEndAndCallsBack) {
    AudioSource& music = Source("Music");
    music.SetClip(song);
    music.Play();
    bool done = false;
    DOFade(music, 0, 1).OnComplete([&] { done = true; });
    headless.Frames(10);

    // With `true` the fade is completed before it is removed, though only 10 of its 60 frames have
    // run; the result counts the one fade affected.
    EXPECT_EQ(DOKill(music, true), 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(music.volume(), 0.0f);
}

TEST_F(AudioSourceTest, ClipStopsPlayingAfterItsLengthUnlessItLoops) {
    AudioSource& once = Source("Once");
    AudioSource& looped = Source("Looped");
    for (AudioSource* s : {&once, &looped}) {
        s->SetClip(place);
        // Looping is the single difference between the two sources.
        s->SetLoop(s == &looped);
        s->Play();
    }
    // 0.25 s is 15 frames.
    headless.Frames(14);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 14 * Headless::kFrameTime, 1e-6);

    // The clip ends exactly at frame 15, where rounding could tip the result either way, so the
    // checks sit at frames 14 and 16.
    headless.Frames(2);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.time(), 0.0f);
    EXPECT_TRUE(looped.isPlaying());
    // 16 frames are about 0.267 s; less one pass of 0.25 s, the loop is one frame into its second
    // pass.
    EXPECT_NEAR(looped.time(), 16 * Headless::kFrameTime - 0.25, 1e-6);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndBothWaysOfResumingCarryOn) {
    // Each round adds another source of the same name. The voices are counted by source id, so the
    // earlier round's source does not disturb the count.
    for (bool byPlay : {false, true}) {
        AudioSource& music = Source("Music");
        music.SetClip(song);
        music.Play();
        music.PlayOneShot(touch);
        headless.RunFor(0.1);
        music.Pause();
        EXPECT_FALSE(music.isPlaying());
        // The pause outlasts the 2 s song, so a position that went on running could not still read
        // 0.1.
        headless.RunFor(3.0);
        EXPECT_NEAR(music.time(), 0.1, 1e-6);

        if (byPlay)
            music.Play();
        else
            music.UnPause();
        EXPECT_TRUE(music.isPlaying());
        // The 0.2 s one-shot had half its length left at the pause, so it is there to resume
        // beside the song.
        EXPECT_EQ(Record().ActiveVoices(music.sourceId()), 2u) << "the one-shot resumes too";
        headless.RunFor(0.5);
        EXPECT_NEAR(music.time(), 0.6, 1e-6) << (byPlay ? "Play" : "UnPause");
        music.Stop();
    }
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestartsTheClip) {
    AudioSource& music = Source("Music");
    music.SetClip(song);
    music.Play();
    headless.RunFor(0.5);
    music.Play();
    // One voice and not two: the restart replaces the running one, and the position returns to 0
    // from 0.5.
    EXPECT_EQ(Record().ActiveVoices(music.sourceId()), 1u);
    EXPECT_EQ(music.time(), 0.0f);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachSoundsAlreadyPlaying) {
    AudioSource& sfx = Source("SFX0");
    sfx.PlayOneShot(song, 0.5f);
    const VoiceId voice = Record().Plays().back().voice;
    sfx.SetVolume(0.6f);
    // The shot's own 0.5 times the source's 0.6 gives 0.3; the master volume of 0.5 set later
    // halves that to 0.15.
    EXPECT_FLOAT_EQ(Record().EffectiveVolume(voice), 0.3f);
    sfx.SetMute(true);
    EXPECT_EQ(Record().EffectiveVolume(voice), 0.0f);
    // Muting silences the voice without ending it, so unmuting can bring it back.
    EXPECT_TRUE(sfx.isPlaying());
    sfx.SetMute(false);
    Audio::SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(Record().EffectiveVolume(voice), 0.15f);
}

// Covers both routes to no sound: a null one-shot, and Play on a source that was never given a
// clip.
TEST_F(AudioSourceTest, MissingClipPlaysNothing) {
    AudioSource& sfx = Source("SFX0");
    sfx.PlayOneShot(nullptr);
    sfx.Play();
    EXPECT_TRUE(Record().Plays().empty());
    EXPECT_FALSE(sfx.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingOrDeactivatingASourceStopsItsSounds) {
    AudioSource& a = Source("A");
    AudioSource& b = Source("B");
    a.SetClip(song);
    a.SetLoop(true);
    a.Play();
    b.PlayOneShot(song);
    // The ids are saved now because `a` is destroyed before its voices are counted.
    const SourceId ida = a.sourceId(), idb = b.sourceId();

    b.gameObject().SetActive(false);
    Destroy(a.gameObject());
    // Counting after a full frame allows the sounds to stop at once or when the frame processes
    // the destruction.
    headless.Frame();
    EXPECT_EQ(Record().ActiveVoices(ida), 0u);
    EXPECT_EQ(Record().ActiveVoices(idb), 0u);
}

TEST_F(AudioSourceTest, EveryEngineStartsWithAnEmptyRecord) {
    Source("SFX0").PlayOneShot(touch);
    ASSERT_FALSE(Record().events().empty());
    // Each pass builds another engine while the fixture's own is alive, and Audio::recording()
    // must then give the newest engine's empty record. The second pass shows that nothing is
    // inherited from the first.
    for (int i = 0; i < 2; ++i) {
        Headless next;
        EXPECT_TRUE(Audio::recording()->events().empty());
        next.engine().CreateObject("SFX0").AddComponent<AudioSource>().PlayOneShot(touch);
        EXPECT_EQ(Audio::recording()->Plays().size(), 1u);
    }
}

} // namespace
