#pragma once
// The objects a designer places in the level editor: bars, board holes, bolts, hole masks and
// keys. Each carries its kind and re-applies its settings to its views when they change.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "gameplay/BarLayer.h"
#include "gameplay/editor/LevelEditorTypes.h"

#include <memory>

namespace engine {
class BoxCollider2D;
class CircleCollider2D;
class SpriteRenderer;
} // namespace engine
class BarConfigAsset;

// What every editor object carries: the kind the creator makes of it.
class LevelEditorObject : public engine::Component {
public:
    CurrentObjectType objectType = CurrentObjectType::Board;

    // Puts the settings onto the views; call after changing a field.
    virtual void OnValidate() {}
};

class LevelEditorBarObject : public LevelEditorObject {
public:
    static constexpr float kCenterShift = 0.025f;

    engine::Vector2 size{4, 1};
    std::shared_ptr<const BarConfigAsset> barConfigAsset;
    BarLayer barLayer = BarLayer::Bar1;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    bool customColor = false;
    engine::Vector2 centerOfMass;

    LevelEditorBarObject() { objectType = CurrentObjectType::Bar; }

    void Center() { centerOfMass = {}; }
    void CenterLeft() { centerOfMass = {-kCenterShift, 0}; }
    void CenterRight() { centerOfMass = {kCenterShift, 0}; }
    void SetBarType(BarLayer layer);
    // The renderer (and the box collider) take `size` when both parts are positive and finite.
    void UpdateSpriteSize();
    // The box collider off and a polygon collider tiled over the sprite in its place.
    void FixBarType();
    void OnValidate() override;
};

class LevelEditorBoardHoleObject : public LevelEditorObject {
public:
    float size = 1;
    bool bonusHole = false;
    engine::Ref<engine::SceneObject> bonusHoleView;

    LevelEditorBoardHoleObject() { objectType = CurrentObjectType::BoardHole; }
    void OnValidate() override;
};

// Drags its linked hole along: after each frame's updates the hole is moved to the bolt.
class LevelEditorBoltObject : public LevelEditorObject {
public:
    engine::Ref<engine::SceneObject> linkedHole;
    float size = 1;
    bool isLock = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::CircleCollider2D> circleCollider;
    engine::Ref<engine::SceneObject> lockView;

    LevelEditorBoltObject() { objectType = CurrentObjectType::Bolt; }
    void OnValidate() override;
    void LateUpdate() override;
};

// A hole mask: where a bar is cut through without a bolt in it.
class LevelEditorBarHoleObject : public LevelEditorObject {
public:
    engine::Ref<engine::SceneObject> linkedHole;
    engine::Color color = engine::Color::white();
    float size = 1;
    bool viewOnly = true;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::CircleCollider2D> circleCollider;

    LevelEditorBarHoleObject() { objectType = CurrentObjectType::HoleMask; }
    void OnValidate() override;
    void LateUpdate() override;
};

// The view of a hole mask's cut.
class LevelEditorHoleMaskObject : public LevelEditorObject {
public:
    float size = 0.5f;

    LevelEditorHoleMaskObject() { objectType = CurrentObjectType::HoleMask; }
    void OnValidate() override;
};

// The editor object of a scene object: on it, or on the nearest object above it.
LevelEditorObject* EditorObjectOf(engine::SceneObject& object);
