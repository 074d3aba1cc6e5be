#pragma once
// The scene the game opens on until the play scene exists: a board in the middle of a level with
// every kind of piece, the play HUD, and the pause popup over it. The pause button opens the popup
// and its buttons close it, so the window can be tried by hand.

namespace engine {
class Engine;
}

void SetUpShowcase(engine::Engine& engine);
