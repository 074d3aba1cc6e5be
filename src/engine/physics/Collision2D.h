#pragma once
// What OnCollisionEnter2D and OnCollisionExit2D receive.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

struct ContactPoint2D {
    Vector2 point;
    // Points from the other collider towards the receiving one.
    Vector2 normal;
    // Negative while the shapes overlap.
    float separation = 0;
};

// One side's view of a collision; the pointers are valid during the callback only.
struct Collision2D {
    Collider2D* collider = nullptr;      // the other collider
    Collider2D* otherCollider = nullptr; // the receiving collider
    Rigidbody2D* rigidbody = nullptr;    // the other collider's body, or none
    Rigidbody2D* otherRigidbody = nullptr;
    // Where the shapes touched when the contact began; empty on exit.
    std::vector<ContactPoint2D> contacts;
    // The other body's velocity minus the receiving body's, when the contact began or ended.
    Vector2 relativeVelocity;
    // The same for every callback of one touching episode of this collider pair.
    uint64_t contactId = 0;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // The other object: its body's object when it has a body, else the collider's.
    SceneObject& gameObject() const;
    Transform& transform() const;
};

} // namespace engine
