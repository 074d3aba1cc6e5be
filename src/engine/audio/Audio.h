#pragma once
// Where sound goes: the back end's device, or, when it has none (headless runs, tests, tools),
// a recording device of the current engine's own that tests read:
//
//   ASSERT_NE(Audio::recording(), nullptr);
//   EXPECT_EQ(Audio::recording()->Plays().back().clip, "place_bolt");

#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"

#include <memory>

namespace engine {

class Engine;

class Audio {
public:
    // The current engine's device; the recording device of the engine when its back end has no
    // device, or of the process when there is no engine.
    static AudioDevice& device();
    // The recording device when that is where sound goes, else none.
    static RecordingAudioDevice* recording();

    // 0..1, over everything.
    static void SetMasterVolume(float volume) { device().SetMasterVolume(volume); }
    static float masterVolume() { return device().masterVolume(); }

private:
    friend class AudioSource;
    // The device of `engine`, kept alive for as long as a source holds it.
    static std::shared_ptr<AudioDevice> Share(Engine& engine);
};

} // namespace engine
