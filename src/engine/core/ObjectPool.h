#pragma once
// Reuses scene objects made from one template: Spawn takes an idle one (or makes one), Despawn
// puts it back, deactivated, under the pool's own object.

#include "engine/core/Engine.h"

#include <vector>

namespace engine {

class ObjectPool {
public:
    ObjectPool(Template prototype, size_t preload = 0);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // An active object at the given pose, under `parent` (the pool's own object when none).
    SceneObject& Spawn(Vector3 position, Quaternion rotation = {}, Transform* parent = nullptr);
    // Takes the object back; objects that were not spawned here are destroyed instead.
    void Despawn(SceneObject& object);
    size_t idleCount() const;
    size_t liveCount() const;

private:
    SceneObject& Make();
    // The pool's own object, made again if the scene took it.
    Transform& Home();
    Template prototype_;
    Ref<SceneObject> home_;
    std::vector<Ref<SceneObject>> idle_;
    std::vector<Ref<SceneObject>> live_;
};

} // namespace engine
