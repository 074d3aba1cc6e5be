/*
 * Answers time queries from the current engine: frame values come from its TimeState, real and
 * calendar time from its clock. While inFixedStep is set, deltaTime and time switch to the
 * fixed-step values, so code called from either kind of update reads the matching step.
 * SetTimeScale is the only writer here.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
TimeState& T() {
    return Engine::Current().time();
}
} // namespace

float Time::deltaTime() {
    return T().inFixedStep ? TimeState::kFixedDeltaTime : T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time);
}
// Keeps the precision that time() loses by narrowing the same value to float.
double Time::timeAsDouble() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(T().fixedTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Engine::Current().clock().RealSeconds());
}
double Time::realtimeSinceStartupAsDouble() {
    return Engine::Current().clock().RealSeconds();
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0.
    T().timeScale = scale < 0 ? 0 : scale;
}
uint64_t Time::frameCount() {
    return T().frameCount;
}
DateTime Time::UtcNow() {
    return Engine::Current().clock().UtcNow();
}
DateTime Time::LocalNow() {
    return Engine::Current().clock().LocalNow();
}

} // namespace engine
