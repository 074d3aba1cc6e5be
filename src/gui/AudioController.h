#pragma once
// The app-wide sound service: one music channel with fades and four effect channels playing
// one-shots, clips looked up by name in the clip library, all obeying the player's music and
// sound switches.
//
//   AudioController::Instance()->PlayBgMusic(SoundName::bgm_menu);
//   AudioController::Instance()->PlaySFX(SoundName::place_bolt);
//   AudioController::Instance()->PlaySFX(SoundName::Numbered(SoundName::break_, 2), 1, 1);

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class AudioController : public RArereruza::SingletonMonoDontDestroy<AudioController> {
public:
    // Full music volume.
    static constexpr float BGVolume = 1.0f;
    // How many effect channels Awake makes when none were given.
    static constexpr int kEffectChannels = 4;

    // Effect channels, from 0.
    std::vector<engine::Ref<engine::AudioSource>> pSFXAudio;
    // Loops its clip.
    engine::Ref<engine::AudioSource> pMusic;
    // A clip's name is its sound id; the whole default clip library unless set before Awake.
    std::vector<engine::AudioClipRef> ListAudio;
    // The running music fade-out, so that it can be cancelled.
    engine::Tween pMusicFadeTween;

    // The player's music and sound switches.
    bool EnableMusic() const;
    bool EnableSoundFx() const;

    // The first clip of ListAudio named exactly `clipName`, or none.
    engine::AudioClipRef GetAudioClip(std::string_view clipName) const;

    // Starts `soundName` with a fade-in; a different clip playing fades out first. The clip
    // already playing, even while fading, carries on untouched.
    void PlayBgMusic(std::string_view soundName);
    // Fades the music out over 1 s, then stops it and calls back (at once when nothing plays).
    void StopBgMusic(std::function<void()> onCompleteCallback = {});
    // Finishes any fade at once and plays `soundName` at full volume.
    void ForcePlayBgMusic(std::string_view soundName);
    // Finishes any fade at once and stops, or pauses, the music.
    void ForceStopBgMusic();
    void ForcePauseBgMusic();
    // Cancels a fade-out and brings the music back at full volume, unless it is playing with
    // no fade-out running.
    void ResumeBgMusic();

    // One-shots at `volume` on `channel` (clamped to the channels there are); nothing with the
    // sound switched off or for an id the library does not hold.
    void PlaySFX(std::string_view soundName, float volume = 1, int channel = 0);
    void PlaySFX(const engine::AudioClipRef& clip, float volume = 1, int channel = 0);

    // The button click on channel 0, when the controller exists.
    static void BtnPress();

    void Awake() override;

private:
    // Every tween on the music source jumps to its end and runs its completion.
    void SettleMusicTweens();
    // Puts the clip on the music source and starts it from silence with a fade-in.
    void StartMusicFadingIn(std::string_view soundName, float fadeSeconds);
    // GetAudioClip, with one warning per id the library does not hold.
    engine::AudioClipRef ClipToPlay(std::string_view soundName);

    std::set<std::string, std::less<>> missingWarned_;
};
