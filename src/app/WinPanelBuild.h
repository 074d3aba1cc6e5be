#pragma once
// The game scene's win panel in the game's art: the check mark of a normal stage, the
// congratulation with its sticker card, the progression screen and the ticket reward popup.

namespace engine {
class Engine;
}
class GameManager;

// Builds the panel (hidden), hands it and the progression ranges to the controller.
void BuildWinPanel(engine::Engine& engine, GameManager& controller);
