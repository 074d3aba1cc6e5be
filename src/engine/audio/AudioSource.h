#pragma once
// A component that plays sound: one clip with Play, Pause, UnPause and Stop, and any number of
// overlapping one-shots. Volume and mute apply to everything the source is playing.
//
//   music.SetClip(ClipLibrary::Default().Get("bgm-menu"));
//   music.SetLoop(true);
//   music.Play();
//   DOFade(music, 0, 1).OnComplete([&] { music.Stop(); });
//   effects.PlayOneShot(ClipLibrary::Default().Get("place_bolt"));
//
// Pause holds the clip and the one-shots where they are; UnPause, or Play, carries on from
// there. Play on a source that is not paused starts the clip from its beginning. The loop flag is
// read when the clip starts. Deactivating or destroying the source stops it.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    const AudioClipRef& clip() const { return clip_; }
    // A different clip stops the one playing.
    void SetClip(AudioClipRef clip);
    // 0..1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Silences the source without stopping it.
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    void Play();
    void Pause();
    void UnPause();
    // The clip and the one-shots.
    void Stop();
    // Plays `clip` once at `volumeScale` times the source's volume, over whatever is playing; no
    // clip plays nothing.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1);

    // The clip or a one-shot is sounding (paused is not playing).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip; 0 when the clip is neither playing nor paused.
    float time() const;
    // The source on the device, for reading the recording device's events.
    SourceId sourceId();

    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        VoiceId id = 0;
        bool paused = false;
    };

    AudioDevice* Device();
    void ApplyVolume();
    void Forget();

    std::shared_ptr<AudioDevice> device_;
    SourceId source_ = 0;
    AudioClipRef clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

} // namespace engine
