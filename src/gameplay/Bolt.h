#pragma once
// A screw: one hinge joint per bar under it, anchored at that bar's hole marker. Picked up with a
// tap and screwed into a free board hole.

#include "gameplay/LevelObject.h"

#include <functional>
#include <string_view>

namespace engine {
class Animator;
class Collider2D;
class CircleCollider2D;
class SpriteRenderer;
} // namespace engine
class BoardHole;

class Bolt : public LevelObject {
public:
    static constexpr float DEFAULT_TOUCH_COLLIDER_SIZE = 0.7f;
    static constexpr float kJointSearchRadius = 0.1f;
    static constexpr float kHoleMarkerDistance = 0.14f;
    static constexpr float kPickUpTilt = 35.f; // degrees about x without an animator
    static constexpr std::string_view ANIM_NORMAL = "Normal";
    static constexpr std::string_view ANIM_UP = "Up";
    static constexpr std::string_view ANIM_DOWN = "Down";
    static constexpr std::string_view ANIM_PICKUP = "Pickup";

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> normalView, selectView;
    engine::Ref<engine::SceneObject> lockedIcon;
    engine::Ref<engine::Collider2D> boltCollider;
    engine::Ref<engine::SpriteRenderer> debugTouchArea;  // child "DebugCircle"
    engine::Ref<engine::SceneObject> highlightVFX;       // made the first time the bolt highlights
    engine::Ref<engine::CircleCollider2D> touchCollider; // layer 6
    bool Locked = false;
    bool isSelected = false;
    // Made by the bolt template, which leaves its rarely shown parts to be made on first use.
    bool madeFromTemplate = false;

    void Select();
    void Deselect();
    void ToggleSelect();
    // The look only: "Up"/"Down" with an animator, else the 35 degree tilt.
    void SetSelect(bool select);
    void Screw(BoardHole* hole, std::function<void()> onDone = {});
    void CreateJoints(engine::Vector2 point);
    void Lock();
    void Unlock();
    void Hightlight(bool on);
    void ShowDebugTouch();
    void CheckBar();
    void CheckBarParent();

    void ActiveCollider() override;
    std::unique_ptr<History> CreateHistory() override;
    void OnAfterUndo() override;

    void Start() override;

private:
    void DisconnectJoints();
};
