/*
 * Runs a hit's effects in a fixed order: event, colliders off, objects on, then at most one asset
 * notification. Enabling the component restores the colliders, but objects switched on stay on.
 */
#include "variables/helpers/ColliderTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"

namespace Mirelo::VariableAsset {

void ColliderTrigger::OnEnable() {
    for (const auto& held : deactivate)
        if (engine::Collider2D* collider = held.get(); collider && !collider->enabled())
            collider->SetEnabled(true);
}

void ColliderTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    ForceHit(other);
}

void ColliderTrigger::ForceHit(engine::Collider2D& other) {
    onForceHit.Invoke();
    for (const auto& held : deactivate)
        if (engine::Collider2D* collider = held.get()) collider->SetEnabled(false);
    for (const auto& held : activate)
        if (engine::SceneObject* object = held.get()) object->SetActive(true);
    for (const Info& info : infos) {
        if (!other.CompareTag(info.tag)) continue;
        // A matching record without an asset does not end the search, so a later record with the
        // same tag can still be notified.
        if (!info.trigger) {
            engine::Debug::LogWarning("No trigger for tag <" + info.tag + ">");
            continue;
        }
        info.trigger->TriggerChange();
        return;
    }
}

} // namespace Mirelo::VariableAsset
