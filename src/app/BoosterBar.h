#pragma once
// The booster buttons along the bottom of the play screen: retry (hard stages only), undo and
// unscrew, each with its stock badge.

#include "engine/core/Object.h"
#include "gameplay/boosters/PowerUpButton.h"

namespace engine {
class Transform;
}

struct BoosterBar {
    engine::Ref<PowerUpButton> retry, unscrew;
    engine::Ref<UndoButton> undo;
};

// Adds the buttons to the HUD canvas.
BoosterBar AddBoosterBar(engine::Transform& hudCanvas);
