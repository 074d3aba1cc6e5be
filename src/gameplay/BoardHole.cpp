#include "gameplay/BoardHole.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/PieceTemplates.h"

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
    // Buying the hole goes through the unlock-hole booster offer, which is not part of the game
    // yet: the hole stays a reward hole.
}

void BoardHole::ShowDebugTouch() {
    // The flash shows only under the developer tool's debug-touch switch, which the game does not
    // have yet; the area is still looked up (or, on a hole made from the template, made) so that
    // the switch finds it.
    if (!debugTouchArea)
        debugTouchArea = PieceTemplates::FindOrAddDebugCircle(gameObject(), bool(lockedIcon));
}

void BoardHole::Start() {
    if (Locked)
        if (SceneObject* icon = lockedIcon.get()) icon->SetActive(true);
    RefreshRewardView();
    PieceTemplates::ResetTouchArea(gameObject(), debugTouchArea, touchCollider.get(),
                                   DEFAULT_TOUCH_COLLIDER_SIZE);
}
