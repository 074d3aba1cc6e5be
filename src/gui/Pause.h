#pragma once
// The in-play pause menu: the music, sound and haptic switches, continue, restart and home.

#include "gui/SoundTogglesScreen.h"

#include <functional>
#include <optional>

class Pause : public SoundTogglesScreen {
public:
    struct Data {
        // Called when the player goes back to play; may be empty.
        std::function<void()> OnResume;
    };

    std::optional<Data> data;

    // An empty parameter array keeps the data of the previous show.
    bool Show(const RArereruza::GUI::GUIParams& parameter) override;

    void OnContinueBtnlicked();
    void OnCloseBtnlicked();
    // Leaves for the menu half a second (real time) after the hide starts; play is not resumed.
    void OnHomeBtnlicked();
    // Replays the level half a second (real time) after the hide starts.
    void OnRechallengeBtnlicked();

private:
    void Resume();
};
