// What every drawing device must get right, run on the software renderer and on SDL's
// renderers (the GPU one where the machine has it).

#include "SdlTestSupport.h"

#include "engine/render/Sprite.h"

#include <fstream>
#include <vector>

using namespace engine;

namespace {

using Rgba = PixelImage::Rgba;

// Two triangles covering the rectangle, uv over the whole texture.
struct Quad {
    // Corners run from the top left clockwise, in pixels with y down, and the indices make two
    // triangles that share the diagonal from 0 to 2. Tests may change a vertex before drawing, as
    // the texture test does with the uv.
    std::vector<RenderVertex> vertices;
    std::vector<int> indices{0, 1, 2, 0, 2, 3};
    Quad(float x0, float y0, float x1, float y1, Color c) {
        vertices = {{{x0, y0}, c, {0, 0}},
                    {{x1, y0}, c, {1, 0}},
                    {{x1, y1}, c, {1, 1}},
                    {{x0, y1}, c, {0, 1}}};
    }
};

// Compares red, green and blue but not alpha. The tolerance allows for renderers rounding
// differently: half of 255 may come out as 127 or 128.
testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 3) {
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return testing::AssertionFailure()
               << "got (" << int{got.r} << ", " << int{got.g} << ", " << int{got.b} << "), want ("
               << int{want.r} << ", " << int{want.g} << ", " << int{want.b} << ")";
    return testing::AssertionSuccess();
}

constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

// Runs each test once per render driver, the parameter being the driver's name. A drawing rule
// checked here therefore has to hold for all of them alike.
class Device : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string error;
        // Passing `error` keeps OffscreenBackend from reporting a failure itself, which leaves the
        // choice between skipping and failing to the lines below. Only the GL renderer may be
        // absent; the other two must start.
        backend = sdltest::OffscreenBackend(200, 356, GetParam(), &error);
        if (!backend && std::string(GetParam()) == "opengl")
            GTEST_SKIP() << "no GL on this machine: " << error;
        ASSERT_TRUE(backend) << error;
        // This has to come after the back end is made, because only libraries already loaded by
        // then are pinned.
        sdltest::PinLoadedLibraries();
    }
    RenderDevice& device() { return backend->device(); }
    // Finishes the frame and reads the view back, so a test calls it once, after its last draw. A
    // failed read marks the test as failed and gives an empty image, so the missing one is not
    // dereferenced.
    PixelImage Frame() {
        device().EndFrame();
        std::string error;
        auto image = backend->ReadView(&error);
        EXPECT_TRUE(image) << error;
        return image ? *image : PixelImage{};
    }
    std::unique_ptr<SdlBackend> backend;
    sdltest::TempFolder temp;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Renderers, Device, testing::Values("raster", "software", "opengl"),
                         [](const auto& p) { return std::string(p.param); });

TEST_P(Device, EraseCutsAHoleThroughALayer) {
    device().BeginFrame(kBlue);
    // The bounds are x, y, width and height, so the layer covers 20 to 120 both ways. The plank
    // reaches 200, which makes (130, 30) a point only the clipping keeps blue.
    device().BeginLayer({20, 20, 100, 100});
    Quad plank(0, 0, 200, 200, kRed); // larger than the layer: the bounds cut it
    device().DrawTriangles(0, plank.vertices, plank.indices);
    Quad hole(50, 50, 90, 90, kRed);
    // Erasing acts on the layer alone, not on the frame under it, so the blue background shows
    // through once the layer is laid down. The red given to the hole's corners must not appear.
    device().EraseTriangles(hole.vertices, hole.indices);
    device().EndLayer();
    PixelImage image = Frame();
    EXPECT_TRUE(Near(image.At(30, 30), {255, 0, 0, 255}));  // the plank
    EXPECT_TRUE(Near(image.At(70, 70), {0, 0, 255, 255}));  // the hole shows what lies below
    EXPECT_TRUE(Near(image.At(130, 30), {0, 0, 255, 255})); // outside the layer's bounds
    EXPECT_TRUE(Near(image.At(10, 10), {0, 0, 255, 255}));
}

TEST_P(Device, LayersCompositeSoftEdgesAndGroupAlphaWithoutDarkening) {
    struct Case {
        const char* what;
        Color content;
        float groupAlpha;
        Rgba want;
    };
    // Content alpha and group alpha multiply: with both at a half, red covers a quarter, giving
    // 0.25 x 255 = 64 red and 0.75 x 255 = 191 blue. If content alpha were applied twice, the
    // first case would show only 64 red instead of 128.
    const Case cases[] = {
        {"half-covered pixel", {1, 0, 0, 0.5f}, 1, {128, 0, 128, 255}},
        {"group at half alpha", kRed, 0.5f, {128, 0, 128, 255}},
        {"both", {1, 0, 0, 0.5f}, 0.5f, {64, 0, 191, 255}},
        {"opaque", kRed, 1, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device().BeginFrame(kBlue);
        device().BeginLayer({0, 0, 200, 200});
        Quad q(10, 10, 60, 60, c.content);
        device().DrawTriangles(0, q.vertices, q.indices);
        device().EndLayer(c.groupAlpha);
        EXPECT_TRUE(Near(Frame().At(30, 30), c.want));
    }
}

TEST_P(Device, ClipLimitsDrawsAndAnEmptyClipDrawsNothing) {
    device().BeginFrame(kBlue);
    device().SetClip(RectInt{0, 0, 50, 50});
    Quad q(0, 0, 200, 200, kRed);
    device().DrawTriangles(0, q.vertices, q.indices);
    // An empty clip must not be taken for no clip at all. If it were, this second draw would turn
    // (75, 75) and (150, 150) red.
    device().SetClip(RectInt{100, 100, 0, 0});
    device().DrawTriangles(0, q.vertices, q.indices);
    PixelImage image = Frame();
    EXPECT_TRUE(Near(image.At(25, 25), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(image.At(75, 75), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(image.At(150, 150), {0, 0, 255, 255}));
}

TEST_P(Device, UprightQuadsKeepTheirTexturesTurnedOrFlipped) {
    // Left half red, right half green.
    std::vector<uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px.insert(px.end(), {uint8_t(x < 4 ? 255 : 0), uint8_t(x < 4 ? 0 : 255), 0, 255});
    auto halves = Sprites::FromPixels("halves", 8, 8, std::move(px));
    const TextureId tex = device().SpriteTexture(*halves, 1).id;
    struct Case {
        const char* what;
        Vector2 uv[4]; // top left, top right, bottom right, bottom left
        Vector2 red, green;
    };
    // The quad spans 20 to 120, so the colours meet at 70 and the sample points sit 40 pixels
    // either side of that, clear of any filtering at the seam. In the turned case both top corners
    // have u = 0, which puts the red half on top; in the mirrored one u runs from 1 down to 0,
    // which puts green on the left.
    const Case cases[] = {
        {"as it is", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {30, 70}, {110, 70}},
        {"turned a quarter", {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, {70, 30}, {70, 110}},
        {"mirrored", {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {110, 70}, {30, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device().BeginFrame(kBlue);
        Quad q(20, 20, 120, 120, Color::white());
        for (int i = 0; i < 4; ++i)
            q.vertices[static_cast<size_t>(i)].uv = c.uv[i];
        device().DrawTriangles(tex, q.vertices, q.indices);
        PixelImage image = Frame();
        const auto at = [&](Vector2 p) {
            return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        EXPECT_TRUE(Near(at(c.red), {255, 0, 0, 255}));
        EXPECT_TRUE(Near(at(c.green), {0, 255, 0, 255}));
    }
}

TEST_P(Device, SvgSpritesAndTextDrawTintedByTheVertexColour) {
    const Sprite sprite = sdltest::GreenSvgSprite(temp, "green");
    TextStyle style;
    style.pixelSize = 40;

    device().BeginFrame(kBlue);
    // At scale 2 the 40 x 20 sprite matches the 80 x 40 quad below. White vertices leave the
    // texture's own colour unchanged.
    const TextureInfo green = device().SpriteTexture(sprite, 2);
    Quad q(10, 10, 90, 50, Color::white());
    device().DrawTriangles(green.id, q.vertices, q.indices);
    const TextureInfo text = device().TextTexture(style, "II");
    ASSERT_NE(text.id, 0u) << "the shipped font is missing";
    // The label is exactly as large as its texture, so the glyphs are drawn without scaling.
    Quad label(10, 100, 10 + static_cast<float>(text.width), 100 + static_cast<float>(text.height),
               {1, 1, 0, 1});
    device().DrawTriangles(text.id, label.vertices, label.indices);
    PixelImage image = Frame();
    EXPECT_TRUE(Near(image.At(50, 30), {0, 255, 0, 255}));
    // Somewhere in the label is solid glyph, drawn yellow.
    bool yellow = false;
    // Where the strokes fall depends on the font, so the label is searched until one solid pixel
    // turns up. The tolerance is wider here, and the blue background cannot pass for yellow.
    for (int y = 100; y < 100 + text.height && !yellow; ++y)
        for (int x = 10; x < 10 + text.width && !yellow; ++x)
            yellow = Near(image.At(x, y), {255, 255, 0, 255}, 8);
    EXPECT_TRUE(yellow);
}
