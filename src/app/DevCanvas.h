#pragma once
// The game scene's developer overlay: a small tab that opens the in-play developer panel (level
// jumps, touch sizes, debug touch, the A/B option), and the marker a tap leaves while debug
// touch is on.

#include "engine/core/Engine.h"

// The developer canvas with its GameplayDevTool, above the HUD; the play controller decides
// whether it shows.
engine::SceneObject& AddDevCanvas(engine::Engine& engine);

// A translucent circle of radius 0.5 world units at scale 1 that switches itself off (back to its
// pool) after half a second.
engine::Template DebugTouchMarker();
