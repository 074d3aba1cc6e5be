#pragma once
// Splits a polygon outline into convex pieces small enough for one physics shape each.

#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace engine {

struct ConvexDecomposition {
    // Counter-clockwise convex pieces, each with at most the requested number of vertices.
    std::vector<std::vector<Vector2>> pieces;
    // Fewer than three distinct corners or no area: nothing to build.
    bool degenerate = false;
    // The outline crosses itself; the pieces cover only the part that could be cut into ears.
    bool selfIntersecting = false;
};

// Twice the signed area: positive for counter-clockwise outlines.
float SignedArea2(std::span<const Vector2> points);

// Ear-clipping triangulation of a simple polygon (either winding), then neighbouring triangles
// merged while the result stays convex and within maxVertices.
ConvexDecomposition DecomposeConvex(std::span<const Vector2> path, int maxVertices = 8);

} // namespace engine
