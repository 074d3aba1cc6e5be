/*
 * Keeps each live collider's Box2D fixtures in step with its object. Enabling attaches the
 * collider to the nearest body at or above it, or to a static body made for it. The affine pose
 * from the object's space to that body's frame is then computed, and the subclass describes its
 * outline to a ShapeBuilder, which applies the pose and creates the fixtures. Later transform
 * writes arrive through SyncPose, which reattaches, moves the static body or rebuilds only as far
 * as needed. The pose kept from the last rebuild decides whether the shapes are stale.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DInternal.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

std::atomic<uint32_t> g_nextColliderId{1};

// The tolerance is absolute for |x| up to 1 and grows with |x| beyond: at 1e-5, x = 200 accepts a
// difference of 0.002. A NaN compares as not near.
bool Near(float x, float y, float tolerance) {
    return std::fabs(x - y) <= tolerance * std::max(1.0f, std::fabs(x));
}

// Smaller pieces are dropped: Box2D cannot give them a centroid.
constexpr float kMinPieceArea = 1e-6f;

// The last convex shapes made on this thread from their corners: every plank of one size has the
// same pieces in its body's frame, and Box2D's hull and centroid depend on the corners alone.
struct PolygonCache {
    static constexpr size_t kSize = 16;
    struct Entry {
        int count = 0;
        b2Vec2 corners[b2_maxPolygonVertices];
        b2PolygonShape shape;
    };
    Entry entries[kSize];
    size_t next = 0;

    // Set's result for these corners, compared bit for bit.
    const b2PolygonShape& Shape(const b2Vec2* corners, int count) {
        // A bitwise compare can only miss needlessly, as for 0 against -0; it never returns a
        // shape made from different corners.
        const size_t bytes = static_cast<size_t>(count) * sizeof(b2Vec2);
        for (const Entry& e : entries)
            if (e.count == count && std::memcmp(e.corners, corners, bytes) == 0) return e.shape;
        // Slots are replaced in turn, so the 17th distinct outline overwrites the first. The
        // returned reference therefore holds only until a later miss reuses its slot.
        Entry& e = entries[next];
        next = (next + 1) % kSize;
        e.count = count;
        std::memcpy(e.corners, corners, bytes);
        e.shape = b2PolygonShape();
        e.shape.Set(corners, count);
        return e.shape;
    }
};

} // namespace

namespace detail {

bool Affine2D::Near(const Affine2D& o, float tolerance) const {
    return engine::Near(a, o.a, tolerance) && engine::Near(b, o.b, tolerance) &&
           engine::Near(c, o.c, tolerance) && engine::Near(d, o.d, tolerance) &&
           engine::Near(t.x, o.t.x, tolerance) && engine::Near(t.y, o.t.y, tolerance);
}

void ShapeBuilder::AddCircle(Vector2 center, float radius) {
    // Under uneven scale the circle follows the larger axis. Unrotated (most pieces), each axis
    // is one number, which is its own length: hypot(a, 0) is |a| exactly.
    const float scale = pose_.b == 0 && pose_.c == 0
                            ? std::max(std::fabs(pose_.a), std::fabs(pose_.d))
                            : std::max(std::hypot(pose_.a, pose_.c), std::hypot(pose_.b, pose_.d));
    b2CircleShape circle;
    circle.m_p = ToB2(pose_.Apply(center));
    circle.m_radius = std::fabs(radius) * scale;
    // A zero radius or a scale collapsed to zero makes no fixture, while a negative radius counts
    // by its size.
    if (circle.m_radius <= 0) return;
    Add(circle);
}

void ShapeBuilder::AddConvex(std::span<const Vector2> corners) {
    if (corners.size() > b2_maxPolygonVertices) {
        Debug::LogError("Collider on '{}': a convex piece has {} corners, more than {}",
                        collider_.gameObject().name(), corners.size(), b2_maxPolygonVertices);
        return;
    }
    // Corners Box2D would weld together count once.
    constexpr float weld = 0.5f * b2_linearSlop;
    b2Vec2 points[b2_maxPolygonVertices];
    int count = 0;
    for (Vector2 corner : corners) {
        const b2Vec2 p = ToB2(pose_.Apply(corner));
        bool unique = true;
        for (int i = 0; i < count && unique; ++i)
            unique = b2DistanceSquared(p, points[i]) > weld * weld;
        if (unique) points[count++] = p;
    }
    if (count < 3) return;
    // Shoelace sum, twice the signed area. For a unit square centred on the origin each cross
    // product is 0.5, so the sum is 2 and the area 1. A mirroring scale flips the sign, hence the
    // fabs.
    float area2 = 0;
    for (int i = 0; i < count; ++i)
        area2 += b2Cross(points[i], points[(i + 1) % count]);
    if (std::fabs(area2) * 0.5f < kMinPieceArea) return;
    // One cache per thread needs no lock. Handing out a reference is enough because CreateFixture
    // clones the shape.
    thread_local PolygonCache polygons;
    Add(polygons.Shape(points, count));
}

void ShapeBuilder::Add(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    // Mass is set on the body directly, never from density.
    def.density = 0;
    def.friction = 0.4f;
    def.restitution = 0;
    def.isSensor = collider_.isTrigger_;
    // ColliderOf reads this pointer back, so a fixture must not outlive its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
    collider_.fixtures_.push_back(body_.CreateFixture(&def));
}

} // namespace detail

Collider2D::Collider2D() : Component(PhysicsRole::Collider), id_(g_nextColliderId.fetch_add(1)) {}

Collider2D::~Collider2D() = default;

// Attach comes last: it needs world_, and its closing test expects this collider to be counted in
// physicsColliders_ already.
void Collider2D::OnEnable() {
    world_ = &gameObject().engine().physics();
    live_ = true;
    ++gameObject().physicsColliders_;
    world_->impl().colliders.Add(*this);
    Attach();
}

void Collider2D::OnDisable() {
    Detach();
    world_->impl().colliders.Remove(*this);
    live_ = false;
    --gameObject().physicsColliders_;
}

void Collider2D::OnLayerChanged() {
    for (b2Fixture* f : fixtures_)
        f->Refilter();
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // While not live there are no fixtures to change; the stored flag is read when the shapes are
    // next built.
    if (!live_) return;
    // A shape with pairs is rebuilt so that they end and begin again as the new kind; one without
    // (a piece still being laid out) is flipped in place.
    if (HasContacts()) {
        Rebuild();
        return;
    }
    for (b2Fixture* f : fixtures_) {
        // Box2D wakes the body on a flip; a rebuild leaves it as it was.
        b2Body* body = f->GetBody();
        const bool awake = body->IsAwake();
        f->SetSensor(trigger);
        if (!awake) body->SetAwake(false);
    }
}

// A body's contact list covers every fixture on it, other colliders' included, so each edge is
// matched against this fixture. Box2D lists a contact once the broad-phase boxes overlap, so a
// pair counts before its shapes touch.
bool Collider2D::HasContacts() const {
    for (const b2Fixture* f : fixtures_)
        for (const b2ContactEdge* edge = f->GetBody()->GetContactList(); edge; edge = edge->next)
            if (edge->contact->GetFixtureA() == f || edge->contact->GetFixtureB() == f) return true;
    return false;
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (live_) Rebuild();
}

// Starts at the collider's own object and walks up. The per-object count skips the component
// lookup where there is no body, and a Rigidbody2D without a Box2D body is passed over in favour
// of one higher up.
Rigidbody2D* Collider2D::ResolveBody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const SceneObject& o = t->gameObject();
        if (o.physicsBodies_ == 0) continue;
        if (Rigidbody2D* body = Rigidbody2D::On(o); body && body->body_) return body;
    }
    return nullptr;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return live_ ? host_ : ResolveBody();
}

b2Body* Collider2D::carrier() const {
    return host_ ? host_->body_ : ownBody_;
}

void Collider2D::Attach() {
    detail::WorldImpl& w = world_->impl();
    host_ = ResolveBody();
    if (host_) {
        host_->colliders_.push_back(this);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vector3 p = transform().position();
        def.position.Set(p.x, p.y);
        def.angle = BodyAngle(transform().rotation());
        ownBody_ = w.world.CreateBody(&def);
    }
    SetScanned(!host_ || &host_->gameObject() != &gameObject());
    Rebuild();
    // The only physics here, on a static body made where its transform is: the next sync has
    // nothing to move for it.
    const SceneObject& object = gameObject();
    if (ownBody_ && object.physicsColliders_ == 1 && object.physicsBodies_ == 0)
        transform().ClearPhysicsDirty();
}

// The early return matters: a second Add would give the collider two slots, and a Remove without
// an Add would evict whichever item holds that index.
void Collider2D::SetScanned(bool scanned) {
    if (scanned == scanned_) return;
    scanned_ = scanned;
    if (scanned)
        world_->impl().scanned.Add(*this);
    else
        world_->impl().scanned.Remove(*this);
}

void Collider2D::Detach() {
    SetScanned(false);
    if (host_) {
        // The host's body lives on, so the fixtures are taken off one by one, before the mass is
        // refreshed without them.
        DestroyFixtures();
        auto& list = host_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        host_->RefreshMass();
        host_ = nullptr;
    }
    if (ownBody_) {
        // DestroyBody frees the fixtures along with the body, so only the pointers are dropped
        // here.
        fixtures_.clear();
        world_->impl().world.DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
}

void Collider2D::DestroyFixtures() {
    for (b2Fixture* f : fixtures_)
        f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
}

// The pose is stored before building because the builder holds a reference to it and SyncPose
// later compares against it. Destroying the fixtures also ends their contacts, so callers avoid
// needless rebuilds.
void Collider2D::Rebuild() {
    b2Body* body = carrier();
    if (!body) return;
    DestroyFixtures();
    pose_ = ComputePose(*body);
    detail::ShapeBuilder builder(*this, *body, pose_);
    BuildShapes(builder);
    if (host_) host_->RefreshMass();
}

detail::Affine2D Collider2D::ComputePose(const b2Body& body) const {
    const Matrix34& m = transform().localToWorldMatrix();
    const b2Transform& xf = body.GetTransform();
    const float c = xf.q.c, s = xf.q.s;
    // Body-local = R^T (world - body position).
    auto toBody = [&](float x, float y) { return Vector2{c * x + s * y, -s * x + c * y}; };
    // The matrix columns are the images of the local x and y axes, so scale and shear survive. For
    // a body at (3, 0) turned by 90 degrees (c = 0, s = 1) and an object at (3, 2), the offset (0,
    // 2) becomes t = (2, 0).
    const Vector2 col0 = toBody(m.m[0][0], m.m[1][0]);
    const Vector2 col1 = toBody(m.m[0][1], m.m[1][1]);
    detail::Affine2D pose;
    pose.a = col0.x;
    pose.c = col0.y;
    pose.b = col1.x;
    pose.d = col1.y;
    pose.t = toBody(m.m[0][3] - xf.p.x, m.m[1][3] - xf.p.y);
    return pose;
}

void Collider2D::SyncPose() {
    // The nearest body changed, for instance after a reparent. Attach rebuilds everything at the
    // current pose, so nothing is left to compare.
    if (ResolveBody() != host_) {
        Detach();
        Attach();
        return;
    }
    if (ownBody_) {
        const Vector3 p = transform().position();
        const float angle = BodyAngle(transform().rotation());
        const b2Vec2 at = ownBody_->GetPosition();
        // Exact comparison suffices, since the body holds the very values last written from the
        // transform.
        if (at.x != p.x || at.y != p.y || ownBody_->GetAngle() != angle) {
            ownBody_->SetTransform(b2Vec2(p.x, p.y), angle);
            WakeNeighbours(*ownBody_);
        }
    }
    b2Body* body = carrier();
    if (!body) return;
    // Measured after the static body has moved: shifting its object from x = 1 to x = 5 leaves t
    // at 0 and keeps fixtures and contacts, while a scale going from 1 to 2 changes a and d and
    // rebuilds.
    if (!ComputePose(*body).Near(pose_, 1e-5f)) Rebuild();
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    for (const b2Fixture* f : fixtures_)
        if (f->GetBody()->IsEnabled() && f->TestPoint(ToB2(point))) return true;
    return false;
}

Bounds2D Collider2D::bounds() const {
    if (fixtures_.empty()) {
        const Vector3 p = transform().position();
        return {{p.x, p.y}, {p.x, p.y}};
    }
    b2AABB box;
    bool first = true;
    for (const b2Fixture* f : fixtures_) {
        b2AABB piece;
        // Taken from the shape at the body's current transform, not from the broad phase's
        // fattened box. Box2D still widens a polygon by its skin radius, so a box collider reads
        // slightly larger than its size.
        f->GetShape()->ComputeAABB(&piece, f->GetBody()->GetTransform(), 0);
        if (first)
            box = piece;
        else
            box.Combine(piece);
        first = false;
    }
    return {FromB2(box.lowerBound), FromB2(box.upperBound)};
}

// ---- circle and box --------------------------------------------------------------------------

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(detail::ShapeBuilder& builder) const {
    builder.AddCircle(offset(), radius_);
}

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
}

// Size (2, 1) with offset (1, 0) gives corners from (0, -0.5) to (2, 0.5), counter-clockwise from
// the lower left. With zero width the corners weld into two points and AddConvex makes nothing.
void BoxCollider2D::BuildShapes(detail::ShapeBuilder& builder) const {
    const Vector2 h = size_ * 0.5f;
    const Vector2 o = offset();
    const Vector2 corners[4] = {o + Vector2{-h.x, -h.y}, o + Vector2{h.x, -h.y},
                                o + Vector2{h.x, h.y}, o + Vector2{-h.x, h.y}};
    builder.AddConvex(corners);
}

} // namespace engine
