/*
 * Gives game code static access to physics by forwarding every call to the physics world of the
 * current engine. It keeps no state of its own; checks, defaults for bad layers and the syncing of
 * transforms before a query happen in PhysicsWorld.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Looked up on each call instead of being kept, so calls follow whichever engine is current at
// that moment.
PhysicsWorld& Physics2D::World() {
    return Engine::Current().physics();
}

Vector2 Physics2D::gravity() {
    return World().gravity();
}

void Physics2D::SetGravity(Vector2 gravity) {
    World().SetGravity(gravity);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return World().GetIgnoreLayerCollision(layerA, layerB);
}

int Physics2D::GetLayerCollisionMask(int layer) {
    return World().GetLayerCollisionMask(layer);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    return World().OverlapCircleAll(point, radius, layerMask);
}

// Takes the caller's vector, whose capacity can be used again by the next query.
void Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask,
                                 std::vector<Collider2D*>& found) {
    World().OverlapCircleAll(point, radius, layerMask, found);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    return World().OverlapCircle(point, radius, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    return World().OverlapPointAll(point, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    return World().OverlapPoint(point, layerMask);
}

// Queries and steps sync by themselves; this is for code that needs the physics poses up to date
// in between.
void Physics2D::SyncTransforms() {
    World().SyncTransforms();
}

} // namespace engine
