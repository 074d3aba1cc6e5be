/*
 * Runs the engine frame by frame on a clock that it moves itself, with input queued in the null
 * back end beforehand. Each frame advances the clock first, so the engine sees the new time.
 */
#include "engine/backend/null/Headless.h"

#include "engine/core/Camera.h"

namespace engine {

Headless::Headless(uint64_t randomSeed, ScreenSize screen)
    : clock_(std::make_shared<ManualClock>()), backend_(screen) {
    EngineOptions options;
    options.clock = clock_;
    // The engine gets a plain pointer; backend_ is declared before engine_ and so outlives it.
    options.backend = &backend_;
    options.randomSeed = randomSeed;
    engine_ = std::make_unique<Engine>(options);
}

void Headless::Frame() {
    clock_->Advance(kFrameTime);
    engine_->RunFrame(kFrameTime);
}

void Headless::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

void Headless::RunFor(double seconds) {
    // Summed steps of 1/60 can end a hair below the target; the small allowance avoids an extra
    // frame.
    const double end = clock_->RealSeconds() + seconds - 1e-9;
    while (clock_->RealSeconds() < end)
        Frame();
}

bool Headless::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Frame();
    }
    // Looks once more, so a condition met by the very last frame still counts.
    return predicate();
}

void Headless::PressAtScreen(Vector2 screen) {
    Pointer(PointerPhase::Down, screen);
    InputEvent up;
    up.phase = PointerPhase::Up;
    up.screen = screen;
    // Only queued: the release waits for whichever call runs the next frame.
    backend_.Queue(up);
}

void Headless::Pointer(PointerPhase phase, Vector2 screen) {
    InputEvent event;
    event.phase = phase;
    event.screen = screen;
    backend_.Queue(event);
    Frame();
}

bool Headless::PressAtWorld(Vector2 world) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector3 s = cam->WorldToScreenPoint(world);
    PressAtScreen({s.x, s.y});
    return true;
}

void Headless::PressBack() {
    InputEvent key;
    key.kind = InputEvent::Kind::Key;
    key.key = KeyCode::Escape;
    key.keyDown = true;
    backend_.Queue(key);
    Frame();
    key.keyDown = false;
    backend_.Queue(key);
}

} // namespace engine
