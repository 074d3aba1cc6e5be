/*
 * Runs a bolt's life on the board: it is picked up, dropped into a hole and pinned to the bars
 * found there. Screw releases the old joints, moves the bolt and lets CreateJoints look up the
 * bars at the new point; undo reuses the same lookup from the restored position. Joints and bars
 * refer to each other, so DisconnectJoints and CreateJoints change both sides together. Selection,
 * lock and highlight only touch flags and looks.
 */
#include "gameplay/Bolt.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsUtils.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/PieceTemplates.h"

using namespace engine;

namespace {
constexpr float kHighlightPulseScale = 1.12f;
constexpr float kHighlightPulseTime = 0.6f;

void ShowLockedIcon(Bolt& bolt) {
    if (SceneObject* icon = bolt.lockedIcon.get()) {
        icon->SetActive(true);
        return;
    }
    // A bolt made from the template gets its badge the first time it is locked.
    if (SceneObject* view = bolt.normalView.get())
        bolt.lockedIcon = &PieceTemplates::AddBoltLockedIcon(*view);
}
} // namespace

void Bolt::Select() {
    if (isSelected) return;
    isSelected = true;
    SetSelect(true);
    ShowDebugTouch();
}

void Bolt::Deselect() {
    if (!isSelected) return;
    isSelected = false;
    SetSelect(false);
}

// Unlike Select, this gives no debug touch flash.
void Bolt::ToggleSelect() {
    isSelected = !isSelected;
    SetSelect(isSelected);
}

void Bolt::SetSelect(bool select) {
    if (Animator* anim = animator.get()) {
        // The lift and drop fade the shadow: it is there before either binds it.
        if (!selectView && madeFromTemplate)
            selectView = &PieceTemplates::AddBoltSelect(gameObject());
        anim->Play(select ? ANIM_UP : ANIM_DOWN);
        return;
    }
    transform().SetLocalRotation(select ? Quaternion::Euler(kPickUpTilt, 0, 0)
                                        : Quaternion::identity());
}

// A null hole does nothing at all, so `onDone` is not called either. Otherwise `onDone` runs
// before Screw returns, without waiting for the drop animation.
void Bolt::Screw(BoardHole* hole, std::function<void()> onDone) {
    if (!hole) return;
    const Vector3 at = hole->transform().position();
    // Released before the move, so no bar is still tied to the bolt while it jumps to the new
    // hole.
    DisconnectJoints();
    transform().SetPosition(at);
    CreateJoints({at.x, at.y});
    if (isSelected) {
        isSelected = false;
        SetSelect(false);
    }
    if (onDone) onDone();
}

// Frees the bars but keeps the joint components, which CreateJoints fills again. A joint without a
// body is skipped, so a second call in a row changes nothing.
void Bolt::DisconnectJoints() {
    for (HingeJoint2D* joint : gameObject().GetComponents<HingeJoint2D>()) {
        Rigidbody2D* body = joint->connectedBody();
        if (!body) continue;
        if (Bar* bar = body->GetComponent<Bar>()) bar->RemoveConnectedObject(this);
        joint->SetConnectedBody(nullptr);
    }
}

// Gives the k-th bar found at the point the k-th joint of the bolt. With one joint and three bars
// two joints are added; with three joints and one bar the last two are destroyed.
void Bolt::CreateJoints(Vector2 point) {
    DisconnectJoints();
    const std::vector<Bar*> bars =
        PhysicsUtils::GetCircleCast<Bar>(point, kJointSearchRadius, false);
    std::vector<HingeJoint2D*> joints = gameObject().GetComponents<HingeJoint2D>();
    const Vector3 point3{point.x, point.y, 0};
    for (size_t k = 0; k < bars.size(); ++k) {
        Bar* bar = bars[k];
        if (k == joints.size()) joints.push_back(&gameObject().AddComponent<HingeJoint2D>());
        HingeJoint2D* joint = joints[k];
        joint->SetConnectedBody(bar->physicBody.get());
        // The anchor is set by hand from the hole marker, so the joint must not work out its own.
        joint->SetAutoConfigureConnectedAnchor(false);
        bar->AddConnectedObject(this);
        for (const Ref<SceneObject>& hole : bar->holes) {
            if (!hole) continue;
            // The first marker within 0.14 wins. The point has z 0, so a marker's own depth counts
            // toward that distance.
            if (Vector3::Distance(hole->transform().position(), point3) > kHoleMarkerDistance)
                continue;
            const Vector3 local = hole->transform().localPosition();
            joint->SetConnectedAnchor({local.x, local.y});
            break;
        }
    }
    // Counts down to the number of bars, so with no bars every joint goes.
    for (size_t k = joints.size(); k > bars.size(); --k)
        Destroy(joints[k - 1]);
}

void Bolt::Lock() {
    Locked = true;
    ShowLockedIcon(*this);
}

void Bolt::Unlock() {
    Locked = false;
    if (SceneObject* icon = lockedIcon.get()) icon->SetActive(false);
}

void Bolt::Hightlight(bool on) {
    if (!animator) return;
    SceneObject* glow = highlightVFX.get();
    if (!glow && on && madeFromTemplate)
        if (SceneObject* view = normalView.get())
            highlightVFX = glow = &PieceTemplates::AddBoltHighlight(*view);
    if (!glow) return;
    // The pulse loops without end, so the old one is stopped before the scale is reset; otherwise
    // it would go on writing the scale, and a second highlight would run two pulses at once.
    Tweens::Kill(&glow->transform());
    glow->transform().SetLocalScale(Vector3::one());
    glow->SetActive(on);
    if (on)
        DOScale(glow->transform(), kHighlightPulseScale, kHighlightPulseTime)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
}

void Bolt::ShowDebugTouch() {
    PieceTemplates::FlashDebugTouch(gameObject(), debugTouchArea, bool(normalView));
}

void Bolt::CheckBar() {
    const Vector3 at = transform().position();
    const auto bars = PhysicsUtils::GetCircleCast<Bar>({at.x, at.y}, kHoleMarkerDistance, false);
    Debug::LogError("CheckBar {}", bars.size());
}

void Bolt::CheckBarParent() {
    const Vector3 at = transform().position();
    const auto bars = PhysicsUtils::GetCircleCast<Bar>({at.x, at.y}, kHoleMarkerDistance, true);
    Debug::LogError("CheckBar {}", bars.size());
}

void Bolt::ActiveCollider() {
    LevelObject::ActiveCollider();
    if (Collider2D* collider = boltCollider.get()) collider->SetIsTrigger(false);
}

// Only the transform is filled in here; the joints are worked out again from the position in
// OnAfterUndo.
std::unique_ptr<History> Bolt::CreateHistory() {
    auto history = std::make_unique<BoltHistory>();
    FillTransform(*history);
    return history;
}

void Bolt::OnAfterUndo() {
    LevelObject::OnAfterUndo();
    const Vector3 at = transform().position();
    CreateJoints({at.x, at.y});
}

void Bolt::Start() {
    if (Locked) ShowLockedIcon(*this);
    if (Animator* anim = animator.get()) anim->Play(ANIM_NORMAL);
    PieceTemplates::ResetTouchArea(gameObject(), debugTouchArea, touchCollider.get(),
                                   DEFAULT_TOUCH_COLLIDER_SIZE);
    if (SceneObject* glow = highlightVFX.get()) glow->SetActive(false);
}
