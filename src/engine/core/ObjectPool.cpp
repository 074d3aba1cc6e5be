/*
 * Cycles scene objects between an idle and a live list instead of building and destroying one per
 * use. Both lists hold weak handles, so an object destroyed elsewhere reads as none and is
 * skipped. Spawn positions and activates an object, and Despawn deactivates it and parks it under
 * the pool's own object.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>

namespace engine {

ObjectPool::ObjectPool(Template prototype, size_t preload) : prototype_(std::move(prototype)) {
    Home();
    for (size_t i = 0; i < preload; ++i) {
        SceneObject& o = Make();
        o.SetActive(false);
        idle_.push_back(Ref<SceneObject>(&o));
    }
}

ObjectPool::~ObjectPool() = default;

Transform& ObjectPool::Home() {
    if (!home_)
        home_ = Ref<SceneObject>(&Engine::Current().CreateObject("[Pool] " + prototype_.name));
    return home_->transform();
}

SceneObject& ObjectPool::Make() {
    return Engine::Current().Instantiate(prototype_, &Home());
}

SceneObject& ObjectPool::Spawn(Vector3 position, Quaternion rotation, Transform* parent) {
    SceneObject* o = nullptr;
    // Entries whose object is gone or being destroyed are dropped: with idle {A, gone}, the gone
    // one is popped first, then A is taken.
    while (!idle_.empty() && !o) {
        o = idle_.back().get();
        idle_.pop_back();
        if (o && o->IsDestroying()) o = nullptr;
    }
    if (!o) o = &Make();
    // A reused object is still inactive here, so enabling it happens with its new parent and pose
    // in place.
    o->transform().SetParent(parent ? parent : &Home(), false);
    o->transform().SetPositionAndRotation(position, rotation);
    o->SetActive(true);
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](auto& r) { return !r; }),
                live_.end());
    live_.push_back(Ref<SceneObject>(o));
    return *o;
}

void ObjectPool::Despawn(SceneObject& object) {
    auto it = std::find_if(live_.begin(), live_.end(), [&](auto& r) { return r.get() == &object; });
    // A second Despawn of the same object also ends here.
    if (it == live_.end()) {
        Engine::Current().Destroy(&object);
        return;
    }
    live_.erase(it);
    object.SetActive(false);
    object.transform().SetParent(&Home(), false);
    idle_.push_back(Ref<SceneObject>(&object));
}

size_t ObjectPool::idleCount() const {
    return static_cast<size_t>(
        std::count_if(idle_.begin(), idle_.end(), [](auto& r) { return bool(r); }));
}

size_t ObjectPool::liveCount() const {
    return static_cast<size_t>(
        std::count_if(live_.begin(), live_.end(), [](auto& r) { return bool(r); }));
}

} // namespace engine
