#include "LevelPreview.h"

#include "LevelLint.h"

#include "engine/backend/sdl/SdlScreenshot.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// The cell ids written over the pieces on an overlay whose units are the picture's pixels: a
// plank's at its centre, a point piece's just above it so that the piece stays visible.
void AddLabels(engine::Engine& engine, engine::Camera& camera, std::string_view document,
               int height) {
    engine::SceneObject& root = engine.CreateObject("Labels");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = 100;
    const LintResult cells = LintDocument(document, {});
    const int size = std::max(10, height / 64);
    std::vector<engine::Vector3> used;
    for (const PlacedCell& cell : cells.cells) {
        if (cell.shape == "tutorial") continue;
        // Diagram units to the board's world units: 100 a unit, the board centred, y up.
        auto place = [&](float lift) {
            return camera.WorldToScreenPoint(
                {cell.x / 100 - kBoardWidth / 2, kBoardHeight / 2 - cell.y / 100 + lift, 0});
        };
        engine::Vector3 at = place(cell.deep >= 1 ? 0 : 0.36f);
        // A second label on one spot (a hole cell under its bolt) goes below the piece.
        for (const engine::Vector3& other : used)
            if (std::abs(other.x - at.x) < size * 2.0f && std::abs(other.y - at.y) < size)
                at = place(-0.36f);
        used.push_back(at);
        const float width = static_cast<float>(size) * 8, tall = static_cast<float>(size) * 1.5f;
        engine::SceneObject& box =
            scenes::PlaceBox("Label " + cell.id, root.transform(),
                             {at.x - width / 2, at.y - tall / 2}, {width, tall});
        auto& text = box.AddComponent<engine::Text>();
        text.text = cell.id;
        text.fontSize = size;
        text.alignment = engine::TextAnchor::MiddleCenter;
        text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        text.verticalOverflow = engine::VerticalWrapMode::Overflow;
        text.SetColor(engine::Color::white());
        text.outlineWidth = std::max(2.0f, static_cast<float>(size) / 8);
        text.outlineColor = {0x5A / 255.0f, 0x34 / 255.0f, 0x18 / 255.0f, 1};
    }
}

engine::Camera& SetUpBoard(engine::Engine& engine) {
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
    return camera;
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
            engine::Camera& camera = SetUpBoard(engine);
            report = BuildLevel(engine, document);
            if (options.labels) AddLabels(engine, camera, document, options.height);
        },
        &error);
}

} // namespace leveltool
