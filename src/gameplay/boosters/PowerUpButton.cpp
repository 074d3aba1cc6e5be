/*
 * Drives a booster button from a stored first-use flag and the player's stock. Start reads the
 * flag by the button's id, so the id must be set before then; stock changes redraw the button
 * while it is enabled. Taps are only reported through OnClicked, which leaves the actual use to
 * whoever set it. The undo button also looks at whether the level has a move to take back.
 */
#include "gameplay/boosters/PowerUpButton.h"

#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/boosters/BoosterConfig.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"

#include <string>

int PowerUpButton::GetBoosterAmount() const {
    const UserDataService* player = UserDataService::Instance();
    if (!player) return 0;
    if (id == BoosterConfig::UNDO) return player->boosterUndo();
    if (id == BoosterConfig::RETRY) return player->boosterReplay();
    if (id == BoosterConfig::UNSCREW) return player->boosterUnscrew();
    return 0;
}

void PowerUpButton::Refresh() {
    if (engine::VisualStateSwitcher* states = visualState.get())
        states->SetState(firstTime ? "FirstTime" : "Normal");
    const int amount = GetBoosterAmount();
    if (engine::Text* label = amountTxt.get()) {
        label->text = std::to_string(amount);
        // The first-time look hides the badge even when there is stock.
        if (engine::Transform* badge = label->transform().parent())
            badge->gameObject().SetActive(amount > 0 && !firstTime);
    }
}

bool PowerUpButton::TutorialRunning() {
    const GameManager* game = GameManager::instance.get();
    return game && game->IsTutorial();
}

void PowerUpButton::ExplainFirstUse() {
    // Saved before the explanation opens, so quitting while it is up does not bring it back as a
    // first use.
    engine::PlayerPrefs::SetInt(FIRST_TIME_PREFIX + id, 1);
    engine::PlayerPrefs::Save();
    firstTime = false;
    Refresh();
    ShowExplanation();
}

void PowerUpButton::ShowExplanation() {
    engine::Ref<GameManager> game = GameManager::instance;
    if (game) game->isPaused = true;
    // The game manager is tested again when the explanation closes, as it may be gone by then.
    auto resume = [game](const BoosterConfig*) {
        if (game) game->isPaused = false;
    };
    // With no service nothing would call resume later, and play would stay paused.
    if (GameService* service = GameService::Instance())
        service->ShowBoosterTutorial(id, resume);
    else
        resume(nullptr);
}

void PowerUpButton::OnBtnClicked() {
    if (TutorialRunning()) return;
    // Copied: the answer may rebind the button.
    const std::function<void(bool)> onClicked = OnClicked;
    if (!firstTime) {
        if (onClicked) onClicked(true);
        return;
    }
    // The false answer below does not wait for the explanation to close.
    ExplainFirstUse();
    if (onClicked) onClicked(false);
}

void PowerUpButton::Start() {
    // A missing key reads as 0, which counts as not met yet.
    firstTime = engine::PlayerPrefs::GetInt(FIRST_TIME_PREFIX + id, 0) == 0;
    Refresh();
}

void PowerUpButton::OnEnable() {
    if (UserDataService* player = UserDataService::Instance())
        player->OnBoosterchanged.Add(*this, [this] { Refresh(); });
}

// The listener holds this button's address, so it must not outlast the enabled time.
void PowerUpButton::OnDisable() {
    if (UserDataService* player = UserDataService::Instance())
        player->OnBoosterchanged.Remove(*this);
}

void UndoButton::Refresh() {
    // The base sets "Normal" or "FirstTime", so it must run before "Disable" is applied or it
    // would overwrite it.
    PowerUpButton::Refresh();
    const GameManager* game = GameManager::instance.get();
    const Level* level = game ? game->GetLevel() : nullptr;
    // Taps use this stored answer, so it is only as current as the last Refresh.
    canUndo = level && level->CanUndo();
    if (!canUndo)
        if (engine::VisualStateSwitcher* states = visualState.get()) states->SetState("Disable");
}

void UndoButton::OnBtnClicked() {
    if (TutorialRunning()) return;
    const std::function<void(bool)> onClicked = OnClicked;
    // Tested before canUndo, so a first tap counts as the first use even with nothing to undo.
    if (firstTime) {
        ExplainFirstUse();
        if (onClicked) onClicked(false);
    } else if (canUndo) {
        if (onClicked) onClicked(true);
    } else {
        // Nothing to take back yet: the explanation says what the button is for.
        ShowExplanation();
        if (onClicked) onClicked(false);
    }
}
