/*
 * Plays named clips on one looping music source and a set of effect sources. Awake creates the
 * sources and loads the clips that were not supplied. Music changes share one source, so stopping,
 * pausing or forcing music first settles its running tweens; settling a fade-out also runs its
 * completion, which may start the next clip. Resuming instead cancels tweens without completing
 * them.
 */
#include "gui/AudioController.h"

#include "engine/audio/AudioTweens.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "gui/SoundName.h"
#include "meta/UserDataService.h"

#include <algorithm>
#include <string>

using engine::AudioSource;

namespace {
constexpr float kFadeOutSeconds = 1.0f;
constexpr float kFadeInAfterSwitchSeconds = 0.2f;
constexpr float kFadeInFromStopSeconds = 0.5f;
} // namespace

void AudioController::Awake() {
    SingletonMonoDontDestroy::Awake();
    engine::Engine& e = gameObject().engine();
    if (!pMusic) {
        AudioSource& music = e.CreateObject("Music", &transform()).AddComponent<AudioSource>();
        music.SetLoop(true);
        pMusic = &music;
    }
    if (pSFXAudio.empty()) {
        for (int i = 0; i < kEffectChannels; ++i)
            pSFXAudio.emplace_back(&e.CreateObject("SFX" + std::to_string(i), &transform())
                                        .AddComponent<AudioSource>());
    }
    if (ListAudio.empty()) ListAudio = engine::ClipLibrary::Default().clips();
}

bool AudioController::EnableMusic() const {
    const UserDataService* data = UserDataService::Instance();
    return data && data->EnableMusic();
}

bool AudioController::EnableSoundFx() const {
    const UserDataService* data = UserDataService::Instance();
    return data && data->EnableSound();
}

engine::AudioClipRef AudioController::GetAudioClip(std::string_view clipName) const {
    auto it = std::find_if(ListAudio.begin(), ListAudio.end(), [clipName](const auto& clip) {
        return clip && clip->name() == clipName;
    });
    return it != ListAudio.end() ? *it : nullptr;
}

engine::AudioClipRef AudioController::ClipToPlay(std::string_view soundName) {
    engine::AudioClipRef clip = GetAudioClip(soundName);
    // emplace reports true only for a name not yet in the set, so a repeated miss stays quiet.
    if (!clip && missingWarned_.emplace(soundName).second)
        engine::Debug::LogWarning("[AudioController] No sound named \"{}\" in the clip library",
                                  soundName);
    return clip;
}

void AudioController::SettleMusicTweens() {
    if (AudioSource* music = pMusic.get()) engine::DOKill(*music, true);
}

void AudioController::StartMusicFadingIn(std::string_view soundName, float fadeSeconds) {
    AudioSource* music = pMusic.get();
    if (!music) return;
    // Set before Play, so the clip is not heard at full volume ahead of the fade's first step.
    music->SetVolume(0);
    music->SetClip(ClipToPlay(soundName));
    music->Play();
    engine::DOFade(*music, BGVolume, fadeSeconds);
}

void AudioController::PlayBgMusic(std::string_view soundName) {
    if (!EnableMusic()) return;
    AudioSource* music = pMusic.get();
    if (!music) return;
    if (music->isPlaying()) {
        if (music->clip() && music->clip()->name() == soundName) return;
        // The name is copied into a string because the view may no longer be valid when the
        // fade-out ends. The new clip reaches full volume about 1.0 + 0.2 s after this call,
        // against 0.5 s when starting from silence.
        StopBgMusic([this, next = std::string(soundName)] {
            StartMusicFadingIn(next, kFadeInAfterSwitchSeconds);
        });
        return;
    }
    SettleMusicTweens();
    StartMusicFadingIn(soundName, kFadeInFromStopSeconds);
}

void AudioController::StopBgMusic(std::function<void()> onCompleteCallback) {
    SettleMusicTweens();
    AudioSource* music = pMusic.get();
    // Checked after the settling, because completing an earlier fade-out may already have stopped
    // the source.
    if (!music || !music->isPlaying()) {
        if (onCompleteCallback) onCompleteCallback();
        return;
    }
    if (pMusicFadeTween.IsActive()) pMusicFadeTween.Kill(false);
    pMusicFadeTween = engine::DOFade(*music, 0, kFadeOutSeconds)
                          .OnComplete([this, done = std::move(onCompleteCallback)] {
                              // Stop comes before the callback: PlayBgMusic's callback starts the
                              // next clip on this same source, and a later Stop would cut it off.
                              if (AudioSource* m = pMusic.get()) m->Stop();
                              if (done) done();
                          });
}

void AudioController::ForcePlayBgMusic(std::string_view soundName) {
    if (!EnableMusic()) return;
    // Left running, a fade-out would pull the new clip's volume down and then stop it.
    SettleMusicTweens();
    AudioSource* music = pMusic.get();
    if (!music) return;
    music->SetVolume(BGVolume);
    music->SetClip(ClipToPlay(soundName));
    music->Play();
}

void AudioController::ForceStopBgMusic() {
    // Settling comes first: if a switch is waiting on its fade-out, the next clip starts here and
    // the Stop below silences it.
    SettleMusicTweens();
    if (AudioSource* music = pMusic.get()) music->Stop();
}

void AudioController::ForcePauseBgMusic() {
    SettleMusicTweens();
    if (AudioSource* music = pMusic.get()) music->Pause();
}

void AudioController::ResumeBgMusic() {
    if (!EnableMusic()) return;
    AudioSource* music = pMusic.get();
    if (!music) return;
    bool cancelledFade = false;
    if (pMusicFadeTween.IsPlaying()) {
        // Killed without completing, so neither its Stop nor its callback runs and a pending
        // switch is dropped.
        pMusicFadeTween.Kill(false);
        cancelledFade = true;
    }
    if (music->isPlaying() && !cancelledFade) return;
    // Drops a leftover fade-in too, which would otherwise overwrite the volume set below.
    engine::DOKill(*music, false);
    music->Play();
    music->SetVolume(BGVolume);
}

void AudioController::PlaySFX(std::string_view soundName, float volume, int channel) {
    if (!EnableSoundFx()) return;
    PlaySFX(ClipToPlay(soundName), volume, channel);
}

void AudioController::PlaySFX(const engine::AudioClipRef& clip, float volume, int channel) {
    if (!EnableSoundFx() || pSFXAudio.empty()) return;
    // The empty test above also keeps the clamp range valid, since last would be -1. With four
    // channels, 7 plays on channel 3 and -2 on channel 0.
    const int last = static_cast<int>(pSFXAudio.size()) - 1;
    if (AudioSource* sfx = pSFXAudio[static_cast<size_t>(std::clamp(channel, 0, last))].get())
        sfx->PlayOneShot(clip, volume);
}

void AudioController::BtnPress() {
    if (AudioController* controller = InstanceOrNull())
        controller->PlaySFX(SoundName::button, 1, 0);
}
