#pragma once
// Draws a sprite in the world: tinted, flipped, sorted by layer and order, stretched whole
// (Simple), 9-sliced or tiled to a size, and cut or kept by the sprite masks of its group.

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer() : Renderer(Kind::Sprite) {}

    SpriteRef sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // World units before the transform, for Sliced and Tiled; an axis of 0 takes the sprite's.
    Vector2 size;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    // Drawn at this scale in the object's own space, exactly as an unmoved child scaled by it
    // would draw: a piece shows its art without an object for it.
    float drawScale = 1;
    // Drawn moved by this much in world units while the object stays put: a piece can shake
    // without its colliders following.
    Vector2 drawShift;

    // The matrix the drawing is placed by: the object's, with `drawScale` after it and
    // `drawShift` before it.
    Matrix34 drawMatrix() const;

    // The drawn rectangle in the drawing's own space: the sprite's bounds (Simple) or `size`,
    // placed by the sprite's pivot and mirrored by the flips. False without a sprite.
    bool LocalRect(Vector2& min, Vector2& max) const;
    Bounds bounds() const override;
};

} // namespace engine
