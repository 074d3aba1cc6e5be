#pragma once
// The play scene "Game Scene": the camera over the board, the boundary walls around it, the play
// controller with the game's level builder and effects, and the HUD (timer, level plate, hard
// banner, the notice for a stage that cannot be loaded).

#include "app/SceneValues.h"

#include <optional>

namespace engine {
class Engine;
}

struct GameSceneOptions {
    // Replaces what assets/config/scene_values.json says.
    std::optional<SceneValues> values;
};

// Registers "Game Scene"; every load builds it afresh.
void RegisterGameScene(engine::Engine& engine, GameSceneOptions options = {});
// What a load of the scene builds, on the current engine.
void SetUpGameScene(engine::Engine& engine, const GameSceneOptions& options = {});
