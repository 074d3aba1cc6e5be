#pragma once
// The calls game code makes on the current engine's physics world:
// Physics2D::OverlapCircleAll(point, 0.3f, LayerMask::GetMask({"Bolt"})).

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

#include <vector>

namespace engine {

// Forward declarations are enough, since these types appear here just as pointers and references.
class Collider2D;
class PhysicsWorld;

class Physics2D {
public:
    static constexpr int DefaultRaycastLayers = kDefaultRaycastLayers;
    static constexpr int AllLayers = kAllLayers;
    // A mask, not a layer number: 1 << 2 is 4.
    static constexpr int IgnoreRaycastLayer = 1 << Layers::kIgnoreRaycast;

    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);

    // Passing false for `ignore` makes the two layers collide again.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static int GetLayerCollisionMask(int layer);

    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     int layerMask = kDefaultRaycastLayers);
    // The same into `found` (emptied first), for callers that query many times in a row.
    static void OverlapCircleAll(Vector2 point, float radius, int layerMask,
                                 std::vector<Collider2D*>& found);
    static Collider2D* OverlapCircle(Vector2 point, float radius,
                                     int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                    int layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers);

    static void SyncTransforms();

private:
    static PhysicsWorld& World();
};

} // namespace engine
