#pragma once
// The starter-pack offer button: gone once the pack is bought; a press opens its popup.

#include "engine/core/Component.h"

#include <string>

class StarterPackButton : public engine::Component {
public:
    // "home" or "shop".
    std::string location;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
    void OnPressed();
};
