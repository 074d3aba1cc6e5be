#pragma once
// The tutorial's look in the game scene: the tapping hand and the pulsing hole marker over the
// pieces, the text on its plate, and the overlays of a step tutorial (a shade over the booster
// bar, a soft vignette). Everything stays hidden until a tutorial starts.

#include "gameplay/TutorialController.h"

namespace engine {
class Camera;
class Engine;
} // namespace engine

// The controller with its fields pointing at the visuals. Text heights are world units from the
// board's centre, up positive.
TutorialController& AddTutorialView(engine::Engine& engine, engine::Camera& camera);
