#pragma once
// UI building blocks shared by the UI tests: a canvas at the reference resolution and elements
// placed by their lower-left corner.

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace scenes {

// A canvas at 1080 x 1920 with the screen manager's match rule for the engine's screen.
engine::Canvas& MakeCanvas(engine::Engine& e, int sortingOrder = 0);

// A new UI element under `parent` with its lower-left corner at `at` (canvas units from the
// parent's lower left) and the given size.
engine::SceneObject& PlaceBox(std::string name, engine::Transform& parent, engine::Vector2 at,
                              engine::Vector2 size);

} // namespace scenes
