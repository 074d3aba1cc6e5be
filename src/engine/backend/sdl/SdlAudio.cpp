/*
 * Plays clips on a pool of SDL_mixer channels and hands out voice ids. Play finds or makes a copy
 * of the clip in the output format, picks a channel, records the voice there and starts it. Later
 * calls look the voice up by id in channels_, so one that has ended or lost its channel is simply
 * not found. Loudness is the product of master, source and voice volumes, worked out again when
 * the master or source volume changes. Converted bytes must outlive their playback, which decides
 * the order of work in DropUnused and the destructor.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// SDL_mixer has one output per process.
bool g_open = false;

// Limits a volume to 0..1: 1.5 gives 1 and -0.2 gives 0. Volumes pass through here before they are
// stored, which keeps the product in ApplyVolume within the mixer's range.
float Unit(float v) {
    return v >= 0 ? std::min(v, 1.0f) : 0.0f; // NaN reads as silence
}

} // namespace

// A clip in the output format, owned here because SDL_mixer only borrows the bytes.
struct SdlAudioDevice::Converted {
    // Keeps the clip alive while its conversion is cached, so the address used as the key in
    // converted_ cannot be taken by another clip.
    AudioClipRef clip;
    std::vector<uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
    // The body runs before the members are destroyed, so the chunk is released while the bytes it
    // points at still exist.
    ~Converted() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// Each failure undoes only what this call started: the audio subsystem is shut down again only if
// it was not already running.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(SdlAudioOptions options) {
    if (g_open) {
        Debug::LogWarning("[Audio] The sound device is already open");
        return nullptr;
    }
    const bool ownsSubsystem = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (ownsSubsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning("[Audio] No sound: {}", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, 2, options.bufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        Debug::LogWarning("[Audio] No sound: {}", Mix_GetError());
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may have settled on another frequency than the one asked for, so the real output
    // format is read back; Convert aims at these values.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The pool takes its size from what the mixer says it allocated, so channels_ and the mixer's
    // channels share the same indices.
    const int mixerChannels = Mix_AllocateChannels(std::max(1, options.mixerChannels));
    g_open = true;
    return std::unique_ptr<SdlAudioDevice>(
        new SdlAudioDevice(frequency, format, channels, mixerChannels, ownsSubsystem));
}

SdlAudioDevice::SdlAudioDevice(int frequency, uint16_t format, int outputChannels,
                               int mixerChannels, bool ownsSubsystem)
    : frequency_(frequency), format_(format), outputChannels_(outputChannels),
      ownsSubsystem_(ownsSubsystem), channels_(static_cast<size_t>(mixerChannels)) {}

// Playback halts first because the mixer reads the converted bytes while it plays. The chunks are
// then freed while the mixer is still open, and clearing g_open last lets Open succeed again.
SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    converted_.clear();
    Mix_CloseAudio();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

// Seconds from an arbitrary start; only differences between two readings mean anything.
double SdlAudioDevice::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Voice 0 stands for no voice. A paused channel still counts as playing to SDL_mixer, so a paused
// voice keeps its channel and is still found here.
int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].voice != voice) continue;
        const int ch = static_cast<int>(i);
        // A channel that has played its chunk to the end is idle again.
        return Mix_Playing(ch) ? ch : -1;
    }
    return -1;
}

// Prefers an idle channel, then the lowest serial among voices that do not loop, then the lowest
// among loops. With all busy and serials 5 (looping), 7 and 6, channel 2 is chosen: 5 is older but
// loops. Gives -1 only when the pool is empty.
int SdlAudioDevice::FreeChannel() const {
    int oldest = -1, oldestLooping = -1;
    for (size_t i = 0; i < channels_.size(); ++i) {
        const int ch = static_cast<int>(i);
        if (!Mix_Playing(ch)) return ch;
        int& pick = channels_[i].loop ? oldestLooping : oldest;
        if (pick < 0 || channels_[i].serial < channels_[static_cast<size_t>(pick)].serial)
            pick = ch;
    }
    return oldest >= 0 ? oldest : oldestLooping;
}

// Scales the product to the mixer's 0..128: master 0.5, source 0.5 and voice 1 give 0.25, hence
// 32. A source that is no longer open counts as silent.
void SdlAudioDevice::ApplyVolume(int channel) {
    const Channel& c = channels_[static_cast<size_t>(channel)];
    auto it = sources_.find(c.source);
    const float source = it == sources_.end() ? 0.0f : it->second.volume;
    const float v = master_ * source * c.volume;
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

// Returns the cached conversion or makes one; null for an empty clip or a failed conversion, and
// failures are not cached. The pointer belongs to converted_ and lasts until DropUnused erases the
// entry.
SdlAudioDevice::Converted* SdlAudioDevice::Convert(const AudioClipRef& clip) {
    if (auto it = converted_.find(clip.get()); it != converted_.end()) return it->second.get();
    if (clip->frames() == 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()),
                          clip->frequency(), format_, static_cast<Uint8>(outputChannels_),
                          frequency_) < 0) {
        Debug::LogWarning("[Audio] Cannot play {}: {}", clip->name(), SDL_GetError());
        return nullptr;
    }
    auto c = std::make_unique<Converted>();
    c->clip = clip;
    const size_t inBytes = clip->samples().size() * sizeof(int16_t);
    // SDL converts in place, so the buffer must have room for the largest intermediate size, which
    // is len_mult times the input, and not just for the result.
    c->bytes.resize(inBytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c->bytes.data(), clip->samples().data(), inBytes);
    cvt.buf = c->bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Debug::LogWarning("[Audio] Cannot play {}: {}", clip->name(), SDL_GetError());
        return nullptr;
    }
    // Trimmed to the converted length before the chunk is made; the chunk keeps a pointer into
    // this vector, so the vector must not be resized afterwards.
    c->bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    c->chunk = Mix_QuickLoad_RAW(c->bytes.data(), static_cast<Uint32>(c->bytes.size()));
    if (!c->chunk) {
        Debug::LogWarning("[Audio] Cannot play {}: {}", clip->name(), Mix_GetError());
        return nullptr;
    }
    Converted* out = c.get();
    // Moving the unique_ptr leaves the Converted where it is, so both the chunk's pointer and
    // `out` stay valid.
    converted_[clip.get()] = std::move(c);
    return out;
}

void SdlAudioDevice::DropUnused() {
    std::erase_if(converted_, [this](const auto& entry) {
        // The cache itself holds one reference, so a count above 1 means somebody else still has
        // the clip and may play it again.
        if (entry.second->clip.use_count() > 1) return false;
        for (size_t i = 0; i < channels_.size(); ++i)
            if (channels_[i].clip == entry.first && Mix_Playing(static_cast<int>(i))) return false;
        return true;
    });
}

SourceId SdlAudioDevice::OpenSource(std::string_view name) {
    const SourceId id = nextSource_++;
    sources_[id] = Source{std::string(name), 1.0f};
    return id;
}

// Silences the source's voices and clears their channel records before the source goes, so their
// ids stop being found at once.
void SdlAudioDevice::CloseSource(SourceId source) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].source != source) continue;
        if (channels_[i].voice && Mix_Playing(static_cast<int>(i)))
            Mix_HaltChannel(static_cast<int>(i));
        channels_[i] = {};
    }
    sources_.erase(source);
}

// The value is kept for voices started later and also applied to those already sounding.
void SdlAudioDevice::SetSourceVolume(SourceId source, float volume) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    it->second.volume = Unit(volume);
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].source == source && channels_[i].voice) ApplyVolume(static_cast<int>(i));
}

// Returns 0 when nothing was started. Unused conversions are dropped before Convert runs, so the
// pointer it returns cannot be freed before it is played.
VoiceId SdlAudioDevice::Play(SourceId source, const AudioClipRef& clip, VoiceOptions options) {
    if (!clip || !sources_.count(source)) return 0;
    DropUnused();
    Converted* converted = Convert(clip);
    if (!converted) return 0;
    const int ch = FreeChannel();
    if (ch < 0) return 0;
    // The channel was busy, so its present voice is cut off; overwriting the record below makes
    // the old id unknown.
    if (Mix_Playing(ch)) Mix_HaltChannel(ch);
    Channel& c = channels_[static_cast<size_t>(ch)];
    c = {};
    c.voice = nextVoice_++;
    c.source = source;
    c.clip = clip.get();
    c.volume = Unit(options.volume);
    c.loop = options.loop;
    c.length = clip->lengthSeconds();
    c.startedAt = Now();
    c.serial = ++serial_;
    // The volume is set first so that the start is never heard at the channel's old volume.
    ApplyVolume(ch);
    // The mixer counts repeats: -1 loops without end and 0 plays the clip once.
    if (Mix_PlayChannel(ch, converted->chunk, options.loop ? -1 : 0) < 0) {
        Debug::LogWarning("[Audio] Cannot play {}: {}", clip->name(), Mix_GetError());
        c = {};
        return 0;
    }
    return c.voice;
}

void SdlAudioDevice::Pause(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (c.paused) return;
    Mix_Pause(ch);
    c.paused = true;
    c.pausedAt = Now();
}

void SdlAudioDevice::Resume(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (!c.paused) return;
    Mix_Resume(ch);
    c.paused = false;
    // Moves the start forward by the length of the pause. Started at 10, paused at 12 and resumed
    // at 15, the start becomes 13, so at 16 the position is 3 seconds.
    c.startedAt += Now() - c.pausedAt;
}

void SdlAudioDevice::Stop(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    // Clearing the id retires the voice even if the channel is reused later.
    channels_[static_cast<size_t>(ch)].voice = 0;
}

bool SdlAudioDevice::IsActive(VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

// Worked out from the clock and not asked of the mixer. A looping 2 second clip reads 1 after 5
// seconds; one that plays once stops at its length.
double SdlAudioDevice::Position(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    if (ch < 0) return 0;
    const Channel& c = channels_[static_cast<size_t>(ch)];
    const double played = (c.paused ? c.pausedAt : Now()) - c.startedAt;
    if (c.loop && c.length > 0) return std::fmod(played, c.length);
    return std::clamp(played, 0.0, c.length);
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    master_ = Unit(volume);
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].voice) ApplyVolume(static_cast<int>(i));
}

int SdlAudioDevice::MixerVolume(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    // A volume of -1 makes Mix_Volume report the current value without changing it.
    return ch < 0 ? -1 : Mix_Volume(ch, -1);
}

bool SdlAudioDevice::MixerPaused(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Paused(ch) != 0;
}

} // namespace engine
