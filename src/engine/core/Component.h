#pragma once
// The base of every behaviour attached to a scene object, with the engine's lifecycle callbacks.

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace engine {

class Collider2D;
struct Collision2D;
class Routine;
class RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }
    const std::string& tag() const { return object_->tag(); }
    bool CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = true) const {
        return object_->GetComponentInParent<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return object_->GetComponentInChildren<T>(includeInactive);
    }

    // Starts a routine owned by this component's object; it runs at once up to its first wait.
    // A routine cannot start on an inactive object (an error is logged, the handle is empty).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Lifecycle, in the engine's order: Awake and OnEnable on creation, Start before the first
    // Update, OnDisable and OnDestroy when destroyed at the end of the frame.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // The object layer changed (physics refilters its shapes).
    virtual void OnLayerChanged() {}

    // What the physics sync looks for among an object's components, told without a cast.
    enum class PhysicsRole : uint8_t { None, Body, Collider };
    PhysicsRole physicsRole() const { return physicsRole_; }

protected:
    explicit Component(PhysicsRole role) : physicsRole_(role) {}

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool removed_ = false;      // Destroy(component) is pending
    PhysicsRole physicsRole_ = PhysicsRole::None;
};

} // namespace engine
