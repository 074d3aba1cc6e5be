#pragma once
// The headless demo's planks with their looks, for the window and screenshots until the game's
// own scenes exist: the board on the game background, planks tinted by layer, holes and bolts
// at their pins.

namespace engine {
class Engine;
}

void SetUpDemoScene(engine::Engine& engine);
