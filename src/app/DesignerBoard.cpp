#include "app/DesignerBoard.h"

#include "app/BoardView.h"
#include "engine/render/SpriteRenderer.h"

namespace designer {

using namespace engine;

namespace {

constexpr int kOrderBackground = -200;
constexpr int kOrderBoard = -100;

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
    boardview::AddBoardWalls(engine, boardCentre);
    return camera;
}

} // namespace designer
