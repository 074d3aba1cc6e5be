#pragma once
// The sound device of headless runs: plays nothing, keeps a list of what was played, paused,
// stopped and turned up or down, and when, and lets voices run out with the engine clock so that
// a clip that does not loop stops being active after its length.

#include "engine/audio/AudioDevice.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct AudioEvent {
    enum class Kind { Play, Pause, Resume, Stop, Volume, Master };
    Kind kind = Kind::Play;
    double time = 0;    // real seconds of the engine clock
    uint64_t frame = 0; // the engine's frame count
    SourceId source = 0;
    std::string sourceName;
    VoiceId voice = 0; // Play, Pause, Resume, Stop
    std::string clip;  // Play, Pause, Resume, Stop
    // Play: the voice's own volume; Volume: the source's new volume; Master: the new master.
    float volume = 0;
    bool loop = false;    // Play
    bool oneShot = false; // Play
};

class RecordingAudioDevice final : public AudioDevice {
public:
    // `now` gives real seconds and `frame` the frame count; without them time stands at 0.
    explicit RecordingAudioDevice(std::function<double()> now = {},
                                  std::function<uint64_t()> frame = {});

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

    // Everything recorded, oldest first.
    const std::vector<AudioEvent>& events() const { return events_; }
    // The Play events, optionally of one source only.
    std::vector<AudioEvent> Plays(SourceId source = 0) const;
    // Forgets the record; sources and voices carry on.
    void Clear() { events_.clear(); }

    float SourceVolume(SourceId source) const;
    std::string SourceName(SourceId source) const;
    // Master, source and voice volume together; 0 for a voice that is gone.
    float EffectiveVolume(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    // Active voices, of one source or of all.
    size_t ActiveVoices(SourceId source = 0) const;

private:
    struct Source {
        std::string name;
        float volume = 1;
    };
    struct Voice {
        SourceId source = 0;
        AudioClipRef clip;
        VoiceOptions options;
        double startedAt = 0; // clock time the clip would have started, pauses left out
        double pausedAt = 0;
        bool paused = false;
        bool stopped = false;
    };

    double Now() const;
    // Seconds played since the start, pauses left out.
    double Played(const Voice& v) const;
    bool Running(const Voice& v) const;
    void Record(AudioEvent::Kind kind, SourceId source, VoiceId voice, float volume);
    const Voice* Find(VoiceId voice) const;
    // Drops voices that have run out, so that long runs do not pile them up.
    void Prune();

    std::function<double()> now_;
    std::function<uint64_t()> frame_;
    float master_ = 1;
    SourceId nextSource_ = 1;
    VoiceId nextVoice_ = 1;
    std::map<SourceId, Source> sources_;
    std::map<VoiceId, Voice> voices_;
    std::vector<AudioEvent> events_;
};

} // namespace engine
