/*
 * Renders small scenes through the whole engine onto an offscreen SDL window and checks the
 * colours at computed pixels. Most tests go through RenderScreenshot, which takes options and a
 * callback that fills the scene, and the picture is then loaded back from its file; the
 * wide-window test runs an engine frame itself and reads the window directly. AddCamera and
 * AddSquare fix the scale, so expected positions follow by arithmetic, with y flipped because
 * image rows count from the top.
 */
#include "SdlTestSupport.h"

#include "engine/backend/sdl/SdlScreenshot.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "scenes/UiScene.h"

#include <vector>

using namespace engine;

namespace {

using Rgba = PixelImage::Rgba;

// A main camera showing 10 world units from bottom to top, on a dark green background.
void AddCamera(Engine& e) {
    SceneObject& cam = e.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    // The orthographic size is half the visible height, so 5 shows 10 units. The background's 0.25
    // green is the 64 that the tests look for.
    camera.orthographicSize = 5;
    camera.backgroundColor = {0, 0.25f, 0, 1};
}

// A one-unit red square (100 source pixels at 100 per unit) at the point.
void AddSquare(Engine& e, Vector2 at) {
    SceneObject& square = e.CreateObject("Square");
    square.transform().SetPosition({at.x, at.y, 0});
    auto& r = square.AddComponent<SpriteRenderer>();
    // The vector starts out all zero, so only red and alpha need setting.
    std::vector<uint8_t> red(100 * 100 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    r.sprite = Sprites::FromPixels("red square", 100, 100, std::move(red));
}

bool IsRed(Rgba p) {
    return p.r > 240 && p.g < 15 && p.b < 15;
}

} // namespace

TEST(SdlScreenshot, WritesAPngOfTheAskedSizeWithTheSpriteWhereTheCameraSaysHeadless) {
    sdltest::UseOffscreenDrivers();
    sdltest::TempFolder temp;
    ScreenshotOptions options;
    options.path = temp.File("shot.png");
    options.frames = 3;
    options.width = 270;
    options.height = 480;
    const Vector2 world{2, -3};
    std::string error;
    ASSERT_TRUE(RenderScreenshot(
        options,
        [&](Engine& e) {
            AddCamera(e);
            AddSquare(e, world);
        },
        &error))
        << error;

    std::optional<PixelImage> image = LoadPixelImage(options.path, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 270);
    EXPECT_EQ(image->height, 480);
    // 480 px for 10 units: 48 px a unit, the origin at the centre.
    const float ppu = 48;
    const Vector2 expected{135 + world.x * ppu, 240 + world.y * ppu}; // y up
    // For the point (2, -3) the column is 135 + 96 = 231. The height is 240 - 144 = 96 from the
    // bottom, which is row 480 - 96 = 384. The square reaches 24 pixels each way, so an offset of
    // 22 is just inside and 27 just outside.
    const int col = static_cast<int>(expected.x), row = 480 - static_cast<int>(expected.y);
    EXPECT_TRUE(IsRed(image->At(col, row)));
    EXPECT_TRUE(IsRed(image->At(col - 22, row + 22))); // inside the 48-pixel square
    EXPECT_FALSE(IsRed(image->At(col - 27, row)));     // just left of it
    EXPECT_FALSE(IsRed(image->At(col, row - 27)));     // just above it
    EXPECT_EQ(image->At(5, 5), (Rgba{0, 64, 0, 255})); // the camera's background
}

TEST(SdlScreenshot, RefusesBadOptionsAndUnwritablePaths) {
    sdltest::UseOffscreenDrivers();
    struct Case {
        const char* what;
        ScreenshotOptions options;
    };
    // Each case spoils one option. The last has a usable size and frame count, so only its path
    // can make it fail, and every refusal must also give a reason.
    const Case cases[] = {
        {"no frames", {"/tmp/never.png", 0, 540, 960}},
        {"no size", {"/tmp/never.png", 1, 0, 960}},
        {"no file", {"", 1, 540, 960}},
        {"a folder that is not there", {"/nonexistent-folder/shot.png", 1, 54, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(RenderScreenshot(c.options, nullptr, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(SdlScreenshot, AWiderWindowKeepsTheViewAtNineBySixteenBetweenDarkBars) {
    auto backend = sdltest::OffscreenBackend(270, 480);
    ASSERT_TRUE(backend);
    // The height of 480 still allows a view 270 wide, centred from x 165 to 435. Column 200 is
    // therefore inside the view, while 20 and 580 fall on the two bars.
    backend->SetWindowSize(600, 480);
    ASSERT_EQ(backend->screen(), (ScreenSize{270, 480}));
    auto clock = std::make_shared<ManualClock>();
    EngineOptions options;
    options.clock = clock;
    // The engine gets a plain pointer while the unique_ptr keeps ownership. The back end is
    // declared first, so it outlives the engine.
    options.backend = backend.get();
    Engine e(options);
    AddCamera(e);
    AddSquare(e, {0, 0});
    e.RunFrame(1.0 / 60);
    std::string error;
    auto image = backend->ReadPixels(&error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 600);
    EXPECT_EQ(image->height, 480);
    EXPECT_TRUE(IsRed(image->At(300, 240))); // the square, in the middle of the centred view
    EXPECT_EQ(image->At(200, 20), (Rgba{0, 64, 0, 255})); // the view's background
    const Rgba bar = image->At(20, 240);
    EXPECT_LT(bar.r + bar.g + bar.b, 60); // a dark bar
    EXPECT_EQ(image->At(580, 240), bar);
}

// A translucent black image over the screen darkens what is under it (the popups' dim).
TEST(SdlScreenshot, ATranslucentBlackImageDarkensWhatIsUnderIt) {
    sdltest::UseOffscreenDrivers();
    sdltest::TempFolder temp;
    ScreenshotOptions options;
    options.path = temp.File("dim.png");
    options.frames = 3;
    options.width = 270;
    options.height = 480;
    std::string error;
    ASSERT_TRUE(RenderScreenshot(
        options,
        [&](Engine& e) {
            AddCamera(e);
            Canvas& canvas = scenes::MakeCanvas(e, 5);
            SceneObject& box = scenes::PlaceBox("Dim", canvas.transform(), {500, 900}, {0, 0});
            RectOf(box).Stretch();
            auto& dim = box.AddComponent<Image>();
            dim.sprite = Sprites::Get("panel_dim");
            dim.SetColor({0, 0, 0, 0.5f});
        },
        &error))
        << error;
    std::optional<PixelImage> image = LoadPixelImage(options.path, &error);
    ASSERT_TRUE(image) << error;
    const Rgba p = image->At(135, 240);
    // Half-transparent black halves the background's green: 64 x 0.5 = 32. No square is in this
    // scene, so the centre shows only the dimmed background.
    EXPECT_NEAR(p.g, 32, 3) << int(p.r) << "," << int(p.g) << "," << int(p.b);
}
