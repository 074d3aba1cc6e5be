#pragma once
// Frame time as game code reads it: Time::deltaTime(), Time::time(), Time::SetTimeScale(0.5f).

#include "engine/core/Clock.h"

#include <cstdint>

namespace engine {

// The engine's time state for one frame; advanced by the frame loop.
struct TimeState {
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    float deltaTime = 0;         // scaled, of the current frame (fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0; // of the current frame
    double time = 0;             // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    bool inFixedStep = false;
    uint64_t frameCount = 0;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return TimeState::kFixedDeltaTime; }
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static DateTime UtcNow();
    static DateTime LocalNow();
};

} // namespace engine
