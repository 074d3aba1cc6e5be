// The SDL_mixer device on SDL's dummy output: voices on mixer channels, volumes, pausing,
// overlapping one-shots, and a new voice taking the oldest channel when all are busy.

#include "engine/backend/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Makes a clip in memory holding a ramp from -6400 to 6200 in steps of 200, repeating every 64
// samples. The samples of all channels share one buffer, so 30 seconds of stereo at 44100 needs
// 1,323,000 frames but 2,646,000 samples.
AudioClipRef Clip(const char* name, double seconds, int channels = 1, int rate = 22050) {
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i % 64) * 200 - 6400);
    return std::make_shared<const AudioClip>(name, std::move(samples), channels, rate);
}

class SdlAudioTest : public ::testing::Test {
protected:
    // SDL reads the driver name when its audio starts, so this has to be set before the first
    // device is opened.
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        SdlAudioOptions options;
        // Eight is what the channel-taking test counts on: one music voice and seven shots fill
        // the mixer exactly.
        options.mixerChannels = 8;
        device = SdlAudioDevice::Open(options);
        ASSERT_NE(device, nullptr);
    }

    // Each test gets a new fixture, so the device of one test is gone before the next opens its
    // own. That matters because Open returns null while another device is held.
    std::unique_ptr<SdlAudioDevice> device;
    // Long enough never to run out during a test.
    AudioClipRef longClip = Clip("bgm-menu", 30.0, 2, 44100);
};

TEST_F(SdlAudioTest, OpensStereoOutputWithItsChannels) {
    EXPECT_EQ(device->outputChannels(), 2);
    EXPECT_GT(device->frequency(), 0);
    EXPECT_EQ(device->mixerChannels(), 8);
    EXPECT_EQ(SdlAudioDevice::Open(), nullptr) << "one device at a time";
}

TEST_F(SdlAudioTest, VoicesCarrySourceVoiceAndMasterVolume) {
    const SourceId music = device->OpenSource("Music");
    const SourceId sfx = device->OpenSource("SFX0");
    device->SetSourceVolume(sfx, 0.5f);
    const VoiceId song = device->Play(music, longClip, {1.0f, true, false});
    const VoiceId a = device->Play(sfx, longClip, {1.0f, false, true});
    const VoiceId b = device->Play(sfx, Clip("box-pop1", 10.0), {0.5f, false, true});
    ASSERT_NE(song, 0u);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    for (VoiceId v : {song, a, b})
        EXPECT_TRUE(device->IsActive(v));
    // The factors multiply on SDL_mixer's scale of 0 to 128: the song has 1 x 1 x 128 = 128, a has
    // 0.5 x 1 x 128 = 64, and b has 0.5 x 0.5 x 128 = 32.
    EXPECT_EQ(device->MixerVolume(song), 128);
    EXPECT_EQ(device->MixerVolume(a), 64);
    EXPECT_EQ(device->MixerVolume(b), 32);

    // Both changes must reach voices already playing. The song halves to 64, while for a and b the
    // doubled source volume and the halved master cancel out, leaving 64 and 32.
    device->SetSourceVolume(sfx, 1.0f);
    device->SetMasterVolume(0.5f);
    EXPECT_EQ(device->MixerVolume(song), 64);
    EXPECT_EQ(device->MixerVolume(a), 64);
    EXPECT_EQ(device->MixerVolume(b), 32);
}

TEST_F(SdlAudioTest, PauseResumeAndStopReachTheMixer) {
    const SourceId music = device->OpenSource("Music");
    const VoiceId song = device->Play(music, longClip, {1.0f, true, false});
    device->Pause(song);
    EXPECT_TRUE(device->MixerPaused(song));
    EXPECT_TRUE(device->IsActive(song));
    // Read twice while paused, the position must not move.
    const double held = device->Position(song);
    EXPECT_EQ(device->Position(song), held);
    device->Resume(song);
    EXPECT_FALSE(device->MixerPaused(song));
    device->Stop(song);
    EXPECT_FALSE(device->IsActive(song));
    // A stopped voice has no mixer channel left, which reads as -1 and not as volume 0.
    EXPECT_EQ(device->MixerVolume(song), -1);
}

TEST_F(SdlAudioTest, NewVoiceTakesTheOldestChannelThatDoesNotLoop) {
    const SourceId music = device->OpenSource("Music");
    const SourceId sfx = device->OpenSource("SFX0");
    const VoiceId song = device->Play(music, longClip, {1.0f, true, false});
    std::vector<VoiceId> shots;
    for (int i = 0; i < 7; ++i)
        shots.push_back(device->Play(sfx, longClip, {1.0f, false, true}));
    for (VoiceId v : shots)
        EXPECT_TRUE(device->IsActive(v));

    // The ninth voice finds all eight channels taken. The song is the oldest of them but is passed
    // over, so the first shot gives way and the other six play on.
    const VoiceId extra = device->Play(sfx, longClip, {1.0f, false, true});
    EXPECT_TRUE(device->IsActive(extra));
    EXPECT_FALSE(device->IsActive(shots.front()));
    EXPECT_TRUE(device->IsActive(song)) << "the music keeps its channel";
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_TRUE(device->IsActive(shots[i]));
}

TEST_F(SdlAudioTest, ClosingASourceStopsOnlyItsVoices) {
    const SourceId music = device->OpenSource("Music");
    const SourceId sfx = device->OpenSource("SFX0");
    const VoiceId song = device->Play(music, longClip, {1.0f, true, false});
    const VoiceId shot = device->Play(sfx, longClip, {1.0f, false, true});
    device->CloseSource(sfx);
    EXPECT_FALSE(device->IsActive(shot));
    EXPECT_TRUE(device->IsActive(song));
    // A voice id of 0 means nothing was started, here for a closed source and then for a missing
    // clip.
    EXPECT_EQ(device->Play(sfx, longClip, {}), 0u);
    EXPECT_EQ(device->Play(music, nullptr, {}), 0u);
}

} // namespace
