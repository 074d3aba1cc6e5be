/*
 * Keeps a board hole's Locked and Reward flags and shows them through two icons. The setters
 * change flag and icon together, and Start applies flags that were set before it ran.
 */
#include "gameplay/BoardHole.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/PieceTemplates.h"
#include "meta/GameService.h"

using namespace engine;

void BoardHole::Lock() {
    Locked = true;
    if (SceneObject* icon = lockedIcon.get()) icon->SetActive(true);
}

void BoardHole::Unlock() {
    Locked = false;
    if (SceneObject* icon = lockedIcon.get()) icon->SetActive(false);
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
    if (SceneObject* icon = rewardIcon.get()) icon->SetActive(Reward);
}

void BoardHole::RewardHole() {
    GameService* service = GameService::Instance();
    if (!service) return;
    // The answer comes through a callback, and the hole may be destroyed by then, so the callback
    // holds a handle and checks it. A refused offer leaves the reward in place.
    engine::Ref<BoardHole> self(this);
    service->ShowUnlockHoleBooster([self](bool success, const BoosterConfig*) {
        BoardHole* hole = self.get();
        if (!success || !hole) return;
        hole->Reward = false;
        hole->RefreshRewardView();
    });
}

void BoardHole::ShowDebugTouch() {
    PieceTemplates::FlashDebugTouch(gameObject(), debugTouchArea, bool(lockedIcon));
}

void BoardHole::Start() {
    // Only shows the icon; for an unlocked hole its state is left alone.
    if (Locked)
        if (SceneObject* icon = lockedIcon.get()) icon->SetActive(true);
    RefreshRewardView();
    PieceTemplates::ResetTouchArea(gameObject(), debugTouchArea, touchCollider.get(),
                                   DEFAULT_TOUCH_COLLIDER_SIZE);
}
