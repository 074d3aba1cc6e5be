#pragma once
// The entry of the menu scene: before its first frame the loading screen goes and the main menu
// screen opens. Where no main menu screen can be shown, the scene's own title stands in for it.

#include "engine/core/Component.h"

class MainMenuScene : public engine::Component {
public:
    // Shown only when the main menu screen cannot be.
    engine::Ref<engine::SceneObject> fallbackTitle;

    void Start() override;
};
