#pragma once
// The engine's 2D physics world: steps the simulation on the fixed step, keeps bodies and
// transforms in step with each other, filters contacts by layer and delivers trigger and
// collision callbacks after each step.

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider2D;
class Engine;
namespace detail {
struct WorldImpl;
}

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Syncs transforms the game wrote, advances the simulation and writes the moved bodies'
    // poses back to their transforms.
    void Step(float dt);
    // Calls the trigger and collision callbacks queued since the last delivery, in order.
    void DeliverCallbacks();
    // Forgets the queued callbacks undelivered, for a world whose pieces are cleared away before
    // another frame runs; teardown does this too.
    void DropCallbacks();
    // Callbacks queued and not yet delivered.
    size_t pendingCallbackCount() const;
    // Moves bodies and shapes whose transforms the game wrote; queries do this themselves.
    void SyncTransforms();
    // The engine is going: no new contacts, and shapes go without a cost per shape still alive.
    void PrepareForTeardown();

    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);

    // One symmetric table of which layers collide; changes reach touching contacts too.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers that `layer` collides with, as bits.
    int GetLayerCollisionMask(int layer) const;

    // Every collider whose shape overlaps the circle, triggers included, each once, in
    // broad-phase order.
    std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                              int layerMask = kDefaultRaycastLayers);
    // The same into `found` (emptied first), for callers that query many times in a row.
    void OverlapCircleAll(Vector2 point, float radius, int layerMask,
                          std::vector<Collider2D*>& found);
    Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = kDefaultRaycastLayers);
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kDefaultRaycastLayers);
    Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers);

    // Bodies in the simulation, including the static ones colliders make for themselves.
    int bodyCount() const;
    int jointCount() const;
    // Touching contacts between shapes.
    int touchingContactCount() const;

    Engine& engine() const;
    // For the physics components.
    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

} // namespace engine
