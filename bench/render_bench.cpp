// Drawing a full board offscreen with the software renderer: 60 planks on five layers, each its
// own sorting group with the holes its two bolts pass through cut by masks, 120 bolts over 120
// board holes, and a HUD canvas of panels, icons and labels. Compared with the same board
// without masks, to show what the masks cost. One iteration is one whole frame as the window
// shows it: drawn, copied into the window's pixels and shown.
//
// BOLTWOOD_RENDER_DRIVER=opengl draws through SDL's GPU renderer instead (on Mesa's llvmpipe
// where the machine has no GPU); BOLTWOOD_RASTER_THREADS=N limits the software renderer's
// threads.

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace engine;

namespace {

constexpr float kBoardWidth = 9.28f, kBoardHeight = 12.61f;
constexpr Color kLayerColors[] = {{0.93f, 0.33f, 0.29f},
                                  {0.27f, 0.60f, 0.93f},
                                  {0.99f, 0.76f, 0.22f},
                                  {0.42f, 0.78f, 0.35f},
                                  {0.67f, 0.45f, 0.90f}};

SpriteRenderer& AddSprite(Engine& e, const char* sprite, Transform* parent, Vector2 at, int order) {
    SceneObject& o = e.CreateObject(sprite, parent);
    o.transform().SetLocalPosition({at.x, at.y, 0});
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprites::Get(sprite);
    r.sortingOrder = order;
    return r;
}

void AddBoard(Engine& e, bool masks) {
    SceneObject& cam = e.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = kBoardWidth / 2 / (9.0f / 16.0f);
    AddSprite(e, "background_game", nullptr, {0, 0}, -200)
        .transform()
        .SetLocalScale({0.86f, 0.86f, 1});
    AddSprite(e, "board", nullptr, {0, 0}, -100);

    // Six columns by ten rows; the angles mix upright, crossing and slanted planks.
    const float angles[] = {0, 90, 25, -35, 0, 60};
    for (int i = 0; i < 60; ++i) {
        const int col = i % 6, row = i / 6;
        const Vector2 at{-kBoardWidth / 2 + 0.9f + static_cast<float>(col) * 1.5f,
                         kBoardHeight / 2 - 0.9f - static_cast<float>(row) * 1.2f};
        const int layer = (row + col) % 5;
        SceneObject& plank = e.CreateObject("Plank");
        plank.transform().SetPositionAndRotation(at,
                                                 Quaternion::Euler(0, 0, angles[(i + row) % 6]));
        auto& group = plank.AddComponent<SortingGroup>();
        group.sortingOrder = 10 * (layer + 1);
        auto& look = AddSprite(e, "plank", &plank.transform(), {0, 0}, 0);
        look.drawMode = SpriteDrawMode::Sliced;
        look.size = {1.7f, 0.7f};
        look.color = kLayerColors[layer];
        if (masks) look.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
        for (float x : {-0.55f, 0.55f}) {
            AddSprite(e, "bar_hole", &plank.transform(), {x, 0}, 1);
            if (masks) {
                SceneObject& hole = e.CreateObject("Hole Mask", &plank.transform());
                hole.transform().SetLocalPosition({x, 0, 0});
                hole.AddComponent<SpriteMask>().sprite = Sprites::Get("hole_mask");
            }
            const Vector3 pin = plank.transform().TransformPoint({x, 0, 0});
            AddSprite(e, "board_hole", nullptr, {pin.x, pin.y}, -50);
            AddSprite(e, "bolt", nullptr, {pin.x, pin.y}, 1000);
        }
    }
}

RectTransform& AddElement(Transform& parent, Vector2 anchor, Vector2 at, Vector2 size) {
    RectTransform& rt = RectOf(CreateUIObject("Element", &parent));
    rt.SetAnchors(anchor, anchor);
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    return rt;
}

void AddHud(Engine& e) {
    SceneObject& root = e.CreateObject("HUD");
    root.AddComponent<CanvasScaler>().MatchScreenShape(e.screen());
    Canvas& canvas = root.AddComponent<Canvas>();
    Transform& top = canvas.transform();
    auto image = [&](const char* sprite, Vector2 anchor, Vector2 at, Vector2 size) {
        Image& img = AddElement(top, anchor, at, size).gameObject().AddComponent<Image>();
        img.sprite = Sprites::Get(sprite);
        img.type = Image::Type::Sliced;
        return &img;
    };
    auto label = [&](const char* text, Vector2 anchor, Vector2 at, int size) {
        Text& t = AddElement(top, anchor, at, {400, 90}).gameObject().AddComponent<Text>();
        t.text = text;
        t.fontSize = size;
        t.alignment = TextAnchor::MiddleCenter;
        t.outlineWidth = 3;
        return &t;
    };
    image("panel_hud", {0.5f, 1}, {0, -110}, {1040, 190});
    image("timer_normal", {0.5f, 1}, {0, -110}, {150, 150});
    image("icon_pause", {0, 1}, {110, -110}, {120, 120});
    image("icon_settings", {1, 1}, {-110, -110}, {120, 120});
    for (int i = 0; i < 3; ++i)
        image("booster_slot", {0.5f, 0}, {static_cast<float>(i - 1) * 260, 150}, {200, 200});
    label("01:23", {0.5f, 1}, {0, -210}, 56);
    label("Level 12", {0.5f, 1}, {-300, -110}, 48);
    label("HARD", {0.5f, 1}, {300, -110}, 48);
}

// Args: screen height (width is 9/16 of it), masks on (1) or off (0).
void BM_DrawFullBoard(benchmark::State& state) {
    Log::SetStderr(false);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlBackendOptions options;
    options.height = static_cast<int>(state.range(0));
    options.width = options.height * 9 / 16;
    options.offscreen = true;
    options.vsync = false;
    if (const char* driver = std::getenv("BOLTWOOD_RENDER_DRIVER")) options.renderDriver = driver;
    if (const char* threads = std::getenv("BOLTWOOD_RASTER_THREADS"))
        options.rasterThreads = std::atoi(threads);
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(options, &error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto clock = std::make_shared<ManualClock>();
    EngineOptions engineOptions;
    engineOptions.clock = clock;
    engineOptions.backend = backend.get();
    {
        Engine e(engineOptions);
        AddBoard(e, state.range(1) != 0);
        AddHud(e);
        // Lays out the HUD and rasterises every sprite and label once.
        for (int i = 0; i < 3; ++i) {
            clock->Advance(1.0 / 60);
            e.RunFrame(1.0 / 60);
        }
        for (auto _ : state)
            backend->Render(e);
        const DrawStats stats = backend->stats();
        state.counters["draws"] = stats.drawCalls;
        state.counters["masked groups"] = stats.layers;
        state.counters["textures"] = static_cast<double>(stats.spriteTextures + stats.textTextures);
    }
    Log::SetStderr(true);
}
BENCHMARK(BM_DrawFullBoard)
    ->ArgNames({"height", "masks"})
    ->Args({1920, 1})
    ->Args({1920, 0})
    ->Args({960, 1})
    ->Args({960, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
