#pragma once
// The software rasteriser: textured, tinted triangles blended onto premultiplied ARGB pictures,
// with bilinear filtering, erasing, filling and compositing. Every operation writes only the
// pixels inside the region it is given, so a frame can be drawn in bands on several threads
// with the same result as on one. Pixel centres are at half-integers; two triangles sharing an
// edge never both draw a pixel on it.

#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <vector>

namespace engine::raster {

// Premultiplied alpha, 0xAARRGGBB.
using Pixel = uint32_t;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; // rows top first
    bool opaque = false;       // every pixel has full alpha

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    Pixel* row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const Pixel* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// The pixels an operation may touch: columns [x0, x1), rows [y0, y1).
struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    Region Intersect(const Region& o) const;
    static Region Of(RectInt r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
};

Pixel Premultiply(Color c);

// Sets every pixel of the region to the colour.
void Fill(Image& target, Region region, Pixel color);
// One triangle blended over the target: the texture (or none for plain colour) times the
// vertex colours.
void DrawTriangle(Image& target, Region region, const Image* texture, const RenderVertex& a,
                  const RenderVertex& b, const RenderVertex& c);
// Makes the target transparent inside the triangle.
void EraseTriangle(Image& target, Region region, const RenderVertex& a, const RenderVertex& b,
                   const RenderVertex& c);
// The layer's pixels in the region blended over the target's at `alpha`.
void Composite(Image& target, const Image& layer, Region region, uint8_t alpha);

} // namespace engine::raster
