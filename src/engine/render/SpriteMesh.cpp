#include "engine/render/SpriteMesh.h"

#include "engine/render/SpriteRenderer.h"

#include <array>

namespace engine {
namespace {

// One band across an axis: local coordinates and texture fractions measured from the left (x) or
// the bottom (y) of the sprite.
struct Band {
    float p0, p1, f0, f1;
};

// Splits an axis of length `length` starting at `start` into bands: the two borders (`lo` and `hi`
// source pixels of a sprite `pixels` wide at `ppu`) and the centre, stretched or repeated.
int Bands(float start, float length, float lo, float hi, float pixels, float ppu, bool tiled,
          std::array<Band, kMaxTilesPerAxis + 2>& out) {
    int n = 0;
    if (pixels <= 0) return 0;
    float loW = lo / ppu, hiW = hi / ppu;
    if (loW + hiW > length && loW + hiW > 0) {
        float shrink = length / (loW + hiW);
        loW *= shrink;
        hiW *= shrink;
    }
    float fLo = lo / pixels, fHi = 1 - hi / pixels;
    float c0 = start + loW, c1 = start + length - hiW;
    if (loW > 0) out[n++] = {start, c0, 0, fLo};
    float centreSource = (pixels - lo - hi) / ppu;
    if (c1 > c0) {
        if (!tiled || centreSource <= 0) {
            out[n++] = {c0, c1, fLo, fHi};
        } else {
            float tile = std::max(centreSource, (c1 - c0) / kMaxTilesPerAxis);
            for (float p = c0; p < c1 - 1e-6f && n < kMaxTilesPerAxis + 1; p += tile) {
                float e = std::min(p + tile, c1);
                out[n++] = {p, e, fLo, fLo + (fHi - fLo) * (e - p) / tile};
            }
        }
    }
    if (hiW > 0) out[n++] = {c1, start + length, fHi, 1};
    return n;
}

} // namespace

float Affine2::MaxAxisScale() const {
    return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d));
}

void AppendSpriteMesh(const SpriteRenderer& r, const Affine2& toDevice, Color color,
                      std::vector<RenderVertex>& vertices, std::vector<int>& indices) {
    if (!r.sprite) return;
    const Sprite& sprite = *r.sprite;
    Vector2 size = sprite.boundsSize();
    if (r.drawMode != SpriteDrawMode::Simple) {
        if (r.size.x != 0) size.x = r.size.x;
        if (r.size.y != 0) size.y = r.size.y;
    }
    Vector2 start{-sprite.pivot().x * size.x, -sprite.pivot().y * size.y};
    SpriteBorder border = r.drawMode == SpriteDrawMode::Simple ? SpriteBorder{} : sprite.border();
    bool tiled = r.drawMode == SpriteDrawMode::Tiled;
    float ppu = sprite.pixelsPerUnit();
    std::array<Band, kMaxTilesPerAxis + 2> xs, ys;
    int nx =
        Bands(start.x, size.x, border.left, border.right, sprite.pixelSize().x, ppu, tiled, xs);
    int ny =
        Bands(start.y, size.y, border.bottom, border.top, sprite.pixelSize().y, ppu, tiled, ys);
    // Flips mirror about the pivot.
    float sx = r.flipX ? -1.0f : 1.0f, sy = r.flipY ? -1.0f : 1.0f;
    vertices.reserve(vertices.size() + static_cast<size_t>(nx * ny * 4));
    indices.reserve(indices.size() + static_cast<size_t>(nx * ny * 6));
    for (int j = 0; j < ny; ++j) {
        const Band& y = ys[static_cast<size_t>(j)];
        for (int i = 0; i < nx; ++i) {
            const Band& x = xs[static_cast<size_t>(i)];
            int base = static_cast<int>(vertices.size());
            // Texture v runs down from the top, the bands' fractions up from the bottom.
            vertices.push_back({toDevice({x.p0 * sx, y.p0 * sy}), color, {x.f0, 1 - y.f0}});
            vertices.push_back({toDevice({x.p1 * sx, y.p0 * sy}), color, {x.f1, 1 - y.f0}});
            vertices.push_back({toDevice({x.p1 * sx, y.p1 * sy}), color, {x.f1, 1 - y.f1}});
            vertices.push_back({toDevice({x.p0 * sx, y.p1 * sy}), color, {x.f0, 1 - y.f1}});
            for (int k : {0, 1, 2, 0, 2, 3})
                indices.push_back(base + k);
        }
    }
}

} // namespace engine
