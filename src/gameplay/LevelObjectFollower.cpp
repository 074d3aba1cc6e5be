/*
 * Recomputes this object's pose from its target on each update, leaving switched-off axes as they
 * were, and does nothing without a target.
 */
#include "gameplay/LevelObjectFollower.h"

#include "gameplay/editor/LevelEditorObjects.h"

using namespace engine;

void LevelObjectFollower::Update() {
    const Transform* followed = target.get();
    if (!followed) return;
    const Vector3 from = followed->position();
    Vector3 at = transform().position();
    if (followX) {
        at.x = from.x + positionOffset.x;
        // The mirror applies after the offset: a followed x of 2 with offset 1 lands at -3.
        if (mirrorX) at.x = -at.x;
    }
    if (followY) {
        at.y = from.y + positionOffset.y;
        if (mirrorY) at.y = -at.y;
    }
    transform().SetPosition(at);
    if (followRotation) {
        Vector3 angles = followed->eulerAngles();
        // A left-right mirror reverses the sense of a turn about z.
        if (mirrorX) angles.z = -angles.z;
        transform().SetEulerAngles(angles);
    }
    if (!followSize) return;
    auto* followedBar = followed->gameObject().GetComponent<LevelEditorBarObject>();
    auto* ownBar = GetComponent<LevelEditorBarObject>();
    if (!followedBar || !ownBar) return;
    ownBar->size = followedBar->size;
    ownBar->UpdateSpriteSize();
}
