/*
 * Places a sprite in two steps: LocalRect gives its rectangle around the pivot, drawMatrix carries
 * that space to the world, and bounds combines both into a world box.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

bool SpriteRenderer::LocalRect(Vector2& min, Vector2& max) const {
    if (!sprite) return false;
    Vector2 s = sprite->boundsSize();
    if (drawMode != SpriteDrawMode::Simple) {
        if (size.x != 0) s.x = size.x;
        if (size.y != 0) s.y = size.y;
    }
    Vector2 pivot = sprite->pivot();
    min = {-pivot.x * s.x, -pivot.y * s.y};
    max = {min.x + s.x, min.y + s.y};
    // Negating swaps which edge is smaller, so the swap keeps min below max: -1..3 becomes -3..1.
    if (flipX) min.x = -min.x, max.x = -max.x, std::swap(min.x, max.x);
    if (flipY) min.y = -min.y, max.y = -max.y, std::swap(min.y, max.y);
    return true;
}

Matrix34 SpriteRenderer::drawMatrix() const {
    const Matrix34& world = transform().localToWorldMatrix();
    if (drawScale == 1 && drawShift.x == 0 && drawShift.y == 0) return world;
    // What a child's transform works out: its own TRS after its parent's matrix.
    Matrix34 m = drawScale == 1
                     ? world
                     : world * Matrix34::TRS({}, Quaternion::identity(), {drawScale, drawScale, 1});
    // Added to the translation column after the scale, so the shift stays in world units whatever
    // the object's rotation or scale.
    m.m[0][3] += drawShift.x;
    m.m[1][3] += drawShift.y;
    return m;
}

Bounds SpriteRenderer::bounds() const {
    Vector2 lo, hi;
    const Matrix34 m = drawMatrix();
    // Without a sprite, a zero-size box at the shifted origin.
    if (!LocalRect(lo, hi)) return Bounds(m.MultiplyPoint({}), {});
    Vector3 first = m.MultiplyPoint({lo.x, lo.y, 0});
    Vector3 bmin = first, bmax = first;
    // All four corners are needed, since under rotation any of them can be the extreme.
    for (Vector2 c : {Vector2{hi.x, lo.y}, Vector2{hi.x, hi.y}, Vector2{lo.x, hi.y}}) {
        Vector3 p = m.MultiplyPoint({c.x, c.y, 0});
        bmin = {std::min(bmin.x, p.x), std::min(bmin.y, p.y), std::min(bmin.z, p.z)};
        bmax = {std::max(bmax.x, p.x), std::max(bmax.y, p.y), std::max(bmax.z, p.z)};
    }
    return Bounds::FromMinMax(bmin, bmax);
}

} // namespace engine
