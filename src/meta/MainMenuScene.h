#pragma once
// The entry of the menu scene: before its first frame the loading screen goes and the main menu
// screen opens.

#include "engine/core/Component.h"

class MainMenuScene : public engine::Component {
public:
    void Start() override;
};
