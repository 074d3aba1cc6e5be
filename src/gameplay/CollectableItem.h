#pragma once
// Pieces a bar collects by touching them: a key (tag "Key") opens the first locked bolt, else a
// locked hole; a time item (tag "Item") adds 10 seconds.

#include "engine/core/Component.h"
#include "gameplay/ILevelObject.h"

#include <functional>

namespace engine {
class Collider2D;
class Transform;
} // namespace engine

class CollectableItem : public engine::Component, public ILevelObject {
public:
    static constexpr float kFlyTime = 0.5f;

    engine::Ref<engine::Collider2D> itemCollider;
    bool isCollected = false;
    bool IsCollected() const { return isCollected; }

    const std::string& xmlObjectId() const override { return xmlObjectId_; }
    void SetXmlObjectId(std::string id) override { xmlObjectId_ = std::move(id); }
    engine::SceneObject& gameObject() const override { return Component::gameObject(); }

    // Marks the item collected and disables its collider; the base never calls `onDone`.
    virtual void Collect(engine::Transform* target, std::function<void()> onDone);

    void Start() override;

protected:
    // Runs `onDone` and destroys the item, at once without a target, else after flying to it.
    void FlyThenFinish(engine::Transform* target, std::function<void()> onDone);

private:
    std::string xmlObjectId_;
};

class Key : public CollectableItem {
public:
    void Collect(engine::Transform* target, std::function<void()> onDone) override;
};

class TimeItem : public CollectableItem {
public:
    static constexpr float kAddedSeconds = 10.f;
    void Collect(engine::Transform* target, std::function<void()> onDone) override;
    void OnEnable() override;
};
