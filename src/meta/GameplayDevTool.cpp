/*
 * Connects the developer panel's fields and buttons to the level controls and the stored touch
 * sizes. Start fills the fields with the values in force and hides the panel group, and the button
 * handlers later read the fields back. Sizes go through DevTool, which keeps them, while the touch
 * display flag is a static that other code can query. References to widgets are tested before use,
 * so a panel lacking some of them still works.
 */
#include "meta/GameplayDevTool.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/GameManager.h"
#include "level/InvariantNumber.h"
#include "meta/DevTool.h"
#include "meta/GameService.h"
#include "sdk/config/ConfigClasses.h"
#include "sdk/config/OrvaneConfig.h"

#include <fmt/format.h>

namespace {

// Shows the default when no size is stored. The text is set without notifying, so filling the
// field does not count as an edit.
void ShowSize(engine::InputField* field, std::optional<float> stored, float fallback) {
    if (field) field->SetTextWithoutNotify(fmt::format("{}", stored.value_or(fallback)));
}

// Stores the field's size when it reads as one.
void StoreSize(const engine::InputField* field, void (*store)(float)) {
    if (!field) return;
    // Text that does not parse leaves the stored size as it was.
    if (const std::optional<float> size = GameplayDevTool::ParseSize(field->text())) store(*size);
}

} // namespace

std::optional<float> GameplayDevTool::ParseSize(std::string_view text) {
    return InvariantNumber::ParseFloat(text);
}

std::string GameplayDevTool::ABTestLabel() {
    // A missing record and an empty `levelConfig` give the same default label.
    const auto record = Orvane::OrvaneConfig::Instance<Orvane::ABTestingConfig>();
    if (!record || record->levelConfig.empty()) return "ABTest: default";
    return "ABTest: " + record->levelConfig;
}

void GameplayDevTool::Awake() {
    Instance = this;
}

void GameplayDevTool::OnDestroy() {
    // Cleared only if it still points here, since another panel's Awake may have taken the slot in
    // the meantime.
    if (Instance.get() == this) Instance = nullptr;
}

void GameplayDevTool::Start() {
    if (engine::InputField* field = levelInput.get())
        field->SetTextWithoutNotify(std::to_string(GameService::CurrentLevelIndex()));
    if (engine::Toggle* toggle = debugTouchToggle.get())
        toggle->SetIsOnWithoutNotify(showDebugTouch);
    ShowSize(holeTouchSizeInput.get(), DevTool::HoleTouchColliderSize(),
             BoardHole::DEFAULT_TOUCH_COLLIDER_SIZE);
    ShowSize(boltTouchSizeInput.get(), DevTool::BoltTouchColliderSize(),
             Bolt::DEFAULT_TOUCH_COLLIDER_SIZE);
    ShowSize(touchSizeInput.get(), DevTool::TouchSize(), GameManager::DEFAULT_TOUCH_SIZE);
    if (engine::Text* label = abTestText.get()) label->text = ABTestLabel();
    // Only the group is switched off, and ToggleShowDevTool() flips that same object.
    if (engine::SceneObject* group = panelGroup.get()) group->SetActive(false);
}

void GameplayDevTool::NextLevelBtnClicked() {
    GameManager::NextLevel();
}

void GameplayDevTool::PreviousLevelBtnClicked() {
    GameManager::PreviousLevel();
}

void GameplayDevTool::SetLevelBtnClicked() {
    const engine::InputField* field = levelInput.get();
    if (!field) return;
    // The typed number counts from 1 and LoadLevel takes one less: "5" loads index 4. Text that is
    // not a number loads nothing.
    if (const std::optional<int> level = InvariantNumber::ParseInt(field->text()))
        GameManager::LoadLevel(*level - 1);
}

void GameplayDevTool::OnDebugTouchToggleChanged(bool isOn) {
    showDebugTouch = isOn;
}

void GameplayDevTool::ToggleShowDevTool() {
    if (engine::SceneObject* group = panelGroup.get()) group->SetActive(!group->activeSelf());
}

void GameplayDevTool::SetHoleTouchColliderSize() {
    StoreSize(holeTouchSizeInput.get(), DevTool::SetHoleTouchColliderSize);
}

void GameplayDevTool::SetBoltTouchColliderSize() {
    StoreSize(boltTouchSizeInput.get(), DevTool::SetBoltTouchColliderSize);
}

void GameplayDevTool::SetTouchSize() {
    StoreSize(touchSizeInput.get(), DevTool::SetTouchSize);
}
