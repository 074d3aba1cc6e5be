/*
 * Runs the Box2D world behind the engine's 2D physics. Step pushes changed transforms into Box2D
 * through Sync, simulates, then writes moved bodies back to their transforms. Contacts that begin
 * or end are counted per collider pair and queued as events, which wait until DeliverCallbacks
 * hands them to the components on both sides. Queries also sync first, then narrow a box search by
 * layer and exact shape. Layer rules live in a symmetric bit table that the contact filter reads,
 * and a change to it takes effect through the next Sync.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DInternal.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDefaultGravity = -9.81f;

// The same key whichever of the two comes first.
uint64_t PairKey(uint32_t idA, uint32_t idB) {
    // Ids 7 and 3 give 3 << 32 | 7 in either order. The smaller id fills the high half, so two
    // different pairs cannot share a key.
    return idA < idB ? (uint64_t{idA} << 32 | idB) : (uint64_t{idB} << 32 | idA);
}

// Exact overlap of a query circle with a fixture's shape.
struct CircleTest {
    b2CircleShape circle;
    CircleTest(Vector2 point, float radius) {
        circle.m_p = ToB2(point);
        circle.m_radius = radius;
    }
    // The circle's centre is already in world coordinates, hence the identity transform on its
    // side; the fixture's shape is placed by its body.
    bool operator()(const b2Fixture& f) const {
        b2Transform identity;
        identity.SetIdentity();
        return b2TestOverlap(&circle, 0, f.GetShape(), 0, identity, f.GetBody()->GetTransform());
    }
};

// The square around the circle, (0.5, 1.5) to (1.5, 2.5) for radius 0.5 at (1, 2). Shapes that
// reach only its corners are rejected later by CircleTest.
b2AABB CircleBox(Vector2 point, float radius) {
    return {ToB2(point - Vector2{radius, radius}), ToB2(point + Vector2{radius, radius})};
}

Vector2 BodyVelocity(const b2Fixture* fixture) {
    return FromB2(fixture->GetBody()->GetLinearVelocity());
}

// Layers serve as array indexes and as shift counts on 32-bit masks, so a value outside 0 to 31
// must be stopped before either use.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}

} // namespace

namespace detail {

WorldImpl::WorldImpl(Engine& e) : engine(e), world(b2Vec2(0, kDefaultGravity)) {
    // All bits set: every layer collides with every other until IgnoreLayerCollision clears a
    // pair.
    std::fill(std::begin(collides), std::end(collides), ~uint32_t{0});
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    // The ground body stays at the origin without rotation, so its local coordinates equal world
    // coordinates. Hinges without a connected body attach to it, and bodyCount leaves it out.
    b2BodyDef def;
    def.type = b2_staticBody;
    ground = world.CreateBody(&def);
}

WorldImpl::~WorldImpl() = default;

// Box2D calls this in the middle of a step, while its world is locked, so the contact is recorded
// as an event and no game code runs here. Box2D reports fixture pairs, but the game is told about
// collider pairs: if three fixture pairs of the same two colliders touch, touching goes 1, 2, 3
// and only the first queues an event.
void WorldImpl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    PairState& pair = pairs[PairKey(a->id_, b->id_)];
    if (pair.touching++ > 0) return;
    // Stored with the pair so that the exit event is of the same kind as the enter event.
    pair.trigger = fa->IsSensor() || fb->IsSensor();
    pair.contactId = nextContactId++;
    PhysicsEvent& e = events.emplace_back();
    e.kind = pair.trigger ? PhysicsEvent::Kind::TriggerEnter : PhysicsEvent::Kind::CollisionEnter;
    e.a = a;
    e.b = b;
    e.contactId = pair.contactId;
    // Taken now because the solver may change both velocities before the event is delivered. It is
    // b's velocity minus a's; Deliver flips it for side b.
    e.relativeVelocity = BodyVelocity(fb) - BodyVelocity(fa);
    if (!pair.trigger) {
        // The points are copied out because the b2Contact may be gone by delivery. Sensor contacts
        // have no manifold points, so triggers skip this.
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        e.pointCount = contact->GetManifold()->pointCount;
        e.normal = manifold.normal;
        for (int i = 0; i < e.pointCount; ++i) {
            e.points[i] = manifold.points[i];
            e.separations[i] = manifold.separations[i];
        }
    }
}

// The counterpart of BeginContact: the exit event is queued when the last touching fixture pair of
// the two colliders parts. Box2D also calls it when a touching contact is destroyed, for example
// together with a fixture.
void WorldImpl::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    auto it = pairs.find(PairKey(a->id_, b->id_));
    // A pair without an entry is ignored. Otherwise the count drops by one, and the pair goes on
    // while other fixtures still touch.
    if (it == pairs.end() || --it->second.touching > 0) return;
    PhysicsEvent& e = events.emplace_back();
    e.kind =
        it->second.trigger ? PhysicsEvent::Kind::TriggerExit : PhysicsEvent::Kind::CollisionExit;
    e.a = a;
    e.b = b;
    e.contactId = it->second.contactId;
    e.relativeVelocity = BodyVelocity(fb) - BodyVelocity(fa);
    // With the entry gone, the next touch of these colliders counts from zero and gets a new
    // contact id.
    pairs.erase(it);
}

bool WorldImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    if (closing) return false;
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    const int la = a->gameObject().layer();
    const int lb = b->gameObject().layer();
    // Reading one row is enough because IgnoreLayerCollision changes both rows together.
    return ((collides[la] >> lb) & 1u) != 0;
}

// Box2D calls this for joints it destroys along with a body, not for those passed to DestroyJoint,
// so unbuiltJoints is not raised twice for one joint. The pointer back to the hinge was stored by
// TryBuild.
void WorldImpl::SayGoodbye(b2Joint* joint) {
    // The joint went with one of its bodies; it is made again when both ends are back.
    if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) {
        hinge->joint_ = nullptr;
        ++unbuiltJoints;
        jointsPending = true;
    }
}

// Brings Box2D up to date with the game: first changed layer rules, then written transforms, then
// joints waiting for a body. Step and the overlap queries start with it.
void WorldImpl::Sync() {
    // Box2D keeps existing contacts until told to filter them again, so the fixtures on the
    // changed layers are flagged here. The mask has one bit per layer: layers 6 and 7 give 0xC0.
    if (refilterLayers != 0) {
        const uint32_t layers = refilterLayers;
        refilterLayers = 0;
        for (Collider2D* c : colliders.items)
            if ((layers >> c->gameObject().layer()) & 1u)
                for (b2Fixture* f : c->fixtures_)
                    f->Refilter();
    }
    // Only the transforms written since the last sync are looked at, bodies first and each list
    // in its own order, so that a sync costs what moved rather than what exists.
    dirtyBodies.clear();
    dirtyScanned.clear();
    engine.TakePhysicsQueue(queueScratch, [&](Transform& t) {
        if (!t.physicsDirty()) return;
        for (const auto& component : t.gameObject().components()) {
            if (component->physicsRole() == Component::PhysicsRole::Body) {
                auto* body = static_cast<Rigidbody2D*>(component.get());
                // The stored index alone proves nothing about membership, so the entry at that
                // index must also be this very body.
                if (body->worldIndex_ < bodies.items.size() &&
                    bodies.items[body->worldIndex_] == body)
                    dirtyBodies.push_back(body->worldIndex_);
            } else if (component->physicsRole() == Component::PhysicsRole::Collider) {
                auto* c = static_cast<Collider2D*>(component.get());
                if (c->scanned_ && c->scanIndex_ < scanned.items.size() &&
                    scanned.items[c->scanIndex_] == c)
                    dirtyScanned.push_back(c);
            }
        }
    });
    // Even with nothing moved, a hinge may be waiting for a body that has just come back.
    if (dirtyBodies.empty() && dirtyScanned.empty()) {
        if (jointsPending) BuildPendingJoints();
        return;
    }
    synced.clear();
    std::sort(dirtyBodies.begin(), dirtyBodies.end());
    for (size_t i : dirtyBodies) {
        Rigidbody2D* body = bodies.items[i];
        body->PushPose();
        // Colliders on the body's own object share its transform: synced here, not scanned.
        scratch.assign(body->colliders_.begin(), body->colliders_.end());
        for (Collider2D* c : scratch)
            if (c->host_ == body && !c->scanned_) c->SyncPose();
        synced.push_back(bodies.transforms[i]);
    }
    // After the bodies: a collider's pose is taken relative to its body's new pose.
    std::sort(
        dirtyScanned.begin(), dirtyScanned.end(),
        [](const Collider2D* a, const Collider2D* b) { return a->scanIndex_ < b->scanIndex_; });
    for (Collider2D* c : dirtyScanned) {
        synced.push_back(&c->transform());
        c->SyncPose();
    }
    for (Transform* t : synced)
        t->ClearPhysicsDirty();
    // Joints come last because TryBuild computes anchors and the reference angle from the body
    // poses pushed above.
    if (jointsPending) BuildPendingJoints();
}

void WorldImpl::BuildPendingJoints() {
    // Cleared before the scan, so a request raised while joints are being made is kept for the
    // next sync.
    jointsPending = false;
    // Every new body asks for this; a scan only when some joint still waits for its bodies.
    if (unbuiltJoints == 0) return;
    // Uses TryBuild and not Rebuild, which would enter Sync again. Hinges whose bodies are still
    // missing stay counted as unbuilt and are tried at the next request.
    for (size_t i = 0; i < joints.items.size(); ++i)
        if (!joints.items[i]->joint_) joints.items[i]->TryBuild();
}

template <class Test>
std::vector<Collider2D*> WorldImpl::Query(const b2AABB& box, int layerMask, Test test,
                                          bool firstOnly) {
    std::vector<Collider2D*> found;
    Query(box, layerMask, test, firstOnly, found);
    return found;
}

// Finds live colliders in three stages: Box2D's tree reports fixtures whose boxes meet the given
// box, the callback drops those with the wrong layer or state, and the exact test decides. With
// firstOnly the result is whichever match the tree reports first, not the nearest one.
template <class Test>
void WorldImpl::Query(const b2AABB& box, int layerMask, Test test, bool firstOnly,
                      std::vector<Collider2D*>& found) {
    found.clear();
    Sync();
    struct Callback final : b2QueryCallback {
        Test& test;
        uint32_t mask;
        bool firstOnly;
        std::vector<Collider2D*>& found;
        Callback(Test& t, uint32_t m, bool first, std::vector<Collider2D*>& out)
            : test(t), mask(m), firstOnly(first), found(out) {}
        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* c = ColliderOf(fixture);
            // Returning true means carry on with the search, so each rejected fixture leads to the
            // next one.
            if (!c || !c->live_ || !fixture->GetBody()->IsEnabled()) return true;
            // The mask is unsigned here, so the shift brings in zeros even for masks such as ~0
            // that are negative as int.
            if (((mask >> c->gameObject().layer()) & 1u) == 0) return true;
            // A collider with several fixtures is listed once. One whose first fixture missed is
            // not in the list yet, so its other fixtures are still tested.
            if (std::find(found.begin(), found.end(), c) != found.end()) return true;
            if (!test(*fixture)) return true;
            found.push_back(c);
            // False ends the tree search, which happens after the first hit when only one is
            // wanted.
            return !firstOnly;
        }
    } callback(test, static_cast<uint32_t>(layerMask), firstOnly, found);
    world.QueryAABB(&callback, box);
}

// Tells both sides of an event, a first and then b, and on each side the collider's own object
// before its body's object. Any callback may destroy or disable objects, so everything is held
// through Ref and looked up again before each call.
void WorldImpl::Deliver(const PhysicsEvent& e) {
    using Kind = PhysicsEvent::Kind;
    const bool trigger = e.kind == Kind::TriggerEnter || e.kind == Kind::TriggerExit;
    const bool enter = e.kind == Kind::TriggerEnter || e.kind == Kind::CollisionEnter;
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider2D>& ownRef = side == 0 ? e.a : e.b;
        const Ref<Collider2D>& otherRef = side == 0 ? e.b : e.a;
        Collider2D* own = ownRef.get();
        Collider2D* other = otherRef.get();
        // If either collider was destroyed while the event waited, neither side hears of it.
        if (!own || !other) return;

        // Reused from event to event (delivery does not nest); only collisions pass it on, and
        // they set every field.
        Collision2D& collision = deliveredCollision;
        collision.contacts.clear();
        if (!trigger) {
            collision.collider = other;
            collision.otherCollider = own;
            collision.rigidbody = other->attachedRigidbody();
            collision.otherRigidbody = own->attachedRigidbody();
            collision.contactId = e.contactId;
            // Box2D's normal points from a to b; each side sees it pointing towards itself.
            const float towardsOwn = side == 0 ? -1.0f : 1.0f;
            // Each side gets the other's velocity minus its own. With a moving at 3 and b at 1
            // along x the event holds -2: side a sees -2 and side b sees 2.
            collision.relativeVelocity = e.relativeVelocity * -towardsOwn;
            for (int i = 0; i < e.pointCount; ++i)
                collision.contacts.push_back(
                    {FromB2(e.points[i]), FromB2(e.normal) * towardsOwn, e.separations[i]});
        }

        // The body's object is added only when it differs from the collider's, or its components
        // would be called twice.
        Ref<SceneObject> targets[2] = {&own->gameObject(), nullptr};
        if (Rigidbody2D* body = own->attachedRigidbody();
            body && &body->gameObject() != &own->gameObject())
            targets[1] = &body->gameObject();
        for (const Ref<SceneObject>& targetRef : targets) {
            SceneObject* target = targetRef.get();
            if (!target || !target->activeInHierarchy() || target->IsDestroying()) continue;
            // The components are listed before the first call, so a callback that adds or removes
            // components does not disturb the loop.
            std::vector<Ref<Component>>& receivers = deliveredTo;
            receivers.clear();
            for (Component* c : target->GetComponents<Component>())
                receivers.emplace_back(c);
            for (const Ref<Component>& receiverRef : receivers) {
                Component* receiver = receiverRef.get();
                // An earlier receiver may have destroyed a collider. Delivery then ends for the
                // remaining receivers and for the other side too.
                other = otherRef.get();
                if (!other || !ownRef) return;
                // Checked for each receiver, since the one before it may have disabled this
                // component or its object.
                if (!receiver || !receiver->isActiveAndEnabled() || receiver->IsDestroying() ||
                    !target->activeInHierarchy())
                    continue;
                if (trigger && enter)
                    receiver->OnTriggerEnter2D(*other);
                else if (trigger)
                    receiver->OnTriggerExit2D(*other);
                else if (enter)
                    receiver->OnCollisionEnter2D(collision);
                else
                    receiver->OnCollisionExit2D(collision);
            }
        }
    }
}

} // namespace detail

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<detail::WorldImpl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

Engine& PhysicsWorld::engine() const {
    return impl_->engine;
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

// Meant to come before a mass destruction of objects: waiting events are dropped and no new pairs
// form from here on.
void PhysicsWorld::PrepareForTeardown() {
    detail::WorldImpl& w = *impl_;
    // Must be set before the step below, because ShouldCollide reads it while Box2D pairs shapes.
    w.closing = true;
    w.events.clear();
    // A step of no time pairs nothing (the filter refuses every pair) but empties Box2D's buffer
    // of moved shapes, which it otherwise walks for every shape destroyed.
    w.world.Step(0, 8, 3);
}

// Advances the simulation by dt with 8 velocity and 3 position iterations. Events raised on the
// way stay queued until DeliverCallbacks.
void PhysicsWorld::Step(float dt) {
    detail::WorldImpl& w = *impl_;
    w.Sync();
    w.world.Step(dt, 8, 3);
    // Bodies that did not move (asleep, resting) keep their transforms untouched.
    detail::MoverList& movers = w.movers;
    for (size_t i = 0; i < movers.bodies.size(); ++i) {
        const b2Body* body = movers.bodies[i];
        const bool awake = body->IsAwake();
        // A body that fell asleep in this step may still have moved in it, so it is handled once
        // more: awake is false but wasAwake is true. From the next step both are false and it is
        // skipped.
        if (!awake && !movers.wasAwake[i]) continue;
        movers.wasAwake[i] = awake;
        Rigidbody2D* rb = movers.items[i];
        const b2Vec2 p = body->GetPosition();
        const float angle = body->GetAngle();
        // The exact comparison is intended: written_ holds the very floats last written, so
        // equality means the transform needs no new write.
        if (p.x == rb->written_[0] && p.y == rb->written_[1] && angle == rb->written_[2]) continue;
        rb->written_[0] = p.x;
        rb->written_[1] = p.y;
        rb->written_[2] = angle;
        // Quaternion::Euler(0, 0, angle) without its two identity factors.
        const float half = 0.5f * angle;
        // Box2D knows no depth, so z comes from the body component. An angle of 90 degrees gives
        // the quaternion (0, 0, 0.7071, 0.7071).
        rb->transform().SetWorldPoseFromPhysics({p.x, p.y, rb->z_},
                                                Quaternion(0, 0, std::sin(half), std::cos(half)));
    }
}

// Delivers the queued events in order. A call made from inside a callback returns at once, as the
// running loop also reaches events added meanwhile.
void PhysicsWorld::DeliverCallbacks() {
    detail::WorldImpl& w = *impl_;
    if (w.delivering || w.events.empty()) return;
    w.delivering = true;
    // The destructor empties the queue and lifts the flag on every way out, including an exception
    // from a callback.
    struct Done {
        detail::WorldImpl& w;
        ~Done() {
            w.events.clear();
            w.delivering = false;
        }
    } done{w};
    // Callbacks may queue more events (a collider disabled in a callback ends its contacts);
    // they are delivered in this pass, after the ones before them.
    for (size_t i = 0; i < w.events.size(); ++i) {
        // A copy, because a callback can add events and the vector may then move its storage.
        const detail::PhysicsEvent event = w.events[i];
        w.Deliver(event);
    }
}

void PhysicsWorld::DropCallbacks() {
    // Only the waiting events go. The pairs stay, so colliders still touching will report their
    // exit later.
    impl_->events.clear();
}

size_t PhysicsWorld::pendingCallbackCount() const {
    // During delivery this includes events already handed out, since the queue is emptied at the
    // end of the pass.
    return impl_->events.size();
}

Vector2 PhysicsWorld::gravity() const {
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    impl_->world.SetGravity(ToB2(gravity));
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Debug::LogError("IgnoreLayerCollision: layers {} and {} must be between 0 and 31", layerA,
                        layerB);
        return;
    }
    detail::WorldImpl& w = *impl_;
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    const uint32_t beforeA = w.collides[layerA], beforeB = w.collides[layerB];
    // Both rows change together to keep the table symmetric: ignoring layers 6 and 7 clears bit 7
    // in row 6 and bit 6 in row 7.
    if (ignore) {
        w.collides[layerA] &= ~bitB;
        w.collides[layerB] &= ~bitA;
    } else {
        w.collides[layerA] |= bitB;
        w.collides[layerB] |= bitA;
    }
    // Calls that change nothing cost no refiltering.
    if (w.collides[layerA] != beforeA || w.collides[layerB] != beforeB)
        w.refilterLayers |= bitA | bitB;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // An invalid layer reads as not ignored, and unlike the setter this logs nothing.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return ((impl_->collides[layerA] >> layerB) & 1u) == 0;
}

int PhysicsWorld::GetLayerCollisionMask(int layer) const {
    // Bit n is set when the layer collides with layer n, so a layer that collides with all 32
    // reads as -1.
    return ValidLayer(layer) ? static_cast<int>(impl_->collides[layer]) : 0;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 point, float radius,
                                                        int layerMask) {
    return impl_->Query(CircleBox(point, radius), layerMask, CircleTest(point, radius), false);
}

void PhysicsWorld::OverlapCircleAll(Vector2 point, float radius, int layerMask,
                                    std::vector<Collider2D*>& found) {
    impl_->Query(CircleBox(point, radius), layerMask, CircleTest(point, radius), false, found);
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 point, float radius, int layerMask) {
    auto found = impl_->Query(CircleBox(point, radius), layerMask, CircleTest(point, radius), true);
    return found.empty() ? nullptr : found.front();
}

// Searches with a box of no size, then asks each fixture whether its shape contains the point.
// Box2D's edge and chain shapes have no inside and so do not match.
std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vector2 point, int layerMask) {
    return impl_->Query(
        b2AABB{ToB2(point), ToB2(point)}, layerMask,
        [&](const b2Fixture& f) { return f.TestPoint(ToB2(point)); }, false);
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, int layerMask) {
    auto found = impl_->Query(
        b2AABB{ToB2(point), ToB2(point)}, layerMask,
        [&](const b2Fixture& f) { return f.TestPoint(ToB2(point)); }, true);
    return found.empty() ? nullptr : found.front();
}

int PhysicsWorld::bodyCount() const {
    // Leaves out the ground body made by the constructor.
    return impl_->world.GetBodyCount() - 1;
}

int PhysicsWorld::jointCount() const {
    return impl_->world.GetJointCount();
}

// Box2D's list also holds pairs whose boxes merely overlap, hence the IsTouching check. It counts
// fixture pairs, triggers included, so two colliders can add more than one.
int PhysicsWorld::touchingContactCount() const {
    int count = 0;
    for (const b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++count;
    return count;
}

// ---- Collision2D -----------------------------------------------------------------------------

SceneObject& Collision2D::gameObject() const {
    // Without a body on the other side, collider must be set, as Deliver does before it passes a
    // collision on.
    return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}

Transform& Collision2D::transform() const {
    return gameObject().transform();
}

} // namespace engine
