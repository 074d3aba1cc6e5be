#pragma once
// The back end of headless runs, tests and tools: no window, no audio device; input comes from
// whoever queues it.

#include "engine/app/Backend.h"

namespace engine {

class NullBackend : public Backend {
public:
    explicit NullBackend(ScreenSize screen = {}) : screen_(screen) {}
    void PollEvents(std::vector<InputEvent>& out) override;
    ScreenSize screen() const override { return screen_; }
    void SetScreen(ScreenSize s) { screen_ = s; }
    void Render(Engine&) override { ++framesRendered_; }
    void Queue(const InputEvent& e) { queued_.push_back(e); }
    uint64_t framesRendered() const { return framesRendered_; }

private:
    ScreenSize screen_;
    std::vector<InputEvent> queued_;
    uint64_t framesRendered_ = 0;
};

} // namespace engine
