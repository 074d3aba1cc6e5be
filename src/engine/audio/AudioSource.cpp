/*
 * Turns the component's calls into voices on a device source that is opened on first need. main_
 * is the voice of the clip and oneShots_ holds the overlapping ones; Forget drops voices the
 * device reports as finished, and runs before the code decides what to pause, resume or start.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

#include <algorithm>

namespace engine {

AudioDevice* AudioSource::Device() {
    // Holding the shared pointer keeps the device usable until OnDestroy; volume and mute set
    // before this point are sent now.
    if (!device_) {
        device_ = Audio::Share(gameObject().engine());
        source_ = device_->OpenSource(gameObject().name());
        ApplyVolume();
    }
    return device_.get();
}

SourceId AudioSource::sourceId() {
    Device();
    return source_;
}

void AudioSource::ApplyVolume() {
    if (device_) device_->SetSourceVolume(source_, mute_ ? 0.0f : volume_);
}

void AudioSource::Forget() {
    if (!device_) return;
    std::erase_if(oneShots_, [this](const Voice& v) { return !device_->IsActive(v.id); });
    if (main_.id && !device_->IsActive(main_.id)) main_ = {};
    // With nothing left to resume, the pause ends too. SetClip, for one, can empty main_ while
    // paused_ is still set.
    if (!main_.id && oneShots_.empty()) paused_ = false;
}

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == clip_) return;
    if (main_.id && device_) device_->Stop(main_.id);
    main_ = {};
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN fails the comparison and becomes 0.
    volume = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
    if (volume == volume_) return;
    volume_ = volume;
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::Play() {
    AudioDevice* d = Device();
    Forget();
    if (paused_) {
        UnPause();
        // If only one-shots were paused, they resume and the clip still starts from its beginning
        // below.
        if (main_.id) return;
    }
    if (main_.id) d->Stop(main_.id);
    // The voice plays at 1 because the source's volume already scales it; with no clip the device
    // returns 0 and main_ stays empty.
    main_ = {d->Play(source_, clip_, {1.0f, loop_, false}), false};
}

void AudioSource::Pause() {
    if (!device_) return;
    Forget();
    auto hold = [this](Voice& v) {
        if (v.id && !v.paused) device_->Pause(v.id);
        v.paused = v.id != 0;
    };
    hold(main_);
    for (Voice& v : oneShots_)
        hold(v);
    paused_ = main_.id || !oneShots_.empty();
}

void AudioSource::UnPause() {
    if (!device_) return;
    Forget();
    if (main_.id && main_.paused) device_->Resume(main_.id);
    main_.paused = false;
    for (Voice& v : oneShots_) {
        // A one-shot started during the pause was never held, so it needs no resume.
        if (v.paused) device_->Resume(v.id);
        v.paused = false;
    }
    paused_ = false;
}

void AudioSource::Stop() {
    if (!device_) return;
    if (main_.id) device_->Stop(main_.id);
    for (const Voice& v : oneShots_)
        device_->Stop(v.id);
    main_ = {};
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip) return;
    AudioDevice* d = Device();
    Forget();
    volumeScale = volumeScale >= 0 ? volumeScale : 0.0f;
    if (VoiceId id = d->Play(source_, clip, {volumeScale, false, true})) oneShots_.push_back({id});
}

bool AudioSource::isPlaying() const {
    if (!device_) return false;
    if (main_.id && !main_.paused && device_->IsActive(main_.id)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [this](const Voice& v) { return !v.paused && device_->IsActive(v.id); });
}

float AudioSource::time() const {
    return device_ && main_.id ? static_cast<float>(device_->Position(main_.id)) : 0.0f;
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (!device_) return;
    // Closing the source also stops its voices, so the ids held here can simply be dropped.
    device_->CloseSource(source_);
    device_.reset();
    main_ = {};
    oneShots_.clear();
}

} // namespace engine
