#pragma once
// The sound device of the windowed back end, on SDL_mixer: stereo output, a pool of mixer
// channels shared by every source, clips converted once to the output format.
//
//   std::unique_ptr<SdlAudioDevice> audio = SdlAudioDevice::Open(); // none without a device
//   AudioDevice* audioDevice() override { return audio.get(); }
//
// One device at a time. When every channel is busy, a new voice takes the channel of the oldest
// voice that does not loop.

#include "engine/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SdlAudioOptions {
    int frequency = 44100; // asked for; the device may choose another
    int mixerChannels = 32;
    int bufferFrames = 1024;
};

class SdlAudioDevice final : public AudioDevice {
public:
    // Opens the default output, starting SDL's audio first when it is not running; none, with a
    // warning line, when there is no output (the caller carries on without sound).
    static std::unique_ptr<SdlAudioDevice> Open(SdlAudioOptions options = {});
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    SourceId OpenSource(std::string_view name) override;
    void CloseSource(SourceId source) override;
    void SetSourceVolume(SourceId source, float volume) override;
    VoiceId Play(SourceId source, const AudioClipRef& clip, VoiceOptions options) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsActive(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    float masterVolume() const override { return master_; }

    int frequency() const { return frequency_; }
    int outputChannels() const { return outputChannels_; }
    int mixerChannels() const { return static_cast<int>(channels_.size()); }
    // What the mixer itself holds for the voice's channel: its volume (0..128, -1 for a voice
    // that is gone) and whether it is paused.
    int MixerVolume(VoiceId voice) const;
    bool MixerPaused(VoiceId voice) const;

private:
    struct Converted;
    struct Channel {
        VoiceId voice = 0;
        SourceId source = 0;
        const AudioClip* clip = nullptr;
        float volume = 1;
        bool loop = false;
        double length = 0;
        double startedAt = 0; // pauses left out
        double pausedAt = 0;
        bool paused = false;
        uint64_t serial = 0; // order of starting
    };
    struct Source {
        std::string name;
        float volume = 1;
    };

    SdlAudioDevice(int frequency, uint16_t format, int outputChannels, int mixerChannels,
                   bool ownsSubsystem);
    double Now() const;
    // The channel the voice sounds on, or -1 once it has ended or stopped.
    int ChannelOf(VoiceId voice) const;
    int FreeChannel() const;
    void ApplyVolume(int channel);
    Converted* Convert(const AudioClipRef& clip);
    // Frees converted clips nobody else holds and nothing is playing.
    void DropUnused();

    int frequency_;
    uint16_t format_;
    int outputChannels_;
    bool ownsSubsystem_;
    float master_ = 1;
    SourceId nextSource_ = 1;
    VoiceId nextVoice_ = 1;
    uint64_t serial_ = 0;
    std::vector<Channel> channels_;
    std::map<SourceId, Source> sources_;
    std::map<const AudioClip*, std::unique_ptr<Converted>> converted_;
};

} // namespace engine
