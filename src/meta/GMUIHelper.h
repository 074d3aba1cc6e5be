#pragma once
// Hides the play screen's interface for clean screen recordings while keeping it usable: with the
// developer switch on, each listed object is drawn fully transparent and still takes taps.

#include "engine/core/Component.h"

#include <vector>

class GMUIHelper : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> gameplayUI;

    void Start() override;
};
