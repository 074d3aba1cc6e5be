/*
 * Builds the pieces that the editor places, each from a function that fills an empty root object.
 * The function adds the editor component, a sprite and a trigger collider, then stores references
 * to these parts in the component so that its OnValidate can reach them. The manager's picks rely
 * on the root having both a collider and a renderer with a sorting order. Bars need a config and
 * get a template per call, while the other kinds share one static template each.
 */
#include "gameplay/editor/LevelEditorTemplates.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/editor/LevelEditorObjects.h"
#include "level/BarConfigAsset.h"

using namespace engine;

namespace {

// Drawing order of the editor's objects: holes under the bars (1..10), masks and keys over them,
// bolts over everything.
constexpr int kHoleOrder = -1;
constexpr int kMaskOrder = 50;
constexpr int kKeyOrder = 60;
constexpr int kBoltOrder = 100;

// Returns the new renderer so that a builder can store it or adjust it further.
SpriteRenderer& Draw(SceneObject& o, const char* name, int order, float scale) {
    auto& renderer = o.AddComponent<SpriteRenderer>();
    renderer.sprite = Sprites::Get(name);
    renderer.sortingOrder = order;
    renderer.drawScale = scale;
    return renderer;
}

// The badge starts hidden; the owner's OnValidate switches it on when its flag is set.
SceneObject& Badge(SceneObject& root, const char* name, const char* sprite, int order) {
    SceneObject& badge = root.engine().CreateObject(name, &root.transform());
    Draw(badge, sprite, order, LevelEditorTemplates::kArtScale);
    badge.SetActive(false);
    return badge;
}

// A trigger reports overlaps without pushing, so a bolt can sit exactly on its hole and over bars.
CircleCollider2D& PointCollider(SceneObject& root) {
    auto& circle = root.AddComponent<CircleCollider2D>();
    circle.SetRadius(LevelEditorTemplates::kPointRadius);
    circle.SetIsTrigger(true);
    return circle;
}

void BuildHole(SceneObject& root) {
    auto& hole = root.AddComponent<LevelEditorBoardHoleObject>();
    Draw(root, "board_hole", kHoleOrder, LevelEditorTemplates::kArtScale);
    PointCollider(root);
    // One above the hole is order 0, which is still under the lowest bar at 1.
    hole.bonusHoleView = &Badge(root, "Bonus", "hole_bonus", kHoleOrder + 1);
}

void BuildBolt(SceneObject& root) {
    auto& bolt = root.AddComponent<LevelEditorBoltObject>();
    bolt.spriteRenderer = &Draw(root, "bolt", kBoltOrder, LevelEditorTemplates::kArtScale);
    bolt.circleCollider = &PointCollider(root);
    bolt.lockView = &Badge(root, "Lock", "bolt_locked", kBoltOrder + 1);
}

void BuildHoleMask(SceneObject& root) {
    auto& mask = root.AddComponent<LevelEditorBarHoleObject>();
    mask.spriteRenderer = &Draw(root, "bar_hole", kMaskOrder, LevelEditorTemplates::kArtScale);
    mask.circleCollider = &PointCollider(root);
    SceneObject& cut = root.engine().CreateObject("Cut", &root.transform());
    // Dividing by 0.5 cancels the local scale that OnValidate sets from the cut's default size:
    // 0.7 / 0.5 = 1.4, and 1.4 * 0.5 = 0.7 again. Changing that default size means changing this
    // divisor. The cut has no collider, so clicks land on the root's circle.
    Draw(cut, "hole_mask", kMaskOrder - 1, LevelEditorTemplates::kArtScale / 0.5f);
    cut.AddComponent<LevelEditorHoleMaskObject>().OnValidate();
}

void BuildKey(SceneObject& root) {
    // The base component is enough, as a key has no settings of its own; its kind must then be set
    // by hand.
    auto& key = root.AddComponent<LevelEditorObject>();
    key.objectType = CurrentObjectType::Key;
    SpriteRenderer& view = Draw(root, "key", kKeyOrder, LevelEditorTemplates::kArtScale);
    auto& box = root.AddComponent<BoxCollider2D>();
    // Matches the box to the art as drawn, and uses a fixed size if the sprite is not available.
    box.SetSize(view.sprite ? view.sprite->boundsSize() * LevelEditorTemplates::kArtScale
                            : Vector2{0.77f, 0.42f});
    box.SetIsTrigger(true);
}

} // namespace

Template LevelEditorTemplates::Bar(std::shared_ptr<const BarConfigAsset> config) {
    // Captures the shared pointer by value, so the config lives at least as long as the template.
    return {"editor_Bar", [config](SceneObject& root) {
                auto& bar = root.AddComponent<LevelEditorBarObject>();
                bar.barConfigAsset = config;
                SpriteRenderer& view = Draw(root, "plank", 1, 1);
                // The bar's `size` sets the renderer's size, and slicing stretches the plank's
                // middle while keeping its ends in shape.
                view.drawMode = SpriteDrawMode::Sliced;
                bar.spriteRenderer = &view;
                auto& box = root.AddComponent<BoxCollider2D>();
                box.SetIsTrigger(true);
                bar.boxCollider2D = &box;
                // Must come after the renderer and box are stored, since OnValidate skips
                // references that are unset. It gives both the default 4 x 1 size and replaces the
                // order 1 passed above with the bar's layer number.
                bar.OnValidate();
            }};
}

const Template& LevelEditorTemplates::BoardHole() {
    static const Template t{"editor_BoardHole", BuildHole};
    return t;
}

const Template& LevelEditorTemplates::Bolt() {
    static const Template t{"editor_Bolt", BuildBolt};
    return t;
}

const Template& LevelEditorTemplates::HoleMask() {
    static const Template t{"editor_HoleMask", BuildHoleMask};
    return t;
}

const Template& LevelEditorTemplates::Key() {
    static const Template t{"editor_Key", BuildKey};
    return t;
}
