#pragma once
// The menu scene "MainMenu": the workshop background and the scene's entry, which hides the
// loading screen and opens the main menu screen over the background.

namespace engine {
class Engine;
}

// Registers "MainMenu"; every load builds it afresh.
void RegisterMenuScene(engine::Engine& engine);
// What a load of the scene builds, on the current engine.
void SetUpMenuScene(engine::Engine& engine);
