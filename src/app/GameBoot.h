#pragma once
// How the program starts the game: the scenes, and the app-wide services.

namespace engine {
class Engine;
}

// On the current engine, kept across scene loads: the game service (which does not boot), the
// player data (loaded from the stored preferences), the sound service and the screen manager,
// and the advert services, started, unless `adverts` is false.
// For runs that skip the splash: tests, tools and screenshots of play.
void BootGameServices(bool adverts = true);
// Registers "splash", "MainMenu" and "Game Scene".
void RegisterGameScenes(engine::Engine& engine);
// The scenes, and the splash's load started: its game service boots the game.
void StartGame(engine::Engine& engine);
// The services, the scenes, and straight into "Game Scene" for the stored stage.
void StartGameScene(engine::Engine& engine);
