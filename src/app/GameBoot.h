#pragma once
// How the program starts the game until the splash scene and its boot sequence exist: the
// app-wide services first, then the play scene.

namespace engine {
class Engine;
}

// On the current engine: the game service, the player data (loaded from the stored preferences)
// and the sound service, kept across scene loads.
void BootGameServices();
// The services, "Game Scene" registered, and its load started (it shows after the first frame).
void StartGame(engine::Engine& engine);
