#pragma once
// Drives the frame loop without a window at a fixed 1/60 s per frame, as fast as the machine
// allows, on an injected clock. Tests press the primary pointer at world or screen points.

#include "engine/backend/null/NullBackend.h"
#include "engine/core/Engine.h"

#include <functional>
#include <memory>

namespace engine {

class Headless {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    explicit Headless(uint64_t randomSeed = 12345, ScreenSize screen = {});
    Engine& engine() { return *engine_; }
    ManualClock& clock() { return *clock_; }
    NullBackend& backend() { return backend_; }
    // What the frames drew, once recording is on (it is off by default).
    RecordingDevice& device() { return backend_.device(); }
    void SetRecording(bool on) { backend_.SetRecording(on); }

    // Advances the clock by one frame time and runs one frame.
    void Frame();
    void Frames(int count);
    // Runs frames until `seconds` of real time have passed.
    void RunFor(double seconds);
    // Runs frames until the predicate holds; false if it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 6000);

    // Runs one frame in which the pointer goes down at the point; it goes up on the next frame.
    void PressAtScreen(Vector2 screen);
    // Runs one frame in which the pointer goes down, moves or goes up at the screen point.
    void Pointer(PointerPhase phase, Vector2 screen);
    // Through the main camera; false when there is none.
    bool PressAtWorld(Vector2 world);
    void PressBack();

private:
    std::shared_ptr<ManualClock> clock_;
    NullBackend backend_;
    std::unique_ptr<Engine> engine_;
};

} // namespace engine
