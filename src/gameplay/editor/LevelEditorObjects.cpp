/*
 * Applies each editor object's settings to its renderer, colliders and badges. OnValidate is the
 * common entry: the inspector, the manager and the templates set fields first and then call it,
 * and the views keep their old look until then. Bolts and hole masks also pull a linked hole to
 * their own position in LateUpdate, after the pointer has moved them. EditorObjectOf leads from a
 * collider's object back to the editor object that owns it.
 */
#include "gameplay/editor/LevelEditorObjects.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BarConfigAsset.h"

#include <algorithm>
#include <cmath>

using namespace engine;

std::string_view ObjectTypeName(CurrentObjectType type) {
    switch (type) {
        case CurrentObjectType::Board:
            return "Board";
        case CurrentObjectType::Bar:
            return "Bar";
        case CurrentObjectType::BoardHole:
            return "BoardHole";
        case CurrentObjectType::Bolt:
            return "Bolt";
        case CurrentObjectType::HoleMask:
            return "HoleMask";
        case CurrentObjectType::Key:
            return "Key";
    }
    // Reached by a value outside the enum, for instance one cast from an integer.
    return "Board";
}

std::string_view ActionName(ActionType action) {
    switch (action) {
        case ActionType::Free:
            return "Free";
        case ActionType::Add:
            return "Add";
        case ActionType::Edit:
            return "Edit";
        case ActionType::Delete:
            return "Delete";
        case ActionType::Move_Camera:
            return "Move_Camera";
    }
    return "Free";
}

namespace {

void SetUniformScale(Transform& t, float size) {
    t.SetLocalScale({size, size, 1});
}

} // namespace

void LevelEditorBarObject::SetBarType(BarLayer layer) {
    barLayer = layer;
    OnValidate();
}

void LevelEditorBarObject::UpdateSpriteSize() {
    // Written as a negated test so that NaN, for which each comparison is false, is rejected as
    // well; isfinite catches infinity. On a bad size the renderer and box keep their last good
    // one.
    if (!(size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y))) return;
    if (SpriteRenderer* renderer = spriteRenderer.get()) renderer->size = size;
    if (BoxCollider2D* box = boxCollider2D.get()) box->SetSize(size);
}

void LevelEditorBarObject::FixBarType() {
    if (BoxCollider2D* box = boxCollider2D.get()) box->SetEnabled(false);
    // A bar that already has a polygon gets no second one.
    if (GetComponent<PolygonCollider2D>()) return;
    const Vector2 half = size * 0.5f;
    // Corners lie half the size from the centre: a 4 x 1 bar gives (2, 0.5), (-2, 0.5), (-2, -0.5)
    // and (2, -0.5).
    gameObject().AddComponent<PolygonCollider2D>(PolygonCollider2D::Paths{
        {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}}});
}

void LevelEditorBarObject::OnValidate() {
    UpdateSpriteSize();
    const std::string_view layerName = BarLayerName(barLayer);
    // Keeps the index within the 32 layers, so a result of -1 would become 0. Reading the name
    // back afterwards reveals such a mismatch, which is logged while the rest of the settings are
    // still applied.
    const int layer = std::clamp(Layers::NameToLayer(layerName), 0, 31);
    gameObject().SetLayer(layer);
    if (Layers::LayerToName(gameObject().layer()) != layerName)
        Debug::LogError("Wrong layer set: {0} {1}", Layers::LayerToName(gameObject().layer()),
                        layerName);
    SpriteRenderer* renderer = spriteRenderer.get();
    if (!renderer) return;
    if (!customColor && barConfigAsset)
        if (const BarDefine* define = barConfigAsset->GetBarDefine(barLayer))
            renderer->color = define->color;
    // The layer number doubles as the drawing order, so a bar on layer 3 covers one on layer 2 and
    // is picked before it.
    renderer->sortingOrder = static_cast<int>(barLayer);
}

void LevelEditorBoardHoleObject::OnValidate() {
    SetUniformScale(transform(), size);
    if (SceneObject* view = bonusHoleView.get()) view->SetActive(bonusHole);
}

void LevelEditorBoltObject::OnValidate() {
    SetUniformScale(transform(), size);
    if (SceneObject* view = lockView.get()) view->SetActive(isLock);
}

// Copies the position alone; the hole keeps its own rotation and scale. With no linked hole
// nothing happens.
void LevelEditorBoltObject::LateUpdate() {
    if (SceneObject* hole = linkedHole.get()) hole->transform().SetPosition(transform().position());
}

void LevelEditorBarHoleObject::OnValidate() {
    SetUniformScale(transform(), size);
    if (SpriteRenderer* renderer = spriteRenderer.get()) renderer->color = color;
    if (!viewOnly) Debug::LogWarning("Update linkedHole here");
}

void LevelEditorBarHoleObject::LateUpdate() {
    if (SceneObject* hole = linkedHole.get()) hole->transform().SetPosition(transform().position());
}

void LevelEditorHoleMaskObject::OnValidate() {
    SetUniformScale(transform(), size);
}

// Starts at the object itself and climbs through its parents, so a hit on a child resolves to the
// piece it belongs to. Returns null once the top is passed without a match.
LevelEditorObject* EditorObjectOf(SceneObject& object) {
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (auto* found = t->gameObject().GetComponent<LevelEditorObject>()) return found;
    return nullptr;
}
