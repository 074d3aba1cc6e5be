/*
 * Builds the demo board from sprites and the scenes helpers. SetUpDemoScene adds the camera, walls
 * and layer separation first, then makes each plank and dresses its first child. Sorting orders
 * set the depth, back to front: background -200, board -100, board holes -50, planks by layer,
 * bolts 1000.
 */
#include "app/DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/PlankScene.h"

#include <fmt/format.h>

using namespace engine;

namespace {

// Plank colours by bar layer.
constexpr Color kLayerColors[] = {
    {0.93f, 0.33f, 0.29f}, {0.27f, 0.60f, 0.93f}, {0.99f, 0.76f, 0.22f}, {0.42f, 0.78f, 0.35f},
    {0.67f, 0.45f, 0.90f}, {0.98f, 0.55f, 0.20f}, {0.25f, 0.80f, 0.78f}, {0.95f, 0.45f, 0.70f},
    {0.60f, 0.62f, 0.66f}, {0.55f, 0.38f, 0.25f},
};

SpriteRenderer& AddSprite(Engine& e, const char* name, const char* sprite, Transform* parent,
                          Vector2 at, int order) {
    SceneObject& o = e.CreateObject(name, parent);
    o.transform().SetLocalPosition({at.x, at.y, 0});
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprites::Get(sprite);
    r.sortingOrder = order;
    return r;
}

} // namespace

void SetUpDemoScene(Engine& e) {
    scenes::AddCameraAndWalls(e);
    scenes::SeparateBarLayers();
    // Covers the camera's view, 9.28 x 16.5 units on a 9:16 screen.
    AddSprite(e, "Background", "background_game", nullptr, {0, 0}, -200)
        .transform()
        .SetLocalScale({0.86f, 0.86f, 1});
    AddSprite(e, "Board", "board", nullptr, {0, 0}, -100);
    for (const scenes::PlankSpec& spec : scenes::DemoPlanks()) {
        scenes::Plank plank = scenes::AddPlank(e, spec);
        Transform& root = plank.object->transform();
        auto& group = plank.object->AddComponent<SortingGroup>();
        // Layer 3 gives 30, above the board holes and below the bolts.
        group.sortingOrder = spec.barLayer * 10;
        SceneObject* view = root.childCount() > 0 ? &root.GetChild(0)->gameObject() : nullptr;
        // A plank without a child gets no sprite, and no holes or bolts either.
        if (!view) continue;
        auto& look = view->AddComponent<SpriteRenderer>();
        look.sprite = Sprites::Get("plank");
        look.drawMode = SpriteDrawMode::Sliced;
        look.size = {spec.length + 0.1f, 0.7f};
        // Layer 1 takes the first colour and layer 11 wraps round to it; the index is valid only
        // from layer 1 up.
        look.color = kLayerColors[(spec.barLayer - 1) % 10];
        for (size_t i = 0; i < spec.pins.size(); ++i) {
            // Pins are world points. The plank's hole is its child and needs a local point, so it
            // moves with the plank; the board hole and bolt have no parent and keep the world
            // point.
            const Vector3 local = root.InverseTransformPoint(spec.pins[i]);
            AddSprite(e, "Hole", "bar_hole", &root, {local.x, local.y}, 1);
            AddSprite(e, "Board hole", "board_hole", nullptr, spec.pins[i], -50);
            AddSprite(e, fmt::format("Bolt {}", i + 1).c_str(), "bolt", nullptr, spec.pins[i],
                      1000);
        }
    }
}
