#include "gui/AutoDisable.h"

#include "engine/core/ObjectPool.h"

void AutoDisable::OnEnable() {
    StopRoutine(countdown_);
    countdown_ = StartRoutine(ICountdown());
}

void AutoDisable::OnDisable() {
    StopRoutine(countdown_);
}

engine::Routine AutoDisable::ICountdown() {
    co_await engine::WaitForSeconds{TimeDisable};
    // Either way the object is switched off, which ends this routine: nothing may follow.
    if (usePool && pool)
        pool->Despawn(gameObject());
    else
        gameObject().SetActive(false);
}
