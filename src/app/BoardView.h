#pragma once
// The camera over the board, shared by the game scene, the showcase and the designer tools: it
// keeps the whole board (and room for the HUD) in view whatever the window's shape; and the
// boundary triggers around the board.

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"

namespace boardview {

// Half the view's height at 9:16, and the narrowest view width a wider or narrower window keeps.
inline constexpr float kViewHalfHeight = 9.2f;
inline constexpr float kViewMinWidth = 10.35f;

class BoardCamera : public engine::Component {
public:
    // Half the view's height at 9:16.
    float halfHeight = kViewHalfHeight;
    void LateUpdate() override;
};

// The main camera at `position`, on the board's wooden backdrop colour, `halfHeight` high.
engine::Camera& AddBoardCamera(engine::Engine& engine, engine::Vector3 position,
                               float halfHeight = kViewHalfHeight);

// The workshop backdrop behind the view from `cameraAt` (sized for a view `halfHeight` high) and
// the board picture centred at `boardCentre`, under every piece.
void AddBoardBackdrop(engine::Engine& engine, engine::Vector3 boardCentre, engine::Vector3 cameraAt,
                      float halfHeight);

// Triggers tagged "Wall" on every side of the board, out of reach of a bar swinging on a bolt at
// the board's edge, around `centre`; a bar touching one has left the board.
void AddBoardWalls(engine::Engine& engine, engine::Vector3 centre = {});

} // namespace boardview
