#pragma once
// Mirrors another object's position and rotation, each axis on its own switch, optionally
// mirrored about the board's centre lines; on a level-editor bar following another, its size too.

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
    // When both this object and the target carry a level-editor bar: copies the target's size.
    bool followSize = false;
    engine::Vector2 positionOffset;

    void Update() override;
};
