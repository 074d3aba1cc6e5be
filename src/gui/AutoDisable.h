#pragma once
// Switches an effect object off a while after it was switched on: back to its object pool when it
// came from one, else deactivated.

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class ObjectPool;
}

class AutoDisable : public engine::Component {
public:
    // Seconds of scaled time.
    float TimeDisable = 5;
    bool usePool = false;
    // Where the object goes back to with usePool; it must outlive the objects it spawned. With
    // none the object is deactivated.
    engine::ObjectPool* pool = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ICountdown();
    engine::RoutineHandle countdown_;
};
