/*
 * Keeps the settings of a hinge and turns them into a Box2D revolute joint while both ends exist.
 * Anchors, the connected body and the collision flag are read when the Box2D joint is made, so
 * their setters store the value and go through Rebuild; limits and motor settings change a held
 * joint in place. The physics world also calls TryBuild, for hinges still waiting for a body. Its
 * unbuiltJoints counts the enabled hinges without a Box2D joint, so each change of joint_ must be
 * matched there.
 */
#include "engine/physics/HingeJoint2D.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Box2DInternal.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Box2D bodies carry no scale, so it goes into the anchor: (0.5, 0) on an object scaled by 2
// becomes (1, 0).
b2Vec2 Scaled(Vector2 local, const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {local.x * s.x, local.y * s.y};
}

// The unchecked cast holds because TryBuild makes joint_ from a b2RevoluteJointDef.
b2RevoluteJoint* Revolute(b2Joint* joint) {
    return static_cast<b2RevoluteJoint*>(joint);
}

} // namespace

HingeJoint2D::~HingeJoint2D() = default;

Rigidbody2D* HingeJoint2D::connectedBody() const {
    return connected_.get();
}

Rigidbody2D* HingeJoint2D::attachedRigidbody() const {
    return Rigidbody2D::On(gameObject());
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_ = body;
    // Lets TryBuild tell a destroyed body from no body; without it the hinge would be pinned to
    // the world once its partner is gone.
    hasConnected_ = body != nullptr;
    Rebuild();
}

void HingeJoint2D::SetAnchor(Vector2 anchor) {
    anchor_ = anchor;
    Rebuild();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 anchor) {
    connectedAnchor_ = anchor;
    Rebuild();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    Rebuild();
}

void HingeJoint2D::SetEnableCollision(bool on) {
    enableCollision_ = on;
    Rebuild();
}

void HingeJoint2D::SetUseLimits(bool on) {
    useLimits_ = on;
    if (joint_) Revolute(joint_)->EnableLimit(on);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    limits_ = limits;
    // Box2D works in radians and asserts that the lower limit does not exceed the upper. The zero
    // angle stays where the last build put it.
    if (joint_) Revolute(joint_)->SetLimits(limits.min * kDeg2Rad, limits.max * kDeg2Rad);
}

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    if (joint_) Revolute(joint_)->EnableMotor(on);
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
    motor_ = motor;
    if (!joint_) return;
    Revolute(joint_)->SetMotorSpeed(motor.motorSpeed * kDeg2Rad);
    Revolute(joint_)->SetMaxMotorTorque(motor.maxMotorTorque);
}

Vector2 HingeJoint2D::reactionForce() const {
    // Box2D keeps the impulse of a step, so the inverse step length turns it into a force: an
    // impulse of 0.2 over 0.02 s reads as 10.
    return joint_ ? FromB2(joint_->GetReactionForce(1.0f / Time::fixedDeltaTime())) : Vector2{};
}

float HingeJoint2D::reactionTorque() const {
    return joint_ ? joint_->GetReactionTorque(1.0f / Time::fixedDeltaTime()) : 0.0f;
}

float HingeJoint2D::jointAngle() const {
    return joint_ ? Revolute(joint_)->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    return joint_ ? Revolute(joint_)->GetJointSpeed() * kRad2Deg : 0.0f;
}

void HingeJoint2D::OnEnable() {
    world_ = &gameObject().engine().physics();
    live_ = true;
    world_->impl().joints.Add(*this);
    // Counted as unbuilt before the body check, so that OnDisable can undo the count whether or
    // not a joint was ever made.
    ++world_->impl().unbuiltJoints;
    if (!Rigidbody2D::On(gameObject())) {
        Debug::LogError("HingeJoint2D on '{}' needs a Rigidbody2D on the same object; it holds "
                        "nothing",
                        name());
        return;
    }
    Rebuild();
}

void HingeJoint2D::OnDisable() {
    // Comes before the decrement: dropping a held joint raises unbuiltJoints by one, and the next
    // line then takes this hinge out of the count.
    DestroyJoint();
    --world_->impl().unbuiltJoints;
    world_->impl().joints.Remove(*this);
    live_ = false;
}

void HingeJoint2D::Rebuild() {
    if (!live_) return;
    DestroyJoint();
    // Anchors are placed from the bodies' current poses, so transforms the game wrote go first.
    world_->SyncTransforms();
    // The sync may already have made this joint through BuildPendingJoints; TryBuild then finds
    // joint_ set and leaves it alone.
    TryBuild();
}

void HingeJoint2D::DestroyJoint() {
    if (!joint_) return;
    // Box2D does not call SayGoodbye for a joint destroyed directly, so the pointer and the count
    // are updated here.
    world_->impl().world.DestroyJoint(joint_);
    joint_ = nullptr;
    ++world_->impl().unbuiltJoints;
}

bool HingeJoint2D::TryBuild() {
    if (!live_ || joint_) return joint_ != nullptr;
    Rigidbody2D* own = Rigidbody2D::On(gameObject());
    if (!own || !own->body_) return false;
    detail::WorldImpl& w = world_->impl();
    Rigidbody2D* other = nullptr;
    if (hasConnected_) {
        other = connected_.get();
        // Destroyed: nothing until SetConnectedBody. Inactive or disabled: until it is back.
        if (!other || !other->body_ || other == own) return false;
    }
    // This object's body is B because Box2D measures the joint angle as B relative to A and
    // reports the reaction on B.
    b2Body* bodyA = other ? other->body_ : w.ground;
    b2Body* bodyB = own->body_;
    const b2Vec2 localB = Scaled(anchor_, own->transform());
    // Replaces any connected anchor set by hand with the spot where the own anchor lies now, so
    // making the joint does not pull the bodies together.
    if (autoConfigure_) {
        const b2Vec2 world = bodyB->GetWorldPoint(localB);
        if (other) {
            const Vector3 local =
                other->transform().InverseTransformPoint({world.x, world.y, other->z_});
            connectedAnchor_ = {local.x, local.y};
        } else {
            connectedAnchor_ = FromB2(world);
        }
    }
    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA =
        other ? Scaled(connectedAnchor_, other->transform()) : ToB2(connectedAnchor_);
    def.localAnchorB = localB;
    // Makes the present pose the zero angle, so each rebuild restarts it. With this body at 30
    // degrees and the other at 10 the reference is 20, and limits of -45 and 45 let the difference
    // run from -25 to 65.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.collideConnected = enableCollision_;
    def.enableLimit = useLimits_;
    def.lowerAngle = limits_.min * kDeg2Rad;
    def.upperAngle = limits_.max * kDeg2Rad;
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * kDeg2Rad;
    def.maxMotorTorque = motor_.maxMotorTorque;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = w.world.CreateJoint(&def);
    --w.unbuiltJoints;
    return true;
}

} // namespace engine
