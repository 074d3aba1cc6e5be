#pragma once
// The base of 2D colliders: shapes that follow their object's world pose and scale, carried by
// the nearest Rigidbody2D on the object or above it, or by a static body of their own.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
namespace detail {
struct WorldImpl;
class ShapeBuilder;

// Maps a collider's local x, y into its body's frame: (a x + b y, c x + d y) + t.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;
    Vector2 t;
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
    bool Near(const Affine2D& o, float tolerance) const;
};
} // namespace detail

// An axis-aligned box in world space.
struct Bounds2D {
    Vector2 min, max;
    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
    Vector2 extents() const { return size() * 0.5f; }
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    // A trigger reports OnTriggerEnter2D/Exit2D and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Shifts the shape in the object's local space (scaled with it).
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    // The body carrying the shapes; none for a collider on a static body of its own.
    Rigidbody2D* attachedRigidbody() const;
    // The world point lies inside one of the shapes (false while the collider has none).
    bool OverlapPoint(Vector2 point) const;
    // World box around the shapes; empty at the object's position while there are none.
    Bounds2D bounds() const;
    // How many physics shapes the collider is made of right now.
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

protected:
    // Describes the shapes in the object's local space, offset included; the builder applies
    // the scale and the pose relative to the body.
    virtual void BuildShapes(detail::ShapeBuilder& builder) const = 0;
    // The shape changed: rebuilds it when the collider is live.
    void ShapeChanged();

private:
    friend class Rigidbody2D;
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;
    friend class detail::ShapeBuilder;

    Rigidbody2D* ResolveBody() const;
    // Puts the shapes on the resolved body (or a static one of its own).
    void Attach();
    // Takes the shapes off (and drops the static body of its own).
    void Detach();
    void Rebuild();
    // Some pair of the broad phase holds one of the shapes.
    bool HasContacts() const;
    void DestroyFixtures();
    b2Body* carrier() const;
    // The object's local space in the frame of the body carrying the shapes.
    detail::Affine2D ComputePose(const b2Body& body) const;
    // After a transform write: follows a new body, a moved static body, a new relative pose.
    void SyncPose();
    // Whether the sync looks at this collider's transform itself; one on its body's own object
    // is synced with the body instead.
    void SetScanned(bool scanned);

    bool isTrigger_ = false;
    Vector2 offset_;

    bool live_ = false;
    Rigidbody2D* host_ = nullptr;
    b2Body* ownBody_ = nullptr;
    std::vector<b2Fixture*, detail::PoolAllocator<b2Fixture*>> fixtures_;
    detail::Affine2D pose_;
    PhysicsWorld* world_ = nullptr;
    size_t worldIndex_ = 0;
    size_t scanIndex_ = 0;
    bool scanned_ = false;
    uint32_t id_;
};

} // namespace engine
