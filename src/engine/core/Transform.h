#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// Affine 3x4 matrix: rotation-scale in the left 3x3, translation in the last column.
struct Matrix34 {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    static Matrix34 TRS(Vector3 t, Quaternion r, Vector3 s);
    Matrix34 operator*(const Matrix34& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix34 Inverse() const;
};

class Transform : public Object {
public:
    explicit Transform(SceneObject& owner);
    ~Transform() override;

    SceneObject& gameObject() const { return *object_; }

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return children_.at(index); }
    using ChildList = std::vector<Transform*, detail::PoolAllocator<Transform*>>;
    const ChildList& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    // World scale, exact while no rotated parent scales unevenly.
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }

    const Matrix34& localToWorldMatrix() const;
    const Matrix34& worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    // Set by every write to this transform or one above it; physics clears it after a sync.
    bool physicsDirty() const { return physicsDirty_; }
    void ClearPhysicsDirty() { physicsDirty_ = false; }
    // Physics follows this transform (a body or collider sits on it): writes that reach it count
    // in Engine::transformWrites() and queue it for physics' next sync, others do not.
    void AddPhysicsUser();
    void RemovePhysicsUser() { --physicsUsers_; }
    // Physics writes a body's pose back without flagging the body as moved by the game.
    void SetWorldPoseFromPhysics(Vector3 position, Quaternion rotation);

private:
    friend class SceneObject;
    friend class Engine;
    void Changed(bool byGame);
    // True when a transform that physics follows was marked.
    bool MarkDescendants(bool byGame);
    void Recompute() const;
    void DetachFromParent();
    // Puts a transform physics follows on the engine's list for the next sync, once.
    void QueueForPhysics();

    SceneObject* object_;
    Transform* parent_ = nullptr;
    ChildList children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    bool physicsDirty_ = true;
    int physicsUsers_ = 0;
    // Its slot in the engine's physics queue, or kNotQueued.
    static constexpr size_t kNotQueued = ~size_t(0);
    size_t physicsQueueIndex_ = kNotQueued;
    mutable bool worldDirty_ = true;
    mutable Matrix34 localToWorld_;
    mutable Quaternion worldRotation_;
    mutable Vector3 lossyScale_{1, 1, 1};
    // The inverse of localToWorld_, made when first asked for after each recompute: placing many
    // children under one parent inverts its matrix once.
    mutable bool inverseDirty_ = true;
    mutable Matrix34 worldToLocal_;
};

} // namespace engine
