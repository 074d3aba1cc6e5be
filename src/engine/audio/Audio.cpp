#include "engine/audio/Audio.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {

const std::shared_ptr<RecordingAudioDevice>& RecorderOf(Engine* engine) {
    if (engine) return engine->recordingAudio();
    // Never destroyed: sound may be asked for after static destruction has begun.
    static auto* loose =
        new std::shared_ptr<RecordingAudioDevice>(std::make_shared<RecordingAudioDevice>());
    return *loose;
}

AudioDevice* BackendDevice(Engine* engine) {
    return engine && engine->backend() ? engine->backend()->audioDevice() : nullptr;
}

} // namespace

AudioDevice& Audio::device() {
    Engine* engine = Engine::CurrentOrNull();
    if (AudioDevice* d = BackendDevice(engine)) return *d;
    return *RecorderOf(engine);
}

RecordingAudioDevice* Audio::recording() {
    Engine* engine = Engine::CurrentOrNull();
    return BackendDevice(engine) ? nullptr : RecorderOf(engine).get();
}

std::shared_ptr<AudioDevice> Audio::Share(Engine& engine) {
    // The back end owns its device and outlives the engine's objects.
    if (AudioDevice* d = BackendDevice(&engine))
        return std::shared_ptr<AudioDevice>(d, [](auto*) {});
    return RecorderOf(&engine);
}

} // namespace engine
