/*
 * Simulates playback by arithmetic on a clock and logs what was asked of it, without producing
 * sound. A voice stores its start time, and whether it is still running is worked out from the
 * clock whenever someone asks. Calls that change a source, a voice or the master volume append an
 * event through Record, while the queries read the stored state or the log. A clip that runs out
 * adds no event.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Unit(float v) {
    return v >= 0 ? std::min(v, 1.0f) : 0.0f; // NaN reads as silence
}
} // namespace

RecordingAudioDevice::RecordingAudioDevice(std::function<double()> now,
                                           std::function<uint64_t()> frame)
    : now_(std::move(now)), frame_(std::move(frame)) {}

double RecordingAudioDevice::Now() const {
    // Without a clock, time stands at 0, so a voice with a clip of any length runs until it is
    // stopped.
    return now_ ? now_() : 0.0;
}

double RecordingAudioDevice::Played(const Voice& v) const {
    // For a paused voice the time of the pause stands in for the present, which freezes its
    // position.
    return (v.paused ? v.pausedAt : Now()) - v.startedAt;
}

bool RecordingAudioDevice::Running(const Voice& v) const {
    if (v.stopped) return false;
    // A clip of zero length that does not loop has ended as soon as it starts.
    return v.options.loop || Played(v) < v.clip->lengthSeconds();
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void RecordingAudioDevice::Record(AudioEvent::Kind kind, SourceId source, VoiceId voice,
                                  float volume) {
    AudioEvent e;
    e.kind = kind;
    e.time = Now();
    e.frame = frame_ ? frame_() : 0;
    e.source = source;
    if (auto it = sources_.find(source); it != sources_.end()) e.sourceName = it->second.name;
    e.voice = voice;
    // Volume and master events pass voice 0 and leave the clip fields at their defaults.
    if (const Voice* v = Find(voice)) {
        e.clip = v->clip->name();
        e.loop = v->options.loop;
        e.oneShot = v->options.oneShot;
    }
    e.volume = volume;
    events_.push_back(std::move(e));
}

void RecordingAudioDevice::Prune() {
    // Removes stopped and finished voices alike. It runs on Play, so ended voices stay in the map
    // until then or until their source closes.
    std::erase_if(voices_, [this](const auto& entry) { return !Running(entry.second); });
}

SourceId RecordingAudioDevice::OpenSource(std::string_view name) {
    const SourceId id = nextSource_++;
    sources_[id] = Source{std::string(name), 1.0f};
    return id;
}

void RecordingAudioDevice::CloseSource(SourceId source) {
    // Stop only sets a flag and logs, so the map can be walked meanwhile. The source is erased
    // last because Record looks up its name for these Stop events.
    for (auto& [id, v] : voices_)
        if (v.source == source && Running(v)) Stop(id);
    std::erase_if(voices_, [source](const auto& entry) { return entry.second.source == source; });
    sources_.erase(source);
}

void RecordingAudioDevice::SetSourceVolume(SourceId source, float volume) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    it->second.volume = Unit(volume);
    Record(AudioEvent::Kind::Volume, source, 0, it->second.volume);
}

VoiceId RecordingAudioDevice::Play(SourceId source, const AudioClipRef& clip,
                                   VoiceOptions options) {
    // A refused call returns before anything is logged or an id is used up.
    if (!clip || !sources_.count(source)) return 0;
    Prune();
    options.volume = Unit(options.volume);
    const VoiceId id = nextVoice_++;
    Voice& v = voices_[id];
    v.source = source;
    v.clip = clip;
    v.options = options;
    v.startedAt = Now();
    // Record reads the clip through the stored voice, so the voice must be filled in first.
    Record(AudioEvent::Kind::Play, source, id, options.volume);
    return id;
}

void RecordingAudioDevice::Pause(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !Running(it->second) || it->second.paused) return;
    it->second.pausedAt = Now();
    it->second.paused = true;
    Record(AudioEvent::Kind::Pause, it->second.source, voice, it->second.options.volume);
}

void RecordingAudioDevice::Resume(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !Running(it->second) || !it->second.paused) return;
    // Moves the start forward by the length of the pause. Started at 10, paused at 12 and resumed
    // at 15, the voice now starts at 13, so at 16 it has played 3 seconds.
    it->second.startedAt += Now() - it->second.pausedAt;
    it->second.paused = false;
    Record(AudioEvent::Kind::Resume, it->second.source, voice, it->second.options.volume);
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !Running(it->second)) return;
    Record(AudioEvent::Kind::Stop, it->second.source, voice, it->second.options.volume);
    it->second.stopped = true;
}

bool RecordingAudioDevice::IsActive(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && Running(*v);
}

double RecordingAudioDevice::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || !Running(*v)) return 0;
    const double played = Played(*v);
    const double length = v->clip->lengthSeconds();
    // A looping 2-second clip that has played for 5 seconds is at 1. The length check keeps fmod
    // from dividing by zero.
    return v->options.loop && length > 0 ? std::fmod(played, length) : played;
}

void RecordingAudioDevice::SetMasterVolume(float volume) {
    master_ = Unit(volume);
    Record(AudioEvent::Kind::Master, 0, 0, master_);
}

std::vector<AudioEvent> RecordingAudioDevice::Plays(SourceId source) const {
    std::vector<AudioEvent> out;
    // Source 0 selects the plays of all sources, including those closed since.
    for (const AudioEvent& e : events_)
        if (e.kind == AudioEvent::Kind::Play && (source == 0 || e.source == source))
            out.push_back(e);
    return out;
}

float RecordingAudioDevice::SourceVolume(SourceId source) const {
    auto it = sources_.find(source);
    return it == sources_.end() ? 0.0f : it->second.volume;
}

std::string RecordingAudioDevice::SourceName(SourceId source) const {
    auto it = sources_.find(source);
    return it == sources_.end() ? std::string() : it->second.name;
}

float RecordingAudioDevice::EffectiveVolume(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || !Running(*v)) return 0;
    // Master 0.5, source 0.8 and voice 0.5 give 0.2.
    return master_ * SourceVolume(v->source) * v->options.volume;
}

bool RecordingAudioDevice::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && Running(*v) && v->paused;
}

size_t RecordingAudioDevice::ActiveVoices(SourceId source) const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [&](const auto& e) {
        // Paused voices count too, since Running looks only at stopping and the clip's end.
        return (source == 0 || e.second.source == source) && Running(e.second);
    }));
}

} // namespace engine
