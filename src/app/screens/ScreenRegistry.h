#pragma once
// The game's screen manager: a persistent "GUIManager" object with one handler per screen, in
// registry order, each with its template and transitions.

namespace engine {
class Engine;
}
class GUIManager;

namespace screens {

// Makes the manager once per engine; later calls return the live one.
GUIManager& AddScreenManager(engine::Engine& engine);

} // namespace screens
