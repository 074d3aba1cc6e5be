/*
 * Turns one polygon outline into convex pieces in stages: clean the corners, settle the winding,
 * then either return the outline whole or clip it into triangles and merge those. Cleaning comes
 * first because the area test and the ear search work on the welded corners. The outline is then
 * made counter-clockwise, which the turn tests, the triangle test and the merge all rely on. Until
 * the end, pieces are lists of indices into the cleaned corners, so shared edges compare exactly.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Turn at b on the way a -> b -> c: positive when it bends left.
float Turn(Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, c - b);
}

// Drops repeated corners and corners on a straight line; tolerances follow the outline's size.
std::vector<Vector2> Clean(std::span<const Vector2> path) {
    float extent = 0;
    for (Vector2 p : path)
        extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    // The weld distance never drops below 1e-6; an outline reaching out to 50 units welds corners
    // closer than 5e-5.
    const float weld = std::max(extent, 1.0f) * 1e-6f;
    std::vector<Vector2> pts;
    pts.reserve(path.size());
    for (Vector2 p : path)
        if (pts.empty() || (p - pts.back()).sqrMagnitude() > weld * weld) pts.push_back(p);
    // The outline is closed, so a last corner on top of the first is a repeat too.
    while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= weld * weld)
        pts.pop_back();
    bool removed = true;
    // An erase moves the next corner into slot i, which the loop then steps past, and it changes
    // the neighbours' angles. Passes therefore repeat until one removes nothing.
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            Vector2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i];
            Vector2 c = pts[(i + 1) % pts.size()];
            // Turn is this product times the sine of the bend, so dividing the lengths out makes
            // the test independent of edge length. A zero-length edge gives 0 <= 0 and its corner
            // goes as well.
            const float lenProduct = (b - a).magnitude() * (c - b).magnitude();
            // A straight corner, or a spike that folds straight back on itself.
            if (std::fabs(Turn(a, b, c)) <= 1e-6f * lenProduct) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    return pts;
}

// p inside the counter-clockwise triangle abc or on its boundary.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

using Piece = std::vector<size_t>;

// The whole outline, corner by corner, as IsConvex below does it for a piece.
bool IsConvex(const std::vector<Vector2>& pts) {
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
        const float lenProduct = (b - a).magnitude() * (c - b).magnitude();
        // Right turns with a sine up to 1e-6 still pass, so that rounding does not split a nearly
        // straight side.
        if (Turn(a, b, c) < -1e-6f * lenProduct) return false;
    }
    return true;
}

bool IsConvex(const Piece& piece, const std::vector<Vector2>& pts) {
    const size_t n = piece.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = pts[piece[(i + n - 1) % n]], b = pts[piece[i]], c = pts[piece[(i + 1) % n]];
        const float lenProduct = (b - a).magnitude() * (c - b).magnitude();
        if (Turn(a, b, c) < -1e-6f * lenProduct) return false;
    }
    return true;
}

// Needs at least three counter-clockwise corners. Each round cuts off the first corner that bends
// left and has no other corner in its triangle, so n corners give up to n - 2 triangles.
std::vector<Piece> EarClip(const std::vector<Vector2>& pts, bool& complete) {
    std::vector<Piece> triangles;
    std::vector<size_t> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = i;
    complete = true;
    while (ring.size() > 3) {
        const size_t n = ring.size();
        size_t ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            size_t ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            Vector2 a = pts[ia], b = pts[ib], c = pts[ic];
            if (Turn(a, b, c) <= 0) continue;
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                size_t k = ring[j];
                if (k == ia || k == ib || k == ic) continue;
                // Another index at the same place as a triangle corner, where the outline touches
                // itself, must not block the ear: InTriangle counts the boundary as inside.
                if (pts[k] == a || pts[k] == b || pts[k] == c) continue;
                blocked = InTriangle(pts[k], a, b, c);
            }
            if (!blocked) ear = i;
        }
        // No ear is left to cut; the triangles found so far are still handed back.
        if (ear == n) {
            complete = false;
            return triangles;
        }
        triangles.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    // A flat or clockwise remainder is dropped without clearing `complete`.
    if (Turn(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0) triangles.push_back(ring);
    return triangles;
}

// Joins a and b across a shared edge when the result is convex and small enough.
bool TryMerge(const Piece& a, const Piece& b, const std::vector<Vector2>& pts, size_t maxVertices,
              Piece& merged) {
    // The two ends of the shared edge are counted in both pieces: two triangles join into 3 + 3 -
    // 2 = 4 corners.
    if (a.size() + b.size() - 2 > maxVertices) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        size_t u = a[i], v = a[(i + 1) % a.size()];
        // The same edge runs v -> u in b.
        auto at = std::find(b.begin(), b.end(), v);
        if (at == b.end()) continue;
        size_t j = static_cast<size_t>(at - b.begin());
        if (b[(j + 1) % b.size()] != u) continue;
        // `merged` is overwritten even when the answer turns out to be false. For a = {0,1,2} and
        // b = {0,2,3} the shared edge is 2 -> 0, and the result is 0,1,2,3.
        merged.clear();
        for (size_t k = 0; k < a.size(); ++k)
            merged.push_back(a[(i + 1 + k) % a.size()]);
        // merged now runs v ... u; b continues after u back to v.
        for (size_t k = 2; k < b.size(); ++k)
            merged.push_back(b[(j + k) % b.size()]);
        return IsConvex(merged, pts);
    }
    return false;
}

} // namespace

float SignedArea2(std::span<const Vector2> points) {
    float sum = 0;
    for (size_t i = 0; i < points.size(); ++i)
        sum += Cross(points[i], points[(i + 1) % points.size()]);
    return sum;
}

ConvexDecomposition DecomposeConvex(std::span<const Vector2> path, int maxVertices) {
    ConvexDecomposition out;
    std::vector<Vector2> pts = Clean(path);
    float area2 = pts.size() >= 3 ? SignedArea2(pts) : 0.0f;
    float extent = 0;
    for (Vector2 p : pts)
        extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    // The area limit grows with the square of the extent: at extent 10 a doubled area up to 1e-7
    // counts as none.
    if (pts.size() < 3 || std::fabs(area2) <= 1e-9f * std::max(extent * extent, 1e-12f)) {
        out.degenerate = true;
        return out;
    }
    if (area2 < 0) std::reverse(pts.begin(), pts.end());

    // A triangle is the smallest piece, and a negative maxVertices would become a huge size_t
    // without the clamp.
    const size_t limit = static_cast<size_t>(std::max(maxVertices, 3));
    std::vector<Piece> pieces;
    if (pts.size() <= limit && IsConvex(pts)) {
        // Already one shape: the cleaned outline is the piece.
        out.pieces.push_back(std::move(pts));
        return out;
    } else {
        bool complete = true;
        pieces = EarClip(pts, complete);
        out.selfIntersecting = !complete;
        // Greedy merging; the outlines involved are small, so quadratic passes are fine.
        bool merged = true;
        Piece joined;
        // Each merge removes one piece, so this ends, and the search restarts because the grown
        // piece may now fit others. A convex outline of 10 corners with limit 8 gives 8 triangles,
        // which merge into pieces of 8 and 4 corners.
        while (merged) {
            merged = false;
            for (size_t i = 0; i < pieces.size() && !merged; ++i) {
                for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                    if (TryMerge(pieces[i], pieces[j], pts, limit, joined)) {
                        pieces[i] = joined;
                        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                        merged = true;
                    }
                }
            }
        }
    }
    for (const Piece& piece : pieces) {
        std::vector<Vector2> corners;
        corners.reserve(piece.size());
        for (size_t index : piece)
            corners.push_back(pts[index]);
        out.pieces.push_back(std::move(corners));
    }
    // When not even one ear was found, both flags end up set.
    if (out.pieces.empty()) out.degenerate = true;
    return out;
}

} // namespace engine
