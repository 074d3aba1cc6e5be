#pragma once
// A plank on the board: a dynamic body with a sprite view, one collider and the hole markers where
// bolts pass through it. On the board (`screwed`) until it touches the boundary trigger "Wall"; a
// cage bar is static and is cleared when its last bolt is gone.

#include "engine/core/Event.h"
#include "gameplay/BarLayer.h"
#include "gameplay/LevelObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
class PolygonCollider2D;
class CircleCollider2D;
class Collider2D;
} // namespace engine
class BarConfigAsset;
class Bolt;
class Turbine;

class Bar : public LevelObject {
public:
    static constexpr float kContactSoundInterval = 0.25f; // real seconds between contact sounds
    static constexpr float kQuietAfterCreation = 2.f;     // real seconds without contact sounds
    static constexpr float kNudgeImpulse = 0.3f;
    static constexpr int kMaxNudgesPerContact = 3;

    bool screwed = true;
    std::shared_ptr<const BarConfigAsset> barConfigAsset;
    BarLayer barLayer = BarLayer::Bar1;
    // Hole markers (children of the bar), one per bolt position; child 0 of each is a sprite
    // tinted with the bar colour.
    engine::PoolVector<engine::Ref<engine::SceneObject>> holes;
    engine::Ref<engine::Rigidbody2D> physicBody;
    // The picture; its object carries the collider and the physics layer.
    engine::Ref<engine::SpriteRenderer> view;
    engine::Ref<engine::PolygonCollider2D> polygonCollider;
    engine::Ref<engine::CircleCollider2D> cicleCollider;
    bool useCustomColor = false;
    std::string pieceConfigId;
    engine::Event<Bar*> OnCleared;
    int delayCheckClearConnected = 0;
    bool isCage = false;
    // The mark of the bar's centre of mass, in the bar's own space: the template's bars have one
    // (at first the origin), a hand-built bar none.
    std::optional<engine::Vector3> centerOfMass;
    std::vector<engine::Ref<Turbine>> turbines;
    float lastTimePlaySound = 0;
    float activeTime = 0;
    int forceCount = 0;
    // The collider of the contact that forceCount counts for.
    engine::Ref<engine::Collider2D> lastCollision;

    // "Bar3" -> Bar3; any other name gives Bar1.
    static BarLayer LayerToBarLayer(std::string_view layerName);

    // The piece id; falls back to the view's sprite name, or "Bar", and stores that.
    const std::string& PieceConfigId();
    void SetPieceConfigId(std::string id) { pieceConfigId = std::move(id); }

    // The bolts that hold the bar now, in the order they were added.
    const engine::PoolVector<engine::Ref<LevelObject>>& ConnectedObjects() const {
        return connected_;
    }
    // Only bolts are accepted; logs "AddConnectedBolt: " and the connected names.
    void AddConnectedObject(LevelObject* piece);
    void AddConnectedObject(Bolt* bolt);
    // Logs "RemoveConnectedBolt: " and starts the two-pass clearing countdown.
    void RemoveConnectedObject(LevelObject* piece);

    bool IsCage() const { return isCage; }
    // A cage is a static body; anything else dynamic.
    void SetIsCage(bool cage);

    void RefreshColor();
    // Re-derives the layer and colour from the view's physics layer (the level's FixLevel).
    void FixLayerFromView();
    void SetTrigger(bool isTrigger);
    void Center();
    void CenterLeft();
    void CenterRight();
    void UpdateCenterOfMass(engine::Vector3 offset);

    void AddTurbine(Turbine* turbine);
    // Every turbine on: all pull; otherwise none does.
    void OnTurbineActiveChanged();

    void Init() override;
    void UpdateCollisions() override;
    void ActiveCollider() override;
    std::unique_ptr<History> CreateHistory() override;
    void Undo() override;
    void OnAfterUndo() override;
    void ApplyHistory(const History& history) override;
    virtual void DisableCollisionWithOtherBars();

    void Awake() override;
    void LateUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void CheckClearConnected();
    // A time item (tag "Item") or a key (tag "Key") touched by the bar.
    void CollectItem(engine::Collider2D& other);
    void CollectKey(engine::Collider2D& other);
    engine::PoolVector<engine::Ref<LevelObject>> connected_;
};
