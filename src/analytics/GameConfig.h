#pragma once
// The hidden developer options dialog: a code unlocks the switches testers flip (log viewer,
// hidden play interface, adverts off, in-play developer panel, free boosters) and a few content
// actions (refresh the level catalogue, add tickets, wipe the stored data, the advert mediation's
// test suite).

#include "engine/routine/Routine.h"
#include "framework/gui/GUIBase.h"

#include <string>

namespace engine {
class InputField;
class SceneObject;
class Toggle;
} // namespace engine

class GameConfig : public RArereruza::GUI::GUIBase {
public:
    // The settings key of the six-digit unlock code.
    static constexpr const char* UNLOCK_CODE_SETTING = "dev.unlockCode";

    engine::Ref<engine::InputField> passwordInput;
    engine::Ref<engine::SceneObject> passwordGroup, contentGroup, loading;
    engine::Ref<engine::Toggle> enableLogToggle, hideGameplayUIToggle, disableAdsToggle,
        showDevToolToggle, debugModeToggle;

    // Locks the dialog again and sets every toggle to its switch, rebinding its handler.
    bool Show(const RArereruza::GUI::GUIParams& parameter) override;

    // The on-screen keypad: a digit typed at the end, the last character erased, the entry cleared.
    void OnDigitBtnClicked(int digit);
    void OnEraseBtnClicked();
    void OnClearEntryBtnClicked();
    void OnConfirmBtnClicked();
    void OnUpdateLevelsBtnClicked();
    void OnAddTicketsBtnClicked();
    void OnClearCacheBtnClicked();
    void OnRatingBtnClicked();
    // The advert mediation's test suite, where the network's state can be checked.
    void OnMediationDebuggerBtnClicked();
    void OnCloseBtnClicked();

    // The trimmed entry matches the unlock code of the settings.
    static bool IsUnlockCode(const std::string& entry);

private:
    engine::Routine IUpdateLevels();
    engine::RoutineHandle updating_;
};
