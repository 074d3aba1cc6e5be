// Cutting collider outlines into convex pieces one physics shape each can hold.

#include "engine/physics/PolygonDecomposition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Corners run counter-clockwise from (radius, 0) in equal steps: Ring(8, 1) turns 45 degrees from
// one to the next. The first corner is not repeated at the end.
std::vector<Vector2> Ring(int corners, float radius) {
    std::vector<Vector2> ring;
    for (int i = 0; i < corners; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(corners);
        ring.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return ring;
}

// Takes the path by value, so the caller's outline stays as it is. Reversing the corners turns a
// counter-clockwise outline into a clockwise one.
std::vector<Vector2> Reversed(std::vector<Vector2> path) {
    std::reverse(path.begin(), path.end());
    return path;
}

bool ConvexCounterClockwise(const std::vector<Vector2>& piece) {
    const size_t n = piece.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = piece[i], b = piece[(i + 1) % n], c = piece[(i + 2) % n];
        // The cross product of two edges in a row is positive for a left turn: (0,0), (1,0), (1,1)
        // gives 1 * 1 - 0 * 0 = 1. The small tolerance lets corners on a straight line pass; the
        // area check after the loop then rejects a piece that is flat throughout.
        if ((b - a).x * (c - b).y - (b - a).y * (c - b).x < -1e-6f) return false;
    }
    return SignedArea2(piece) > 0;
}

// One reflex corner, at (1, 1), so two convex pieces are enough.
const std::vector<Vector2> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
// Two reflex corners, at (0.6, 0) and (-0.6, 0): the base and two arms make three pieces.
const std::vector<Vector2> kU = {{-1, -0.5f}, {1, -0.5f}, {1, 1},     {0.6f, 1},
                                 {0.6f, 0},   {-0.6f, 0}, {-0.6f, 1}, {-1, 1}};
// A comb: many reflex corners.
const std::vector<Vector2> kComb = {{0, 0}, {7, 0}, {7, 2}, {6, 2}, {6, 1}, {5, 1}, {5, 2}, {4, 2},
                                    {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

} // namespace

TEST(PhysicsGeometryTest, PiecesAreConvexSmallAndCoverTheOutline) {
    struct Case {
        std::string name;
        std::vector<Vector2> path;
        size_t minPieces, maxPieces;
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        {"octagon", Ring(8, 1), 1, 1},
        {"20-gon", Ring(20, 1), 3, 4},
        {"L", kL, 2, 2},
        {"clockwise L", Reversed(kL), 2, 2},
        {"U", kU, 3, 3},
        {"comb", kComb, 4, 12},
        {"square with a corner on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConvexDecomposition cut = DecomposeConvex(c.path, 8);
        EXPECT_FALSE(cut.degenerate);
        EXPECT_FALSE(cut.selfIntersecting);
        EXPECT_GE(cut.pieces.size(), c.minPieces);
        EXPECT_LE(cut.pieces.size(), c.maxPieces);
        float area2 = 0;
        for (const auto& piece : cut.pieces) {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_GE(piece.size(), 3u);
            EXPECT_TRUE(ConvexCounterClockwise(piece));
            // The pieces' areas must add up to the outline's, so a gap or an overlap alone would
            // show. The outline's own area is taken without its sign, since the clockwise L has a
            // negative one.
            area2 += SignedArea2(piece);
        }
        EXPECT_NEAR(area2, std::fabs(SignedArea2(c.path)), 1e-4f);
    }
}

TEST(PhysicsGeometryTest, OutlinesWithoutAreaAreDegenerate) {
    // No points, one point, two points, three on a line and three in one place: none of them
    // encloses an area.
    const std::vector<std::vector<Vector2>> paths = {
        {}, {{1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {3, 0}}, {{0, 0}, {0, 0}, {0, 0}}};
    for (const auto& path : paths) {
        ConvexDecomposition cut = DecomposeConvex(path, 8);
        EXPECT_TRUE(cut.degenerate) << path.size();
        EXPECT_TRUE(cut.pieces.empty());
    }
}

TEST(PhysicsGeometryTest, SmallerPieceLimitGivesMorePieces) {
    for (int limit : {3, 4, 6}) {
        ConvexDecomposition cut = DecomposeConvex(Ring(12, 1), limit);
        for (const auto& piece : cut.pieces)
            EXPECT_LE(piece.size(), static_cast<size_t>(limit));
        // A 12-gon holds 10 triangles and a piece with limit corners holds limit - 2 of them. That
        // makes at least 10 pieces for a limit of 3, 5 for 4, and 3 for 6, where 2.5 is rounded
        // up.
        EXPECT_GE(cut.pieces.size(), static_cast<size_t>(std::ceil(10.0 / (limit - 2))));
    }
}
