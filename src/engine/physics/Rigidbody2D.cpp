/*
 * Ties a scene object's transform and settings to a Box2D body that exists while the component is
 * enabled. Setters store the value and pass it on to the body if there is one, so settings made
 * earlier take effect when the body is created. Creating the body also takes over colliders from
 * the object and its children, then sets the mass; destroying it saves the velocities and hands
 * the colliders on. The last pose agreed between body and transform is remembered, which lets a
 * pose push skip bodies that have not moved. Angles are degrees at the public methods and radians
 * inside.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/Box2DInternal.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enumerators, which is treated as dynamic.
    return b2_dynamicBody;
}

constexpr float kTwoPi = 2.0f * kPi;

// The same angle as `target`, moved by whole turns to lie next to `near`.
float NearestTurn(float target, float near) {
    // std::remainder yields a difference within half a turn either way. In degrees, target 10 near
    // 710 gives a difference of 20 and so 730, which is 10 plus two turns.
    return near + std::remainder(target - near, kTwoPi);
}

// The tolerance is 1e-6 up to size 1 and relative to `a` beyond it: 0.001 at 1000.
bool Close(float a, float b) {
    return std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(a));
}

} // namespace

Rigidbody2D* Rigidbody2D::On(const SceneObject& object) {
    // The cast rests on the role check alone, so a component that reports the Body role must be a
    // Rigidbody2D.
    for (const auto& c : object.components_)
        if (c->physicsRole() == PhysicsRole::Body && !SceneObject::IsRemoved(*c))
            return static_cast<Rigidbody2D*>(c.get());
    return nullptr;
}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() {
    CreateBody();
}

void Rigidbody2D::OnDisable() {
    DestroyBody();
}

// Does nothing when the body already exists. body_ must be set before UpdateMover and
// TakeOverColliders, and the mass comes after the takeover because it is computed from the
// attached shapes.
void Rigidbody2D::CreateBody() {
    if (body_) return;
    world_ = &gameObject().engine().physics();
    detail::WorldImpl& w = world_->impl();
    const Vector3 p = transform().position();
    const float angle = BodyAngle(transform().rotation());
    b2BodyDef def;
    def.type = ToB2(type_);
    def.position.Set(p.x, p.y);
    def.angle = angle;
    // These are the velocities DestroyBody saved, so disabling and enabling again keeps the
    // motion.
    def.linearVelocity = engine::ToB2(velocity_);
    def.angularVelocity = angularVelocity_;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.enabled = simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w.world.CreateBody(&def);
    ++gameObject().physicsBodies_;
    // Box2D has no depth; z is kept aside for writing poses back to the transform.
    z_ = p.z;
    written_[0] = p.x;
    written_[1] = p.y;
    written_[2] = angle;
    w.bodies.Add(*this);
    UpdateMover();
    // Colliders here and below that a static body (or a body further up) carried until now.
    TakeOverColliders(gameObject());
    RefreshMass();
    w.jointsPending = true;
    // Made where its transform is: the next sync has nothing to push for it.
    transform().ClearPhysicsDirty();
}

// Walks the active part of the hierarchy and re-attaches live colliders that now resolve to this
// body. Those that resolve to another body stay where they are, though the walk still goes on
// below them.
void Rigidbody2D::TakeOverColliders(SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    if (object.physicsColliders_ > 0) {
        for (Collider2D* c : object.GetComponents<Collider2D>()) {
            if (c->live_ && c->host_ != this && c->ResolveBody() == this) {
                c->Detach();
                c->Attach();
            }
        }
    }
    for (Transform* child : object.transform().children())
        TakeOverColliders(child->gameObject());
}

void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    detail::WorldImpl& w = world_->impl();
    // The simulation changes the body's velocity without touching the members, so they are
    // refreshed while the body can still be read.
    velocity_ = FromB2(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity();
    ColliderList carried;
    // The list is taken out first, because attaching the colliders again below changes who carries
    // them.
    carried.swap(colliders_);
    // The shapes go with the body; contacts end (and are reported) as it is destroyed.
    for (Collider2D* c : carried) {
        // Box2D frees the fixtures along with the body, so the colliders must let go of them
        // beforehand.
        c->fixtures_.clear();
        c->host_ = nullptr;
        c->SetScanned(false);
    }
    b2Body* body = body_;
    // Cleared before UpdateMover, which reads it to take this off the movers, and before contact
    // callbacks run during the destruction.
    body_ = nullptr;
    --gameObject().physicsBodies_;
    w.bodies.Remove(*this);
    UpdateMover();
    w.world.DestroyBody(body);
    // Colliders that stay (only this component went) move to the next body up or a static one.
    for (Collider2D* c : carried)
        if (c->live_ && c->isActiveAndEnabled() && !c->gameObject().IsDestroying()) c->Attach();
}

// Spreads mass_ over the shapes by area: each is measured at density 1, then the sum is scaled.
// Must run again whenever the shapes, type, mass, centre or rotation lock change. A unit box
// centred at (2, 0) has inertia 1/6 + 4 about the origin and 1/6 about its centroid; with mass 3
// that becomes 0.5, and 0.5 + 3 * 4 = 12.5 is passed on.
void Rigidbody2D::RefreshMass() {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    float shapeMass = 0, shapeInertia = 0;
    b2Vec2 centroid(0, 0);
    for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        shapeMass += md.mass;
        centroid += md.mass * md.center;
        shapeInertia += md.I;
    }
    float inertia = 0;
    if (shapeMass > 0) {
        centroid *= 1.0f / shapeMass;
        // About the centroid, then scaled from the shapes' area-mass to the body's mass.
        inertia = (shapeInertia - shapeMass * b2Dot(centroid, centroid)) * (mass_ / shapeMass);
    }
    b2MassData data;
    data.mass = mass_;
    data.center = customCenter_ ? engine::ToB2(center_) : centroid;
    // Box2D takes the inertia about the body origin.
    data.I = inertia + mass_ * b2Dot(data.center, data.center);
    body_->SetMassData(&data);
}

// Needs a live body. Depth is taken over even when the pose in the plane has not changed.
void Rigidbody2D::PushPose() {
    const Vector3 p = transform().position();
    z_ = p.z;
    // Whole turns are kept so that joint angles do not jump.
    const float angle = NearestTurn(BodyAngle(transform().rotation()), written_[2]);
    // Without this, rounding in the transform would teleport and wake resting bodies.
    if (Close(p.x, written_[0]) && Close(p.y, written_[1]) && Close(angle, written_[2])) return;
    body_->SetTransform(b2Vec2(p.x, p.y), angle);
    // SetTransform does not wake a body by itself.
    if (type_ != RigidbodyType2D::Static) body_->SetAwake(true);
    WakeNeighbours(*body_);
    written_[0] = p.x;
    written_[1] = p.y;
    written_[2] = angle;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    type_ = type;
    if (!body_) return;
    // Box2D recomputes the mass from the fixtures on a change of type, so RefreshMass has to
    // follow. type_ is already updated because both calls below read it.
    body_->SetType(ToB2(type));
    UpdateMover();
    RefreshMass();
}

// To be called after each change to body_ or type_. moving_ remembers whether this is listed, so
// it is added and removed once per change; kinematic bodies count as movers.
void Rigidbody2D::UpdateMover() {
    const bool moving = body_ && type_ != RigidbodyType2D::Static;
    if (moving == moving_) return;
    moving_ = moving;
    if (moving)
        world_->impl().movers.Add(*this);
    else
        world_->impl().movers.Remove(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    // The body and its shapes stay in existence, merely disabled.
    if (body_) body_->SetEnabled(simulated);
}

Vector2 Rigidbody2D::velocity() const {
    // The member can be out of date while a body lives, so the body is asked first.
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(engine::ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * kRad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond * kDeg2Rad;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

Vector2 Rigidbody2D::centerOfMass() const {
    // RefreshMass sets the centre for dynamic bodies only; otherwise the custom centre or the body
    // origin is the answer.
    if (body_ && type_ == RigidbodyType2D::Dynamic) return FromB2(body_->GetLocalCenter());
    return customCenter_ ? center_ : Vector2{};
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
    customCenter_ = true;
    center_ = local;
    // Without a body this returns at once, and CreateBody applies the centre later.
    RefreshMass();
}

void Rigidbody2D::ResetCenterOfMass() {
    customCenter_ = false;
    RefreshMass();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    return GetRelativePoint(centerOfMass());
}

void Rigidbody2D::SetMass(float mass) {
    // Zero and negative masses become 0.0001; Box2D would replace them with 1.
    mass_ = std::max(mass, 1e-4f);
    RefreshMass();
}

float Rigidbody2D::inertia() const {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return 0;
    const b2Vec2 c = body_->GetLocalCenter();
    // GetInertia is about the body origin; this moves it to the centre of mass, as in 12.5 - 3 * 4
    // = 0.5.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (!body_) return;
    // This also resets the mass data and stops the spin, hence the refresh after it.
    body_->SetFixedRotation(freeze);
    RefreshMass();
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

// A body out of the simulation takes no force, not even one that would act once it is back.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_ || !simulated_) return;
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter(engine::ToB2(force), true);
    else
        body_->ApplyLinearImpulseToCenter(engine::ToB2(force), true);
}

// A force whose line misses the centre of mass turns the body as well.
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!body_ || !simulated_) return;
    if (mode == ForceMode2D::Force)
        body_->ApplyForce(engine::ToB2(force), engine::ToB2(worldPoint), true);
    else
        body_->ApplyLinearImpulse(engine::ToB2(force), engine::ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || !simulated_) return;
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

Vector2 Rigidbody2D::position() const {
    if (body_) return FromB2(body_->GetPosition());
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    // The body's angle keeps whole turns, so this can go beyond 360 degrees.
    return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation().zAngle();
}

void Rigidbody2D::SetPosition(Vector2 position) {
    if (!body_) {
        transform().SetPosition({position.x, position.y, transform().position().z});
        return;
    }
    body_->SetTransform(engine::ToB2(position), body_->GetAngle());
    if (type_ != RigidbodyType2D::Static) body_->SetAwake(true);
    // Recorded as already agreed, so that the next PushPose does not see the move as one made by
    // the game.
    written_[0] = position.x;
    written_[1] = position.y;
    transform().SetWorldPoseFromPhysics({position.x, position.y, z_},
                                        Quaternion::Euler(0, 0, rotation()));
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!body_) {
        transform().SetRotation(Quaternion::Euler(0, 0, degrees));
        return;
    }
    body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
    if (type_ != RigidbodyType2D::Static) body_->SetAwake(true);
    // Whole turns stay in the body: after 720 degrees it holds two turns while the transform looks
    // unrotated, and PushPose matches the two through NearestTurn.
    written_[2] = body_->GetAngle();
    const b2Vec2 p = body_->GetPosition();
    transform().SetWorldPoseFromPhysics({p.x, p.y, z_}, Quaternion::Euler(0, 0, degrees));
}

Vector2 Rigidbody2D::GetRelativePoint(Vector2 local) const {
    if (body_) return FromB2(body_->GetWorldPoint(engine::ToB2(local)));
    // Rotates, then translates, leaving out the transform's scale. At position (5, 0) turned by 90
    // degrees, local (1, 0) becomes (5, 1).
    const float a = rotation() * kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return position() + Vector2{c * local.x - s * local.y, s * local.x + c * local.y};
}

Vector2 Rigidbody2D::GetPoint(Vector2 world) const {
    if (body_) return FromB2(body_->GetLocalPoint(engine::ToB2(world)));
    const float a = rotation() * kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    const Vector2 d = world - position();
    // The inverse rotation, applied after the position is subtracted: world (5, 1) in that same
    // pose gives (1, 0) again.
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Putting a body to sleep also zeroes its velocities and pending forces in Box2D.
    if (body_) body_->SetAwake(false);
}

} // namespace engine
