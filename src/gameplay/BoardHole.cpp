/*
 * Keeps a hole's locked and reward flags in step with its two badges. Each change sets the flag
 * first and then goes through ShowIcon, the one place that makes or toggles a badge; Start does
 * the same for flags set before it runs.
 */
#include "gameplay/BoardHole.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/PieceTemplates.h"
#include "meta/GameService.h"

using namespace engine;

void BoardHole::ShowIcon(Ref<SceneObject>& icon, bool on, SceneObject& (*make)(SceneObject&)) {
    // Hiding a badge that was never made makes nothing, and a hole that is not from the template
    // shows only the badges it already has.
    if (!icon && on && madeFromTemplate) icon = &make(gameObject());
    if (SceneObject* shown = icon.get()) shown->SetActive(on);
}

void BoardHole::Lock() {
    Locked = true;
    ShowIcon(lockedIcon, true, PieceTemplates::AddHoleLockedIcon);
}

void BoardHole::Unlock() {
    Locked = false;
    ShowIcon(lockedIcon, false, PieceTemplates::AddHoleLockedIcon);
}

void BoardHole::SetRewardType() {
    Reward = true;
    RefreshRewardView();
}

void BoardHole::SetNormalType() {
    Reward = false;
    RefreshRewardView();
}

void BoardHole::RefreshRewardView() {
    ShowIcon(rewardIcon, Reward, PieceTemplates::AddHoleRewardIcon);
}

void BoardHole::RewardHole() {
    GameService* service = GameService::Instance();
    if (!service) return;
    engine::Ref<BoardHole> self(this);
    service->ShowUnlockHoleBooster([self](bool success, const BoosterConfig*) {
        // The offer can be answered after the hole is gone, so the callback goes through a Ref and
        // checks it.
        BoardHole* hole = self.get();
        if (!success || !hole) return;
        hole->Reward = false;
        hole->RefreshRewardView();
    });
}

void BoardHole::ShowDebugTouch() {
    PieceTemplates::FlashDebugTouch(gameObject(), debugTouchArea,
                                    madeFromTemplate || bool(lockedIcon));
}

void BoardHole::Start() {
    if (Locked) ShowIcon(lockedIcon, true, PieceTemplates::AddHoleLockedIcon);
    RefreshRewardView();
    PieceTemplates::ResetTouchArea(gameObject(), debugTouchArea, touchCollider.get(),
                                   DEFAULT_TOUCH_COLLIDER_SIZE);
}
