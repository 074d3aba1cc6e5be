/*
 * Checks the software rasteriser at two levels: single triangles blended straight into an image,
 * and whole frames drawn through the render device. Both tests build their shapes with Rotated,
 * whose four corners kQuad splits into two triangles sharing the diagonal from corner 0 to corner
 * 2.
 */
#include "engine/backend/sdl/Raster.h"
#include "engine/backend/sdl/RasterRenderDevice.h"

#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace engine;

namespace {

std::vector<RenderVertex> Rotated(Vector2 centre, Vector2 half, float degrees, Color c) {
    const float a = degrees * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float x, float y) {
        return Vector2{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs};
    };
    return {{at(-half.x, -half.y), c, {0, 0}},
            {at(half.x, -half.y), c, {1, 0}},
            {at(half.x, half.y), c, {1, 1}},
            {at(-half.x, half.y), c, {0, 1}}};
}

const std::vector<int> kQuad{0, 1, 2, 0, 2, 3};

} // namespace

TEST(Raster, TrianglesSharingAnEdgeBlendEachPixelOnce) {
    raster::Image image(64, 64);
    raster::Fill(image, {0, 0, 64, 64}, raster::Premultiply({0, 0, 1, 1}));
    const auto v = Rotated({32, 32}, {20, 12}, 23, {1, 0, 0, 0.5f});
    for (size_t i = 0; i < kQuad.size(); i += 3)
        raster::DrawTriangle(image, {0, 0, 64, 64}, nullptr, v[kQuad[i]], v[kQuad[i + 1]],
                             v[kQuad[i + 2]]);
    // Counting distinct colours exposes a pixel blended twice: one blend of half-red over blue
    // gives half red and half blue, while a second would give three quarters red and so a third
    // colour.
    std::set<raster::Pixel> seen(image.pixels.begin(), image.pixels.end());
    // The background and the half-red over it: no darker seam down the diagonal, no gap.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Raster, AFrameIsTheSameDrawnOnOneThreadOrMany) {
    std::vector<uint8_t> px(16 * 16 * 4);
    // 37 is odd, so each run of 256 bytes takes every value once, and alpha varies from texel to
    // texel as the colours do.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>(i * 37 % 256);
    auto noise = Sprites::FromPixels("noise", 16, 16, std::move(px));
    auto draw = [&](RasterRenderDevice& d) {
        d.BeginFrame({0.2f, 0.3f, 0.4f, 1});
        const TextureId tex = d.SpriteTexture(*noise, 1).id;
        for (int i = 0; i < 40; ++i) {
            const auto v =
                Rotated({static_cast<float>(20 + i * 7 % 200), static_cast<float>(i * 9)}, {30, 10},
                        static_cast<float>(i * 17), {1, 1, 1, 0.8f});
            // Every fifth quad goes through a layer with a hole cut in it. The first layer starts
            // at y -40, so bounds reaching past the top of the frame are covered too.
            if (i % 5 == 0) d.BeginLayer({0, i * 9 - 40, 240, 80});
            d.DrawTriangles(tex, v, kQuad);
            if (i % 5 == 0) {
                const auto hole = Rotated(v[0].position, {6, 6}, 0, {});
                d.EraseTriangles(hole, kQuad);
                d.EndLayer(0.7f);
            }
        }
        d.EndFrame();
        return d.frame().pixels;
    };
    RasterRenderDevice one({240, 400}, 1), many({240, 400}, 4);
    // The comparison means something only if the second device really runs four threads.
    ASSERT_EQ(many.threads(), 4);
    EXPECT_EQ(draw(one), draw(many));
}
