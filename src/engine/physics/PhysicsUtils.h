#pragma once
// Component lookups through physics queries.

#include "engine/core/Component.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <vector>

namespace engine {

class PhysicsUtils {
public:
    // The T on every object a circle at `point` touches: the hit's object is the collider's
    // body's object when it has a body, else the collider's own; with `checkParent`, that
    // object's parent instead (hits without a parent are skipped). Keeps the query's order and
    // may list a component once per collider that led to it.
    template <class T>
    static std::vector<T*> GetCircleCast(Vector2 point, float radius, bool checkParent) {
        std::vector<T*> found;
        for (Collider2D* collider : Physics2D::OverlapCircleAll(point, radius)) {
            Rigidbody2D* body = collider->attachedRigidbody();
            Transform* hit = body ? &body->transform() : &collider->transform();
            if (checkParent) hit = hit->parent();
            if (!hit) continue;
            if (T* component = hit->gameObject().template GetComponent<T>())
                found.push_back(component);
        }
        return found;
    }
};

} // namespace engine
