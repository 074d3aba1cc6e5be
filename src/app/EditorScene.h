#pragma once
// The level editor scene "Level Editor": the board with the camera over it, the object editor
// and its creator, and the toolbar (actions, object kinds, bar colours, the level name and
// Generate, Save, Load, Back).

namespace engine {
class Engine;
}

inline constexpr const char* EDITOR_SCENE = "Level Editor";

void RegisterEditorScene(engine::Engine& engine);
// What a load of the scene builds, on the current engine.
void SetUpEditorScene(engine::Engine& engine);
