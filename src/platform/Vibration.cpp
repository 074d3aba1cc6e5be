/*
 * Keeps the haptic implementation in one shared slot, created as the desktop version on first
 * request and replaced through Use.
 */
#include "platform/Vibration.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

namespace {
std::shared_ptr<Vibration>& Installed() {
    static std::shared_ptr<Vibration> installed;
    return installed;
}
} // namespace

Vibration& Vibration::Current() {
    std::shared_ptr<Vibration>& installed = Installed();
    if (!installed) installed = std::make_shared<DesktopVibration>();
    return *installed;
}

void Vibration::Use(std::shared_ptr<Vibration> vibration) {
    Installed() = std::move(vibration);
}

void DesktopVibration::HapticMediumImpact() {
    ++count_;
    const engine::Engine* e = engine::Engine::CurrentOrNull();
    // Without an engine the time is 0, which still differs from the negative value meaning no call
    // yet.
    lastTime_ = e ? e->clock().RealSeconds() : 0.0;
    engine::Debug::Log("[Vibration] HapticMediumImpact");
}

} // namespace platform
