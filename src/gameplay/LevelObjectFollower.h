#pragma once
// Mirrors another object's position and rotation, each axis on its own switch, optionally
// mirrored about the board's centre lines.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class LevelObjectFollower : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    bool followRotation = false;
    bool followX = false;
    bool followY = false;
    bool mirrorX = false;
    bool mirrorY = false;
    // Copies the size of a level-editor bar; there is no level-editor bar in the game yet.
    bool followSize = false;
    engine::Vector2 positionOffset;

    void Update() override;
};
