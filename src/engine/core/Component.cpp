/*
 * Keeps OnEnable and OnDisable calls paired when a component is switched on or off, and forwards
 * routine calls to the engine's scheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // In these cases only the flag changes; Engine::CallEnable reads it when the object is
    // activated.
    if (!object_->activeInHierarchy() || !awoken_ || removed_) return;
    if (enabled && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return object_->engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    object_->engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    object_->engine().routines().StopAllOf(*this);
}

} // namespace engine
