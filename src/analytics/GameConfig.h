#pragma once
// The hidden developer options dialog: a code unlocks the switches testers flip (log viewer,
// hidden play interface, adverts off, in-play developer panel, free boosters) and a few content
// actions (refresh the level catalogue, add tickets, wipe the stored data, the advert mediation's
// test suite).

#include "engine/routine/Routine.h"
#include "framework/gui/GUIBase.h"

#include <string>

namespace engine {
class CanvasGroup;
class InputField;
class SceneObject;
class Text;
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
    // The red line under the code field after a wrong code, hidden again by the next key.
    engine::Ref<engine::Text> wrongCodeText;
    // The short notice after tickets are added: the amount and the balance it made.
    engine::Ref<engine::CanvasGroup> ticketToast;
    engine::Ref<engine::Text> ticketToastAmount, ticketToastBalance;

    // Real seconds the ticket notice stays before it fades, and its fade.
    static constexpr float kToastSeconds = 1.4f;
    static constexpr float kToastFade = 0.3f;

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
    void ShowWrongCode();
    void HideWrongCode();
    void ShowTicketToast(int added);
    engine::RoutineHandle updating_;
};
