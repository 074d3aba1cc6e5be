#pragma once
// The settings panel: the music, sound and haptic switches, the version, and a hidden button
// that opens the developer options after five presses in one showing.

#include "gui/SoundTogglesScreen.h"

#include <cstdint>

class Settings : public SoundTogglesScreen {
public:
    static constexpr int32_t kPressesForConfig = 5;

    // Presses of the hidden config button since the panel was shown.
    int32_t count = 0;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;

    void OnCloseBtnlicked();
    void OnShowConfigClicked();
};
