#pragma once
// Cuts renderers where it lies: the ellipse inscribed in its sprite's rectangle. It acts on the
// renderers whose nearest sorting group is its own (on every renderer when it is in no group):
// VisibleOutsideMask ones get a hole, VisibleInsideMask ones show only inside. It draws nothing.

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteMask final : public RenderComponent {
public:
    SpriteMask() : RenderComponent(Kind::Mask) {}

    SpriteRef sprite;

    // The rectangle the ellipse is inscribed in, in the object's own space; false without a sprite.
    bool LocalRect(Vector2& min, Vector2& max) const;
};

} // namespace engine
