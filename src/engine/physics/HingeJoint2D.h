#pragma once
// Pins this object's Rigidbody2D to another body, or to a point of the world, so that it can
// only turn about that point.
//
// A joint whose connected body was destroyed reads connectedBody() as none and holds nothing
// until it is connected again; while the connected body is inactive, disabled or the joint's
// own body is, the joint holds nothing and is rebuilt when both are back.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Joint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
namespace detail {
struct WorldImpl;
}

// Degrees, relative to the angle between the bodies when the joint was made.
struct JointAngleLimits2D {
    float min = 0;
    float max = 359;
};

struct JointMotor2D {
    float motorSpeed = 0; // degrees per second
    float maxMotorTorque = 10000;
};

class HingeJoint2D final : public Component {
public:
    HingeJoint2D() = default;
    ~HingeJoint2D() override;

    // None: attached to the world at connectedAnchor, in world coordinates.
    Rigidbody2D* connectedBody() const;
    void SetConnectedBody(Rigidbody2D* body);
    // In this object's local space (scaled with it).
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 anchor);
    // In the connected body's object's local space, or the world's without a connected body.
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 anchor);
    // While set, each time the joint is made connectedAnchor is placed under anchor.
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    // Whether the two bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    JointAngleLimits2D limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D limits);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);

    // The joint currently holds the bodies together.
    bool isConnected() const { return joint_ != nullptr; }
    Rigidbody2D* attachedRigidbody() const;
    // Over the last fixed step, on this object's body; zero while not connected.
    Vector2 reactionForce() const;
    float reactionTorque() const;
    // Degrees of this body relative to the connected one since the joint was made.
    float jointAngle() const;
    float jointSpeed() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;

    // Drops the current joint and makes a new one from the settings when both ends exist.
    void Rebuild();
    bool TryBuild();
    void DestroyJoint();

    Ref<Rigidbody2D> connected_;
    bool hasConnected_ = false;
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
    bool useMotor_ = false;
    JointMotor2D motor_;

    b2Joint* joint_ = nullptr;
    bool live_ = false;
    PhysicsWorld* world_ = nullptr;
    size_t worldIndex_ = 0;
};

} // namespace engine
