#pragma once
// What sound needs of a back end: sources (groups of voices sharing a volume, one per
// AudioSource) and voices (one clip sounding on a source). The SDL back end plays them through
// SDL_mixer; headless runs use the recording device, which keeps a list of what happened.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string_view>

namespace engine {

// 0 is none.
using SourceId = uint32_t;
using VoiceId = uint64_t;

struct VoiceOptions {
    float volume = 1; // multiplies the source's volume
    bool loop = false;
    bool oneShot = false; // started by PlayOneShot, for the record
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // A new source at full volume; `name` appears in records and logs.
    virtual SourceId OpenSource(std::string_view name) = 0;
    // Stops the source's voices and forgets it.
    virtual void CloseSource(SourceId source) = 0;
    // 0..1, multiplying every voice of the source, those already sounding too.
    virtual void SetSourceVolume(SourceId source, float volume) = 0;

    // Starts `clip` from its beginning on a new voice of `source`; 0 when nothing plays (no clip,
    // an unknown source, a clip the device cannot take).
    virtual VoiceId Play(SourceId source, const AudioClipRef& clip, VoiceOptions options) = 0;
    // Holds the voice where it is; Resume carries on from there.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Neither stopped nor at the end of a clip that does not loop; a paused voice is active.
    virtual bool IsActive(VoiceId voice) const = 0;
    // Seconds into the clip (into the current round of a loop); 0 for a voice that is gone.
    virtual double Position(VoiceId voice) const = 0;

    // 0..1, multiplying everything.
    virtual void SetMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;
};

} // namespace engine
