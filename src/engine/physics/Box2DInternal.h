#pragma once
// Shared by the physics .cpp files only: Box2D stays out of every public header.

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {

inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// A body's angle in radians for a world rotation; an unrotated one (most pieces) skips the Euler
// decomposition, which gives exactly 0 for it too.
inline float BodyAngle(const Quaternion& q) {
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    return q.zAngle() * kDeg2Rad;
}

// Box2D 2.4 offers the user data through a non-const accessor only.
inline Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Bodies jointed to or touching `body`: a teleport of it must not leave them asleep.
inline void WakeNeighbours(b2Body& body) {
    for (b2JointEdge* j = body.GetJointList(); j; j = j->next)
        j->other->SetAwake(true);
    for (b2ContactEdge* c = body.GetContactList(); c; c = c->next)
        c->other->SetAwake(true);
}

namespace detail {

// One queued trigger or collision event between two colliders.
struct PhysicsEvent {
    enum class Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    Kind kind;
    Ref<Collider2D> a, b;
    uint64_t contactId = 0;
    // From the world manifold when a solid contact began; the normal points from a to b.
    b2Vec2 normal{0, 0};
    int pointCount = 0;
    b2Vec2 points[b2_maxManifoldPoints];
    float separations[b2_maxManifoldPoints] = {};
    // b's velocity minus a's.
    Vector2 relativeVelocity;
};

// Touching shape pairs of one collider pair: callbacks fire when the count leaves or reaches 0.
struct PairState {
    int touching = 0;
    bool trigger = false;
    uint64_t contactId = 0;
};

// Components with the transforms they follow side by side, so that the sync scan reads
// transforms only; `Index` is the component's slot, kept up to date on swap-removal.
template <class T, size_t T::*Index>
struct TrackedList {
    std::vector<T*> items;
    std::vector<Transform*> transforms;
    void Add(T& item) {
        item.*Index = items.size();
        items.push_back(&item);
        transforms.push_back(&item.transform());
        item.transform().AddPhysicsUser();
    }
    void Remove(T& item) {
        const size_t i = item.*Index;
        transforms[i]->RemovePhysicsUser();
        T* last = items.back();
        items[i] = last;
        transforms[i] = transforms.back();
        last->*Index = i;
        items.pop_back();
        transforms.pop_back();
    }
};

// Bodies that move under the simulation, with their Box2D bodies side by side so that the
// write-back after a step skips sleeping ones without touching the components.
struct MoverList {
    std::vector<Rigidbody2D*> items;
    std::vector<b2Body*> bodies;
    // Awake at the last write-back: a body that fell asleep since still has a pose to write.
    std::vector<uint8_t> wasAwake;
    void Add(Rigidbody2D& item) {
        item.moverIndex_ = items.size();
        items.push_back(&item);
        bodies.push_back(item.body_);
        wasAwake.push_back(1);
    }
    void Remove(Rigidbody2D& item) {
        const size_t i = item.moverIndex_;
        items[i] = items.back();
        bodies[i] = bodies.back();
        wasAwake[i] = wasAwake.back();
        items[i]->moverIndex_ = i;
        items.pop_back();
        bodies.pop_back();
        wasAwake.pop_back();
    }
};

struct WorldImpl final : b2ContactListener, b2ContactFilter, b2DestructionListener {
    explicit WorldImpl(Engine& e);
    ~WorldImpl() override;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    void Sync();
    void BuildPendingJoints();
    // The distinct colliders in the mask with a shape in `box` that passes `test`, in
    // broad-phase order; stops at the first when `firstOnly`.
    template <class Test>
    std::vector<Collider2D*> Query(const b2AABB& box, int layerMask, Test test, bool firstOnly);
    // The same into `found`, emptied first, whose memory the caller keeps from query to query.
    template <class Test>
    void Query(const b2AABB& box, int layerMask, Test test, bool firstOnly,
               std::vector<Collider2D*>& found);
    void Deliver(const PhysicsEvent& event);

    Engine& engine;
    b2World world;
    b2Body* ground = nullptr;
    TrackedList<Rigidbody2D, &Rigidbody2D::worldIndex_> bodies;
    // The dynamic and kinematic ones: only they move under the simulation.
    MoverList movers;
    TrackedList<Collider2D, &Collider2D::worldIndex_> colliders;
    // The colliders whose transforms the sync checks itself (not on their body's object).
    TrackedList<Collider2D, &Collider2D::scanIndex_> scanned;
    TrackedList<HingeJoint2D, &HingeJoint2D::worldIndex_> joints;
    std::vector<Transform*> synced;
    std::vector<Collider2D*> scratch;
    // The sync's reused lists: the queue it takes, and the bodies (by slot) and scanned colliders
    // it found written.
    std::vector<Transform*> queueScratch;
    std::vector<size_t> dirtyBodies;
    std::vector<Collider2D*> dirtyScanned;
    // Bit b of collides[a]: layers a and b collide.
    uint32_t collides[32];
    uint32_t refilterLayers = 0;
    bool jointsPending = false;
    // Live hinges without a Box2D joint (waiting for a body): the pending build scans only then.
    int unbuiltJoints = 0;
    // The engine is tearing down: no pair may begin.
    bool closing = false;
    bool delivering = false;
    std::vector<PhysicsEvent> events;
    // Deliver's per-event buffers: the receiving side's collision and the components it reaches.
    Collision2D deliveredCollision;
    std::vector<Ref<Component>> deliveredTo;
    std::unordered_map<uint64_t, PairState> pairs;
    uint64_t nextContactId = 1;
};

// Turns shapes a collider describes in its object's space into fixtures on its body.
class ShapeBuilder {
public:
    ShapeBuilder(Collider2D& collider, b2Body& body, const Affine2D& pose)
        : collider_(collider), body_(body), pose_(pose) {}
    void AddCircle(Vector2 center, float radius);
    // A convex outline of at most b2_maxPolygonVertices corners; one that collapses under the
    // pose makes nothing.
    void AddConvex(std::span<const Vector2> corners);

private:
    void Add(const b2Shape& shape);
    Collider2D& collider_;
    b2Body& body_;
    const Affine2D& pose_;
};

} // namespace detail
} // namespace engine
