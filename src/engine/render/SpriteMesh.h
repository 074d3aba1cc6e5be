#pragma once
// Turns a sprite renderer into textured triangles in device pixels: one quad (Simple), nine quads
// with unscaled borders (Sliced), or borders with the centre repeated (Tiled).

#include "engine/render/RenderDevice.h"

#include <vector>

namespace engine {

class SpriteRenderer;

// A 2D affine map: p -> (a*x + c*y + tx, b*x + d*y + ty). Columns (a, b) and (c, d) are where the
// local x and y axes go.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vector2 operator()(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    constexpr Vector2 Linear(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Device pixels per local unit along the longer of the two axes.
    float MaxAxisScale() const;
};

// Tiles across one axis of a tiled renderer at most; larger counts stretch the tiles instead.
constexpr int kMaxTilesPerAxis = 64;

// Appends the renderer's quads mapped through `toDevice`, in `color`; nothing without a sprite.
void AppendSpriteMesh(const SpriteRenderer& renderer, const Affine2& toDevice, Color color,
                      std::vector<RenderVertex>& vertices, std::vector<int>& indices);

} // namespace engine
