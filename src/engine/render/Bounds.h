/*
 * Keeps a box as centre and half size, and derives its corners on demand for the containment and
 * overlap tests.
 */
#pragma once
// An axis-aligned box in world units, as renderers report what they cover.

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents; // half the size

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size_) : center(center_), extents(size_ * 0.5f) {}
    // Corners (0, 0, 0) and (4, 2, 0) give centre (2, 1, 0) and extents (2, 1, 0). They are not
    // sorted, so min must not exceed max.
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
        return Bounds((min + max) * 0.5f, max - min);
    }
    constexpr Vector3 size() const { return extents * 2; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        // Faces count as inside, so a flat box still contains points in its plane.
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        // Boxes overlap only if their ranges meet on all three axes; touching is enough.
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z &&
               b0.z <= a1.z;
    }
    constexpr bool operator==(const Bounds&) const = default;
};

} // namespace engine
