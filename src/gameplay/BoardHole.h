#pragma once
// A spot of the board where a bolt can go: free, locked until a key opens it, or a reward hole
// until the player buys it. Not undoable.

#include "engine/core/Component.h"
#include "gameplay/ILevelObject.h"

namespace engine {
class CircleCollider2D;
class SpriteRenderer;
} // namespace engine

class BoardHole : public engine::Component, public ILevelObject {
public:
    static constexpr float OVERLAP_CHECK_SIZE = 0.14f;
    static constexpr float OVERLAP_CHECK_DISTANCE = 0.05f;
    static constexpr float DEFAULT_TOUCH_COLLIDER_SIZE = 0.7f;

    // Made the first time they show, on a hole from the template.
    engine::Ref<engine::SceneObject> lockedIcon, rewardIcon;
    engine::Ref<engine::SpriteRenderer> debugTouchArea;  // child "DebugCircle"
    engine::Ref<engine::CircleCollider2D> touchCollider; // layer 8
    bool Locked = false;
    bool Reward = false;
    // Made by the board-hole template, which leaves its rarely shown parts to be made on first use.
    bool madeFromTemplate = false;

    const std::string& xmlObjectId() const override { return xmlObjectId_; }
    void SetXmlObjectId(std::string id) override { xmlObjectId_ = std::move(id); }
    engine::SceneObject& gameObject() const override { return Component::gameObject(); }

    void Lock();
    void Unlock();
    void SetRewardType();
    void SetNormalType();
    void RefreshRewardView();
    // Opens the unlock-hole offer; on success the hole becomes an ordinary free one.
    void RewardHole();
    void ShowDebugTouch();

    void Start() override;

private:
    // Shows or hides a badge, making it first when it is to show on a hole from the template.
    void ShowIcon(engine::Ref<engine::SceneObject>& icon, bool on,
                  engine::SceneObject& (*make)(engine::SceneObject&));

    std::string xmlObjectId_;
};
