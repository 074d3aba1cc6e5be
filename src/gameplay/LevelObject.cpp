/*
 * Keeps a piece's snapshots as a stack: Record pushes what CreateHistory returns, and Undo hands
 * the newest to ApplyHistory and then drops it. Both hooks are virtual, so a subclass that stores
 * another History type must override them as a pair.
 */
#include "gameplay/LevelObject.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"

std::unique_ptr<History> LevelObject::CreateHistory() {
    auto history = std::make_unique<History>();
    FillTransform(*history);
    return history;
}

void LevelObject::Record() {
    histories.push_back(CreateHistory());
}

void LevelObject::Undo() {
    if (histories.empty()) return;
    // The snapshot is applied before it is dropped: an override may still read it.
    ApplyHistory(*histories.back());
    histories.pop_back();
    engine::Debug::Log("Undo: {0} count: {1}", name(), histories.size());
}

void LevelObject::ApplyHistory(const History& history) {
    engine::Transform& t = transform();
    t.SetPosition(history.position);
    t.SetRotation(history.rotation);
    t.SetLocalScale(history.scale);
    // Without this reset the body would carry its speed from before the undo into the restored
    // pose.
    if (auto* body = GetComponent<engine::Rigidbody2D>()) {
        body->SetVelocity(engine::Vector2::zero());
        body->SetAngularVelocity(0);
    }
}

void LevelObject::OnDestroy() {
    OnDestroyed.Invoke(this);
}

void LevelObject::FillTransform(History& history) const {
    const engine::Transform& t = transform();
    history.position = t.position();
    history.rotation = t.rotation();
    history.scale = t.localScale();
}
