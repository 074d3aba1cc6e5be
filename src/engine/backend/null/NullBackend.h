#pragma once
// The back end of headless runs, tests and tools: no window, no audio device; input comes from
// whoever queues it. Its drawing device records instead of drawing; frames are drawn through the
// scene renderer only once drawing is switched on, so long headless runs stay fast.

#include "engine/app/Backend.h"
#include "engine/backend/null/RecordingDevice.h"

namespace engine {

class NullBackend : public Backend {
public:
    explicit NullBackend(ScreenSize screen = {}) : screen_(screen), device_(screen) {}
    void PollEvents(std::vector<InputEvent>& out) override;
    ScreenSize screen() const override { return screen_; }
    void SetScreen(ScreenSize s) {
        screen_ = s;
        device_.SetSize(s);
    }
    void Render(Engine& engine) override;
    RenderDevice* renderDevice() override { return &device_; }
    void Queue(const InputEvent& e) { queued_.push_back(e); }
    uint64_t framesRendered() const { return framesRendered_; }

    // Draws every frame through the scene renderer and keeps the last frame's records.
    void SetRecording(bool on) { device_.SetRecording(on); }
    RecordingDevice& device() { return device_; }

private:
    ScreenSize screen_;
    RecordingDevice device_;
    std::vector<InputEvent> queued_;
    uint64_t framesRendered_ = 0;
};

} // namespace engine
