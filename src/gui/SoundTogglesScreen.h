#pragma once
// The base of the screens that show the player's music, sound and haptic switches (the pause
// menu and the settings panel): the three toggles, their mirrors of the player data and the
// toggle buttons' handlers.

#include "framework/gui/GUIBase.h"
#include "gui/ButtonToggle.h"

class SoundTogglesScreen : public RArereruza::GUI::GUIBase {
public:
    engine::Ref<ButtonToggle> soundToggle, musicToggle, hapticToggle;
    bool enableSound = true, enableMusic = true, enableHaptic = true;

    // Turned off: the music stops at once. Turned on: the menu music over the main menu, else
    // the in-game music, at full volume. Saved at once.
    void OnMusicClicked();
    // Turned on: the button sound plays. Saved at once.
    void OnSFXClicked();
    // Left for the player data's periodic save.
    void OnHapticClicked();

protected:
    // Reads the three switches from the player data into the mirrors and the toggles.
    void ReadSwitches();

private:
    // The opposite of the toggle's state, shown on the toggle and kept in `mirror`.
    static bool Flip(const engine::Ref<ButtonToggle>& toggle, bool& mirror);
};
