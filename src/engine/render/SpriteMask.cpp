/*
 * Places a mask's rectangle so that the sprite's pivot falls on the object's origin.
 */
#include "engine/render/SpriteMask.h"

namespace engine {

bool SpriteMask::LocalRect(Vector2& min, Vector2& max) const {
    if (!sprite) return false;
    Vector2 s = sprite->boundsSize();
    Vector2 pivot = sprite->pivot();
    min = {-pivot.x * s.x, -pivot.y * s.y};
    max = min + s;
    return true;
}

} // namespace engine
