/*
 * Collects an item once and then finishes it. The base Collect sets the flag and disables the
 * collider, and the derived versions go on to FlyThenFinish, which runs the callback and destroys
 * the item.
 */
#include "gameplay/CollectableItem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void CollectableItem::Collect(Transform* /*target*/, std::function<void()> /*onDone*/) {
    if (isCollected) return;
    isCollected = true;
    if (Collider2D* collider = itemCollider.get()) collider->SetEnabled(false);
}

void CollectableItem::Start() {
    if (Collider2D* collider = itemCollider.get()) collider->SetEnabled(true);
    isCollected = false;
}

void CollectableItem::FlyThenFinish(Transform* target, std::function<void()> onDone) {
    if (!target) {
        if (onDone) onDone();
        Destroy(gameObject());
        return;
    }
    DOMove(transform(), target->position(), kFlyTime)
        .SetEase(Ease::InQuad)
        .OnComplete([this, done = std::move(onDone)] {
            // The callback runs before the item is destroyed, the same order as without a target.
            if (done) done();
            Destroy(gameObject());
        });
}

void Key::Collect(Transform* target, std::function<void()> onDone) {
    // Must be tested before the base call, which sets the flag itself and does not report a
    // repeat; without it a second touch would run the callback twice.
    if (IsCollected()) return;
    CollectableItem::Collect(target, onDone);
    FlyThenFinish(target, std::move(onDone));
}

void TimeItem::Collect(Transform* target, std::function<void()> onDone) {
    Debug::Log("TimeItem.Collect");
    if (IsCollected()) return;
    CollectableItem::Collect(target, onDone);
    FlyThenFinish(target, std::move(onDone));
}

void TimeItem::OnEnable() {
    Debug::Log("TimeItem.OnEnable");
}
