#include "app/DesignerBoard.h"

#include "app/BoardView.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"

namespace designer {

using namespace engine;

namespace {

constexpr int kOrderBackground = -200;
constexpr int kOrderBoard = -100;
// Out of reach of a bar swinging on a bolt at the board's edge.
constexpr float kWallReachX = 14;
constexpr float kWallReachY = 13;
constexpr float kWallThickness = 4;
constexpr float kWallLength = 60;

void AddWalls(Engine& engine, Vector3 centre) {
    struct Wall {
        const char* name;
        Vector2 at;
        Vector2 size;
    };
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
        box.SetIsTrigger(true);
    }
}

} // namespace

Camera& AddDesignerBoard(Engine& engine, Vector3 boardCentre, Vector3 cameraAt, float halfHeight) {
    Camera& camera = boardview::AddBoardCamera(engine, cameraAt, halfHeight);
    SceneObject& background = engine.CreateObject("Background");
    background.transform().SetPosition({cameraAt.x, cameraAt.y, 0});
    // Drawn for 1920 pixels over the view height, with a margin for wider screens.
    const float scale = 2 * halfHeight / 19.2f * 1.1f;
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
    AddWalls(engine, boardCentre);
    return camera;
}

} // namespace designer
