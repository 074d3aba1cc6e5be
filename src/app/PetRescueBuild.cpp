/*
 * Builds the pet rescue of the game scene and hands it to the controller. AddPetRescue sets up the
 * pet layers before making any object, then adds the ground, and then a root object whose
 * component receives the burst and the target panel. The burst and the panel's items are
 * templates: functions that fill in an object when one is needed, not objects already in the
 * scene. The controller gets its pointer last, when the rescue is wired and active.
 */
#include "app/PetRescueBuild.h"

#include "app/EffectBuild.h"
#include "app/HudBuild.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "meta/pets/GameplayPetRescue.h"
#include "meta/pets/PetTargetItem.h"
#include "meta/pets/PetTargetPanel.h"

using namespace engine;

namespace {

// Freed pets land on the board's bottom rail and run along it.
constexpr float kGroundTop = Level::kShownPosition.y - 6.05f;
constexpr float kGroundThickness = 1;
// Centred on x = 0, so the ground reaches 30 units to either side.
constexpr float kGroundLength = 60;
// The panel hangs under the level plate.
// It reaches a little over the board's top rail, above where any piece may sit.
constexpr Vector2 kPanelPosition{0, -398};
// Shared by the plate and its items, so each item is as tall as the plate.
constexpr float kPanelHeight = 104;
constexpr float kIconSize = 92;
constexpr int kOrderBurst = 110;

void AddGround(Engine& engine) {
    SceneObject& ground = engine.CreateObject("Ground");
    ground.SetTag("Ground");
    ground.SetLayer(Layers::NameToLayer("Ground"));
    // The box is placed by its centre: with a thickness of 1 it goes half a unit lower, which
    // leaves its upper face exactly at kGroundTop.
    ground.transform().SetPosition({0, kGroundTop - kGroundThickness / 2, 0});
    ground.AddComponent<BoxCollider2D>().SetSize({kGroundLength, kGroundThickness});
}

// Stars and paper bits thrown up where a cage breaks, over the board and the freed pet.
Template RescueBurst() {
    return effect::Burst(
        "FX Pet Rescue", "UI", kOrderBurst,
        [](ParticleBurst& b) {
            b.sprite = Sprites::Get("fx_star");
            b.count = 18;
            b.lifetime = {0.6f, 1.0f};
            b.speed = {2.5f, 6};
            b.direction = 90;
            b.spread = 200;
            b.radius = 0.4f;
            b.gravity = 6;
            b.angularSpeed = {-300, 300};
            b.randomStartRotation = true;
            b.startSize = 0.42f;
            b.endSize = 0.12f;
            b.startColor = Color::white();
            // White with no opacity, so the pieces fade out without changing hue.
            b.endColor = {1, 1, 1, 0};
        },
        1.2f);
}

// One pet kind: its badge, the count under it on the right, the tick over it when done.
Template TargetItem() {
    // Everything is built under the root passed in, so the pointers stored in the item lead to
    // that root's own children.
    return {"PetTargetItem", [](SceneObject& root) {
                hud::Place(root, {0.5f, 0.5f}, {}, {PetTargetPanel::kItemWidth, kPanelHeight});
                auto& item = root.AddComponent<PetTargetItem>();
                Image& icon = hud::AddImage(root.transform(), "Icon", "pet_cat_target",
                                            {0.5f, 0.5f}, {0, 4}, {kIconSize, kIconSize});
                // The badge box is square; art of another shape keeps its proportions inside it.
                icon.preserveAspect = true;
                icon.raycastTarget = false;
                item.icon = &icon;
                item.numberText = &hud::AddLabel(root.transform(), "Number", "x1", {0.5f, 0.5f},
                                                 {38, -28}, {90, 50}, 40, Color::white(), 4);
                Image& tick = hud::AddImage(root.transform(), "Check", "icon_check", {0.5f, 0.5f},
                                            {36, -24}, {58, 58});
                tick.raycastTarget = false;
                tick.gameObject().SetActive(false);
                // The item holds the tick's object rather than its image, because the whole object
                // is switched on and off.
                item.chekedIcon = &tick.gameObject();
            }};
}

PetTargetPanel& AddTargetPanel(Transform& hud) {
    Image& plate = hud::AddImage(hud, "Pet Targets", "panel_inner", {0.5f, 1}, kPanelPosition,
                                 {PetTargetPanel::kMinWidth, kPanelHeight}, true);
    plate.raycastTarget = false;
    auto& panel = plate.gameObject().AddComponent<PetTargetPanel>();
    panel.panel = &RectOf(plate.gameObject());
    panel.petTargetItemTemplate = TargetItem();
    panel.petTargetItemParent = &plate.transform();
    // Starts hidden. The panel component sits on the plate itself, so it is inactive along with
    // it, and the rescue must hold its own pointer to reach it.
    plate.gameObject().SetActive(false);
    return panel;
}

} // namespace

void AddPetRescue(Engine& engine, Transform& hud, GameManager& controller) {
    GameplayPetRescue::SetUpPetLayers();
    AddGround(engine);
    SceneObject& root = engine.CreateObject("Pet Rescue");
    // Stays inactive until the burst and the panel are set, so the rescue never becomes active
    // without them.
    root.SetActive(false);
    // Cancels the release scale for children of this root: if kReleasedScale were 0.5, the root
    // would be scaled by 2, and a child at local scale 0.5 would come out at 1.
    const float unscale = 1 / GameplayPetRescue::kReleasedScale;
    root.transform().SetLocalScale({unscale, unscale, 1});
    auto& rescue = root.AddComponent<GameplayPetRescue>();
    rescue.vfxPetRescue = RescueBurst();
    rescue.petTargetPanel = &AddTargetPanel(hud);
    root.SetActive(true);
    // A plain pointer to a component on the root, so that object has to last as long as the
    // controller uses it.
    controller.gameplayPetRescue = &rescue;
}
