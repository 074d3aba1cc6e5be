/*
 * Builds the fixed surroundings of a board: its camera, the two background pictures and four
 * boundary triggers. Each function creates its own scene objects and can be called without the
 * others. After setup only BoardCamera keeps working, refitting the view to the window's shape.
 */
#include "app/BoardView.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace boardview {

using namespace engine;

// The orthographic size is half the view's height, so a minimum width has to be turned into a
// height through the aspect. At 9:16 that gives 10.35 / 1.125 = 9.2, the default; at 1:2 it gives
// 10.35, so a narrower window sees more height; a wider one keeps 9.2. An aspect of zero would
// divide by zero, so it falls back to the plain height. Running every frame lets the view follow a
// resize.
void BoardCamera::LateUpdate() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    const float aspect = camera->aspect();
    camera->orthographicSize =
        aspect > 0 ? std::max(halfHeight, kViewMinWidth / (2 * aspect)) : halfHeight;
}

Camera& AddBoardCamera(Engine& engine, Vector3 position, float halfHeight) {
    SceneObject& object = engine.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition(position);
    auto& camera = object.AddComponent<Camera>();
    // Gives the camera a usable size until the first LateUpdate fits it to the window.
    camera.orthographicSize = halfHeight;
    camera.backgroundColor = {0xC9 / 255.f, 0x8E / 255.f, 0x55 / 255.f, 1};
    object.AddComponent<BoardCamera>().halfHeight = halfHeight;
    return camera;
}

namespace {

// World drawing order of the backdrop and the board, under every piece.
constexpr int kOrderBackground = -200;
constexpr int kOrderBoard = -100;

// Boundary triggers: far enough out that a bar swinging on a bolt at the board's edge stays on
// the board, at the heights where the piece-drop burst shows.
constexpr float kWallReachX = 14;
constexpr float kWallReachY = 13;
constexpr float kWallThickness = 4;
// Longer than the board needs, so the walls cross at the corners and leave no gap: the top and
// bottom ones reach 30 to each side, past the side walls' outer faces at 18.
constexpr float kWallLength = 60;

} // namespace

void AddBoardBackdrop(Engine& engine, Vector3 boardCentre, Vector3 cameraAt, float halfHeight) {
    SceneObject& background = engine.CreateObject("Background");
    // Centred on the camera, not the board, so it fills the view even when the two differ.
    background.transform().SetPosition({cameraAt.x, cameraAt.y, 0});
    // Drawn for the reference screen: 1920 pixels over the view height, with a margin for wider
    // screens.
    const float scale = 2 * halfHeight / 19.2f * 1.1f;
    // For a half height of 9.2 the scale is 18.4 / 19.2 * 1.1, about 1.05.
    background.transform().SetLocalScale({scale, scale, 1});
    auto& back = background.AddComponent<SpriteRenderer>();
    back.sprite = Sprites::Get("background_game");
    back.SetSortingLayerName("Background");
    back.sortingOrder = kOrderBackground;

    SceneObject& board = engine.CreateObject("Board");
    board.transform().SetPosition(boardCentre);
    auto& view = board.AddComponent<SpriteRenderer>();
    view.sprite = Sprites::Get("board");
    view.SetSortingLayerName("Background");
    view.sortingOrder = kOrderBoard;
}

void AddBoardWalls(Engine& engine, Vector3 centre) {
    struct Wall {
        const char* name;
        Vector2 at;
        Vector2 size;
    };
    // Centres lie half a thickness further out, so the inner faces stand exactly at the reach: the
    // bottom wall is centred at -15 and covers -17 to -13.
    const float half = kWallThickness / 2;
    const Wall walls[] = {
        {"Wall Bottom", {0, -kWallReachY - half}, {kWallLength, kWallThickness}},
        {"Wall Top", {0, kWallReachY + half}, {kWallLength, kWallThickness}},
        {"Wall Left", {-kWallReachX - half, 0}, {kWallThickness, kWallLength}},
        {"Wall Right", {kWallReachX + half, 0}, {kWallThickness, kWallLength}},
    };
    const int layer = Layers::NameToLayer("Wall");
    for (const Wall& w : walls) {
        SceneObject& wall = engine.CreateObject(w.name);
        wall.SetTag("Wall");
        wall.SetLayer(layer);
        wall.transform().SetPosition({centre.x + w.at.x, centre.y + w.at.y, 0});
        auto& box = wall.AddComponent<BoxCollider2D>();
        box.SetSize(w.size);
        // As triggers they report a touch without stopping the bar, which falls on through.
        box.SetIsTrigger(true);
    }
}

} // namespace boardview
