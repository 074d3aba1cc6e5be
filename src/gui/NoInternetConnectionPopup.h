#pragma once
// Tells the player the device is offline. While the popup is required and the device stays
// offline, its close button only shakes the panel.

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/gui/GUIBase.h"

#include <optional>
#include <string>

class NoInternetConnectionPopup : public RArereruza::GUI::GUIBase {
public:
    struct Data {
        std::string title, message;
        bool require = false;
    };

    engine::Ref<engine::Text> title, message;
    engine::Ref<engine::Transform> panel;
    std::optional<Data> data;

    // Fails (false) without a Data first parameter: there is no message to show.
    bool Show(const RArereruza::GUI::GUIParams& parameter) override;

    // The close button.
    void OnClose();
};
