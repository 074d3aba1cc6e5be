/*
 * Runs a turbine mounted on a bar, which pushes a target body upwards while pulling. Init ties it
 * to its bar and records the mount point; toggling only flips the flag and tells the bar, while
 * PullOn and PullOff start and stop the force. Each physics step first puts the turbine back on
 * its mount if the hinge is not holding it, then applies the force there.
 */
#include "gameplay/Turbine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/Bar.h"
#include "gui/AudioController.h"
#include "gui/SoundName.h"

using namespace engine;

void Turbine::Init(Bar* mountedOn, HingeJoint2D* hinge, float power) {
    if (power <= 0) power = kDefaultPower;
    Debug::Log("Power: {}", power);
    bar = mountedOn;
    joint = hinge;
    isActive = false;
    applyYForce = power;
    if (mountedOn) {
        // Kept in the bar's local space, so the point follows the bar as it moves and turns.
        mountPoint_ = mountedOn->transform().InverseTransformPoint(transform().position());
        mountedOn->AddTurbine(this);
    }
}

void Turbine::ToggleActive() {
    isActive = !isActive;
    if (Bar* mountedOn = bar.get()) mountedOn->OnTurbineActiveChanged();
    if (AudioController* audio = AudioController::Instance())
        audio->PlaySFX(SoundName::turbine, 1, 0);
}

void Turbine::PullOn(Rigidbody2D* body) {
    pull = true;
    target = body;
    // The hinge is off during a pull, so KeepOnMount has to carry the turbine.
    if (HingeJoint2D* hinge = joint.get()) hinge->SetEnabled(false);
}

void Turbine::PullOff() {
    // Matched to the bar first, so that the hinge takes up no jolt.
    if (pull) CarryWithBar();
    pull = false;
    if (HingeJoint2D* hinge = joint.get()) hinge->SetEnabled(true);
}

std::unique_ptr<History> Turbine::CreateHistory() {
    auto history = std::make_unique<TurbineHistory>();
    history->isActive = isActive;
    return history;
}

// The base version is not called, since it would apply the snapshot's unset transform fields.
void Turbine::ApplyHistory(const History& history) {
    if (const auto* turbineHistory = dynamic_cast<const TurbineHistory*>(&history))
        isActive = turbineHistory->isActive;
    if (Bar* mountedOn = bar.get()) mountedOn->OnTurbineActiveChanged();
}

void Turbine::Update() {
    if (SceneObject* blades = rotateTarget.get()) {
        Transform& t = blades->transform();
        t.SetLocalRotation(t.localRotation() *
                           Quaternion::AngleAxis(rotateSpeed() * Time::deltaTime(), {0, 0, 1}));
    }
}

void Turbine::FixedUpdate() {
    KeepOnMount();
    if (!pull) return;
    if (Rigidbody2D* body = target.get())
        body->AddForceAtPosition({0, applyYForce}, transform().position());
}

void Turbine::KeepOnMount() {
    Bar* mountedOn = bar.get();
    if (!mountedOn) return;
    Rigidbody2D* carrier = mountedOn->physicBody.get();
    // A hinge can hold the turbine only when no pull has disabled it and the bar's body is
    // simulated.
    const bool hinged = !pull && carrier && carrier->simulated();
    if (!hinged) CarryWithBar();
}

void Turbine::CarryWithBar() {
    Bar* mountedOn = bar.get();
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!mountedOn || !own) return;
    Rigidbody2D* carrier = mountedOn->physicBody.get();
    const Vector3 at = mountedOn->transform().TransformPoint(mountPoint_);
    own->SetPosition({at.x, at.y});
    Vector2 velocity;
    if (carrier && carrier->simulated()) {
        // The carrier's velocity at the mount point: its own plus the turn about its centre.
        const Vector2 arm = Vector2{at.x, at.y} - carrier->worldCenterOfMass();
        const float spin = carrier->angularVelocity() * kDeg2Rad;
        // For a spin of 2 rad/s and an arm of (3, 0) the added velocity is (0, 6).
        velocity = carrier->velocity() + Vector2{-spin * arm.y, spin * arm.x};
    }
    own->SetVelocity(velocity);
}
