#pragma once
// The board the designer tools draw on: the game's backdrop, the board picture and the boundary
// triggers around it, and the camera over them with room for a toolbar.

#include "engine/core/Engine.h"

namespace engine {
class Camera;
}

namespace designer {

// The camera at `cameraAt` (z -10), `halfHeight` high, over the backdrop; the board centred at
// `boardCentre`; triggers tagged "Wall" around it, so bars that leave it stop being screwed.
engine::Camera& AddDesignerBoard(engine::Engine& engine, engine::Vector3 boardCentre,
                                 engine::Vector3 cameraAt, float halfHeight);

} // namespace designer
