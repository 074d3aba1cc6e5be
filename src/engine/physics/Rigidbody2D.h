#pragma once
// A 2D physics body: gives its object (and the colliders on it and below it) mass, velocity and
// gravity. Its body exists while the component is enabled on an active object.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

class b2Body;

namespace engine {

class Collider2D;
class HingeJoint2D;
class PhysicsWorld;
namespace detail {
struct MoverList;
struct WorldImpl;
} // namespace detail

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
public:
    Rigidbody2D() : Component(PhysicsRole::Body) {}
    ~Rigidbody2D() override;

    // The body on `object`, or none: what GetComponent<Rigidbody2D>() finds, told by the
    // component's physics role instead of its type.
    static Rigidbody2D* On(const SceneObject& object);

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

    // A body that is not simulated is seen by no contact or query and moves under no force.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // In the body's local space: the colliders' centroid unless a centre was set.
    Vector2 centerOfMass() const;
    // Keeps the given centre across collider changes.
    void SetCenterOfMass(Vector2 local);
    void ResetCenterOfMass();
    Vector2 worldCenterOfMass() const;
    // Set directly (1 unless changed), never derived from collider area.
    float mass() const { return mass_; }
    void SetMass(float mass);
    // About the centre of mass: the colliders' shape inertia scaled to match mass().
    float inertia() const;
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Linear and angular damping.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint,
                            ForceMode2D mode = ForceMode2D::Force);
    // Passed to the solver as is (newton-metres about the centre of mass).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // The body's world x, y and angle in degrees.
    Vector2 position() const;
    float rotation() const;
    // Teleports the body; the transform follows at once.
    void SetPosition(Vector2 position);
    void SetRotation(float degrees);
    // World point of a point in the body's local space (no scale), and back.
    Vector2 GetRelativePoint(Vector2 local) const;
    Vector2 GetPoint(Vector2 world) const;

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    // The colliders whose shapes this body carries.
    using ColliderList = std::vector<Collider2D*, detail::PoolAllocator<Collider2D*>>;
    const ColliderList& attachedColliders() const { return colliders_; }
    int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider2D;
    friend class HingeJoint2D;
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;
    friend struct detail::MoverList;

    void CreateBody();
    void DestroyBody();
    // Moves the live colliders of `object` and below that now resolve to this body onto it.
    void TakeOverColliders(SceneObject& object);
    // Mass, centre and inertia from the attached shapes, as described at mass().
    void RefreshMass();
    // Moves the body to the transform's world x, y and z angle.
    void PushPose();
    // Keeps the world's list of bodies that move under the simulation in step with the type.
    void UpdateMover();

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool customCenter_ = false;
    Vector2 center_;
    // Kept while there is no body, and handed to the next one.
    Vector2 velocity_;
    float angularVelocity_ = 0; // radians per second

    b2Body* body_ = nullptr;
    ColliderList colliders_;
    PhysicsWorld* world_ = nullptr;
    size_t worldIndex_ = 0;
    size_t moverIndex_ = 0;
    bool moving_ = false;
    // The transform's world z, which the body does not own; refreshed when the game moves it.
    float z_ = 0;
    // The body's x, y and angle last written to the transform or taken from it.
    float written_[3] = {};
};

} // namespace engine
