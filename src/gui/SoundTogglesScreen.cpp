/*
 * Keeps three things in step for each switch: the toggle's look, a bool mirror and the player's
 * record. ReadSwitches copies the record out to the screen; a click goes the other way, through
 * Flip and then into the record. Music and sound clicks also act on the AudioController, and must
 * do so after the record is written.
 */
#include "gui/SoundTogglesScreen.h"

#include "gui/AudioController.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/SoundName.h"
#include "meta/UserDataService.h"

namespace {

void SetToggle(const engine::Ref<ButtonToggle>& toggle, bool value) {
    if (toggle) toggle->SetIsOn(value);
}

} // namespace

void SoundTogglesScreen::ReadSwitches() {
    const UserDataService* player = UserDataService::Instance();
    // Without the service the mirrors and toggles keep their previous values.
    if (!player) return;
    enableSound = player->EnableSound();
    enableMusic = player->EnableMusic();
    enableHaptic = player->EnableHaptic();
    SetToggle(soundToggle, enableSound);
    SetToggle(musicToggle, enableMusic);
    SetToggle(hapticToggle, enableHaptic);
}

bool SoundTogglesScreen::Flip(const engine::Ref<ButtonToggle>& toggle, bool& mirror) {
    // The toggle decides when there is one, and the mirror stands in otherwise: a toggle that is
    // on gives false whatever the mirror holds.
    const bool value = !(toggle ? toggle->IsOn() : mirror);
    SetToggle(toggle, value);
    mirror = value;
    return value;
}

void SoundTogglesScreen::OnMusicClicked() {
    const bool on = Flip(musicToggle, enableMusic);
    if (UserDataService* player = UserDataService::Instance()) {
        // Must come before ForcePlayBgMusic, which reads this switch back and does nothing while
        // it is off.
        player->SetEnableMusic(on);
        player->Save(true);
    }
    AudioController* audio = AudioController::Instance();
    if (!audio) return;
    if (!on) {
        audio->ForceStopBgMusic();
        return;
    }
    const GUIManager* screens = GUIManager::Get();
    // With no manager this is false, and the in-game track is chosen.
    const bool overMenu = screens && screens->IsShowed(GUIName::GUI_MainMenuHandler);
    audio->ForcePlayBgMusic(overMenu ? SoundName::bgm_menu : SoundName::ingame_music);
}

void SoundTogglesScreen::OnSFXClicked() {
    const bool on = Flip(soundToggle, enableSound);
    if (UserDataService* player = UserDataService::Instance()) {
        player->SetEnableSound(on);
        player->Save(true);
    }
    if (!on) return;
    if (AudioController* audio = AudioController::Instance())
        audio->PlaySFX(SoundName::button, 1, 0);
}

void SoundTogglesScreen::OnHapticClicked() {
    const bool on = Flip(hapticToggle, enableHaptic);
    // Written into the record without the property's save: the periodic save carries it.
    if (UserDataService* player = UserDataService::Instance()) {
        player->UserData().EnableHaptic = on;
        player->SetDirty();
    }
}
