#pragma once
// Covers the screen while a purchase is on its way; with data it closes itself once its timeout
// (scaled seconds) has run out.

#include "framework/gui/GUIBase.h"

#include <optional>

class LoadingOverlay : public RArereruza::GUI::GUIBase {
public:
    struct Data {
        float timeout = 30;
    };

    std::optional<Data> data;
    // The timeout it was shown with.
    float timer = 0;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    void Hide(const RArereruza::GUI::GUIParams& parameter) override;
    void Update() override;
};
