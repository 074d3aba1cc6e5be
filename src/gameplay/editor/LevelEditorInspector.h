#pragma once
// The settings of the editor object picked last (in the Free action), in a developer panel
// "Level Editor" (F1): a bar's size, layer, colour, rotation and centre of mass, a bolt's lock, a
// hole's reward flag, a mask's colour; every change is applied at once.

#include "engine/core/Component.h"

class LevelEditorManager;
class LevelEditorObject;

class LevelEditorInspector : public engine::Component {
public:
    engine::Ref<LevelEditorManager> manager;
    // What the panel shows; the manager's current object replaces it while one is held.
    engine::Ref<LevelEditorObject> selected;

    void Start() override;
    void Update() override;

private:
    void Draw();
};
