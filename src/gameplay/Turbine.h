#pragma once
// A fan mounted on a bar: tapped on, it lifts its bar once every turbine of that bar is on.

#include "gameplay/LevelObject.h"

namespace engine {
class HingeJoint2D;
class CircleCollider2D;
class Rigidbody2D;
class Transform;
} // namespace engine
class Bar;

class Turbine : public LevelObject {
public:
    static constexpr float kDefaultPower = 15.f;

    bool isActive = false;
    engine::Ref<engine::HingeJoint2D> joint;
    float normalRotateSpeed = 90;  // degrees per second while off
    float activeRotateSpeed = 900; // while on
    float applyYForce = 1.5f;
    engine::Ref<engine::CircleCollider2D> circleCollider; // layer 6
    engine::Ref<engine::SceneObject> rotateTarget;        // the blades
    bool pull = false;
    engine::Ref<engine::Rigidbody2D> target;
    engine::Ref<Bar> bar;

    using LevelObject::Init;
    void Init(Bar* bar, engine::HingeJoint2D* joint, float power);
    void ToggleActive();
    void PullOn(engine::Rigidbody2D* body);
    void PullOff();
    float rotateSpeed() const { return isActive ? activeRotateSpeed : normalRotateSpeed; }

    std::unique_ptr<History> CreateHistory() override;
    void ApplyHistory(const History& history) override;
    void OnAfterUndo() override {}

    void Update() override;
    void FixedUpdate() override;

private:
    // While the hinge is off (pulling) or the bar is held still (an undo step), the turbine's own
    // body would drop off the bar: it is carried at its mount point instead.
    void KeepOnMount();
    // Puts the turbine's body at its mount point, moving as the bar's body moves there.
    void CarryWithBar();
    engine::Vector3 mountPoint_; // in the bar's space
};
