#pragma once
// The game scene's pet rescue: the ground freed pets land and run on, the rescue that frees them
// with its burst, and the target panel under the level plate.

namespace engine {
class Engine;
class Transform;
} // namespace engine
class GameManager;

void AddPetRescue(engine::Engine& engine, engine::Transform& hud, GameManager& controller);
