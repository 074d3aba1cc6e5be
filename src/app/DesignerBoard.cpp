/*
 * Composes the designer tools' board from the boardview helpers; camera and backdrop get the same
 * position and half height so that they match.
 */
#include "app/DesignerBoard.h"

#include "app/BoardView.h"

namespace designer {

using namespace engine;

Camera& AddDesignerBoard(Engine& engine, Vector3 boardCentre, Vector3 cameraAt, float halfHeight) {
    Camera& camera = boardview::AddBoardCamera(engine, cameraAt, halfHeight);
    boardview::AddBoardBackdrop(engine, boardCentre, cameraAt, halfHeight);
    boardview::AddBoardWalls(engine, boardCentre);
    return camera;
}

} // namespace designer
