#include "LevelPreview.h"

#include "engine/backend/sdl/SdlScreenshot.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace leveltool {

namespace {

// The board in world units, centred at the origin, and the margin kept around it.
constexpr float kBoardWidth = 9.28f;
constexpr float kBoardHeight = 12.61f;
constexpr float kMargin = 0.35f;
// The game's backdrop is drawn for the 1080 x 1920 reference screen at 100 pixels a unit.
constexpr float kBackdropWidth = 10.8f;
constexpr float kBackdropHeight = 19.2f;
// Behind every piece, as in the game scene.
constexpr int kOrderBackdrop = -200;
constexpr int kOrderBoard = -100;

void AddSprite(engine::Engine& engine, const char* name, const char* sprite, int order,
               float scale) {
    engine::SceneObject& object = engine.CreateObject(name);
    object.transform().SetLocalScale({scale, scale, 1});
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = engine::Sprites::Get(sprite);
    renderer.sortingOrder = order;
}

void SetUpBoard(engine::Engine& engine) {
    engine::SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // The view the window letterboxes to, which need not be the picture's own shape.
    const float aspect = camera.aspect() > 0 ? camera.aspect() : 9.0f / 16.0f;
    const float halfHeight =
        std::max(kBoardHeight / 2 + kMargin, (kBoardWidth / 2 + kMargin) / aspect);
    camera.orthographicSize = halfHeight;
    const float cover =
        std::max(2 * halfHeight * aspect / kBackdropWidth, 2 * halfHeight / kBackdropHeight);
    AddSprite(engine, "Background", "background_game", kOrderBackdrop, cover);
    AddSprite(engine, "Board", "board", kOrderBoard, 1);
}

} // namespace

bool RenderPreview(std::string_view document, const PreviewOptions& options, LevelReport& report,
                   std::string& error) {
    engine::ScreenshotOptions shot;
    shot.path = options.path;
    shot.width = options.width;
    shot.height = options.height;
    // One frame draws the pieces where the document puts them: no physics step runs before it.
    shot.frames = 1;
    return engine::RenderScreenshot(
        shot,
        [&](engine::Engine& engine) {
            SetUpBoard(engine);
            report = BuildLevel(engine, document);
        },
        &error);
}

} // namespace leveltool
