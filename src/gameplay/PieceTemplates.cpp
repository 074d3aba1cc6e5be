#include "gameplay/PieceTemplates.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/Turbine.h"
#include "meta/DevTool.h"
#include "meta/GameplayDevTool.h"

#include <bit>
#include <cstdint>
#include <memory>

using namespace engine;

namespace {

// Point-piece art is drawn at 70 % of its authored size (100 px per unit): a bolt 0.42 across.
constexpr float kArtScale = 0.7f;
// Bolts and board holes are scaled so that their 0.7 touch radius reaches 0.385 world units.
constexpr float kPointRootScale = 0.55f;
// Cancels the root's scale for art hung under it: 0.7 / 0.55 is about 1.27, and 0.55 × 1.27 brings
// a sprite back to 0.7 of its authored size.
constexpr float kPointViewScale = kArtScale / kPointRootScale;
// The bolt's solid shaft (bars bump into it) matches the hole cut through a plank: 0.154 world.
constexpr float kShaftRadius = 0.28f;
constexpr float kTurbineArtScale = 0.6f;
constexpr float kTurbineTouchRadius = 0.4f;
// The developer's touch flash: in, held, out (seconds).
constexpr float kDebugFlashFade = 0.5f;
constexpr float kDebugFlashHold = 1.f;

// Drawing order: holes under every bar (bar groups sort at their depth 1..10), keys and time
// items over the bars, bolts over everything on the board.
constexpr int kBoardHoleOrder = -50;
constexpr int kItemOrder = 50;
constexpr int kBoltOrder = 100;
// Inside a bar's group: the rim of a hole over the plank, a turbine over both.
constexpr int kRimOrder = 100;
constexpr int kTurbineOrder = 200;

// The fixed layer table's entries, looked up once.
struct PieceLayers {
    int bolt = Layers::NameToLayer("Bolt");
    int boardHole = Layers::NameToLayer("BoardHole");
    int item = Layers::NameToLayer("Item");
};

const PieceLayers& layers() {
    static const PieceLayers found;
    return found;
}

struct Art {
    SpriteRef bolt = Sprites::Get("bolt");
    SpriteRef boltLocked = Sprites::Get("bolt_locked");
    SpriteRef boltShadow = Sprites::Get("bolt_shadow");
    SpriteRef boltHighlight = Sprites::Get("bolt_highlight");
    SpriteRef padlock = Sprites::Get("padlock");
    SpriteRef boardHole = Sprites::Get("board_hole");
    SpriteRef holeLocked = Sprites::Get("hole_locked");
    SpriteRef holeBonus = Sprites::Get("hole_bonus");
    SpriteRef holeMask = Sprites::Get("hole_mask");
    SpriteRef barHole = Sprites::Get("bar_hole");
    SpriteRef key = Sprites::Get("key");
    SpriteRef timeItem = Sprites::Get("time_item");
    SpriteRef turbineBase = Sprites::Get("turbine_base");
    SpriteRef turbineBlades = Sprites::Get("turbine_blades");
};

// The sprites are fetched on the first call, not during static initialisation, and later calls
// share the same set.
const Art& art() {
    static const Art loaded;
    return loaded;
}

// A new object already sits at the origin at unit scale: those need no write.
bool IsOrigin(Vector3 p) {
    return std::bit_cast<uint32_t>(p.x) == 0 && std::bit_cast<uint32_t>(p.y) == 0 &&
           std::bit_cast<uint32_t>(p.z) == 0;
}

SceneObject& Child(SceneObject& parent, std::string name, Vector3 position = {}, float scale = 1) {
    SceneObject& child = parent.engine().CreateObject(std::move(name), &parent.transform());
    child.SetLayer(parent.layer());
    if (!IsOrigin(position)) child.transform().SetLocalPosition(position);
    if (scale != 1) child.transform().SetLocalScale({scale, scale, 1});
    return child;
}

SpriteRenderer& Sprite(SceneObject& object, const SpriteRef& sprite, int order) {
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = order;
    return renderer;
}

SortingGroup& Group(SceneObject& object, int order) {
    auto& group = object.AddComponent<SortingGroup>();
    group.sortingOrder = order;
    return group;
}

// A board hole's sorting group, put on before its first badge: the hole's art then sorts inside
// it, under the badges, where the group sorts as the art alone did.
void GroupHole(SceneObject& root) {
    if (!root.GetComponent<::BoardHole>() || root.GetComponent<SortingGroup>()) return;
    Group(root, kBoardHoleOrder);
    if (auto* art = root.GetComponent<SpriteRenderer>()) art->sortingOrder = 0;
}

// The developer's touch circle: 1.4 across at unit scale, the diameter of the 0.7 touch radius.
SpriteRenderer& DebugCircle(SceneObject& root) {
    GroupHole(root);
    SceneObject& circle = Child(root, "DebugCircle");
    SpriteRenderer& renderer = Sprite(circle, art().holeMask, 10);
    renderer.drawMode = SpriteDrawMode::Sliced;
    renderer.size = {2 * Bolt::DEFAULT_TOUCH_COLLIDER_SIZE, 2 * Bolt::DEFAULT_TOUCH_COLLIDER_SIZE};
    renderer.color = Color::clear();
    circle.SetActive(false);
    return renderer;
}

// A bolt's padlock badge, over its head.
SceneObject& BoltLockedIcon(SceneObject& view) {
    SceneObject& locked = Child(view, "Locked");
    Sprite(locked, art().boltLocked, 4);
    Sprite(Child(locked, "Padlock", {0.2f, -0.17f, 0}, 0.9f), art().padlock, 5);
    return locked;
}

// A bolt's highlight glow, under its view.
SceneObject& BoltHighlight(SceneObject& view) {
    SceneObject& glow = Child(view, "Highlight");
    Sprite(glow, art().boltHighlight, 2);
    return glow;
}

// A board hole's reward badge and padlock badge, under its root.
SceneObject& HoleRewardIcon(SceneObject& root) {
    GroupHole(root);
    SceneObject& reward = Child(root, "Reward", {}, kPointViewScale);
    Sprite(reward, art().holeBonus, 1);
    return reward;
}

SceneObject& HoleLockedIcon(SceneObject& root) {
    GroupHole(root);
    SceneObject& locked = Child(root, "Locked", {}, kPointViewScale);
    Sprite(locked, art().holeLocked, 2);
    Sprite(Child(locked, "Padlock", {}, 0.9f), art().padlock, 3);
    return locked;
}

// Where the lifted bolt's parts sit, in the bolt's own space.
constexpr Vector3 kShadowOffset{0.03f / kArtScale, -0.06f / kArtScale, 0};
constexpr Vector3 kLiftedShadowOffset{0.07f / kPointRootScale, -0.11f / kPointRootScale, 0};
constexpr float kLift = 0.12f / kPointRootScale;
constexpr float kLiftScale = 1.3f;
constexpr float kLiftTilt = 35;
constexpr float kUpTime = 0.15f;
constexpr float kDownTime = 0.12f;

// A lifted bolt's shadow, under its root, clear until the lift fades it in.
SceneObject& BoltSelect(SceneObject& root) {
    SceneObject& select = Child(root, "Select", kLiftedShadowOffset, kPointViewScale * 1.25f);
    Sprite(select, art().boltShadow, 0).color = {1, 1, 1, 0};
    return select;
}

// "Normal" rests in the hole; "Up" lifts the head off the board, grows and tilts it while its
// shadow drops away and spreads; "Down" puts it back.
struct BoltClips {
    std::shared_ptr<const AnimationClip> normal, up, down;
};

// `from` and `to` are lift amounts, 0 at rest and 1 fully lifted, and the clip runs between those
// two poses. At 1 the view sits 0.12 / 0.55, about 0.22, higher in root units and its scale grows
// from 1.27 to about 1.65.
AnimationClip BoltPose(std::string name, float length, float from, float to) {
    const auto pose = [](float t) {
        return std::pair{Vector3{0, kLift * t, 0},
                         Vector3{kPointViewScale * (1 + (kLiftScale - 1) * t),
                                 kPointViewScale * (1 + (kLiftScale - 1) * t), 1}};
    };
    const auto [fromAt, fromScale] = pose(from);
    const auto [toAt, toScale] = pose(to);
    AnimationClip clip{std::move(name), length, false, {}};
    const auto smooth = CurveInterpolation::Smooth;
    // The paths must match the child names made in BuildBolt. The two alpha tracks run opposite
    // ways, so the resting shadow fades out while the lifted one fades in.
    clip.Track(AnimatedProperty::LocalPosition, {{0, fromAt}, {length, toAt}}, smooth, "View")
        .Track(AnimatedProperty::LocalScale, {{0, fromScale}, {length, toScale}}, smooth, "View")
        .Track(AnimatedProperty::LocalEulerAngles,
               {{0, {kLiftTilt * from, 0, 0}}, {length, {kLiftTilt * to, 0, 0}}}, smooth, "View")
        .Track(AnimatedProperty::SpriteAlpha, {{0, {1 - from, 0, 0}}, {length, {1 - to, 0, 0}}},
               smooth, "View/Shadow")
        .Track(AnimatedProperty::SpriteAlpha, {{0, {from, 0, 0}}, {length, {to, 0, 0}}}, smooth,
               "Select");
    return clip;
}

// One set of clips is built on first use and shared by all bolts. "Normal" has both ends at 0, so
// its single sixtieth of a second just sets the rest pose; "Down" is "Up" reversed with a shorter
// time.
const BoltClips& boltClips() {
    static const BoltClips clips{
        std::make_shared<const AnimationClip>(
            BoltPose(std::string(Bolt::ANIM_NORMAL), 1.0f / 60.0f, 0, 0)),
        std::make_shared<const AnimationClip>(BoltPose(std::string(Bolt::ANIM_UP), kUpTime, 0, 1)),
        std::make_shared<const AnimationClip>(
            BoltPose(std::string(Bolt::ANIM_DOWN), kDownTime, 1, 0)),
    };
    return clips;
}

void BuildBar(SceneObject& root) {
    root.SetTag("Bar");
    auto& bar = root.AddComponent<::Bar>();
    bar.physicBody = &root.AddComponent<Rigidbody2D>();
    Group(root, 0);
    SceneObject& viewObject = Child(root, "View");
    SpriteRenderer& view = viewObject.AddComponent<SpriteRenderer>();
    view.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    bar.view = &view;
    bar.centerOfMass = Vector3::zero();
}

void BuildBolt(SceneObject& root) {
    const Art& a = art();
    const int layer = layers().bolt;
    root.SetTag("Bolt");
    root.SetLayer(layer);
    root.transform().SetLocalScale({kPointRootScale, kPointRootScale, 1});
    auto& bolt = root.AddComponent<::Bolt>();
    root.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
    auto& touch = root.AddComponent<CircleCollider2D>();
    touch.SetRadius(Bolt::DEFAULT_TOUCH_COLLIDER_SIZE);
    touch.SetIsTrigger(true);
    bolt.touchCollider = &touch;
    auto& shaft = root.AddComponent<CircleCollider2D>();
    shaft.SetRadius(kShaftRadius);
    // Solid once the level switches its colliders on, so that bars placed by the builder are
    // not pushed while the level is still being laid out.
    shaft.SetIsTrigger(true);
    bolt.boltCollider = &shaft;
    Group(root, kBoltOrder);

    SceneObject& view = Child(root, "View", {}, kPointViewScale);
    Sprite(view, a.bolt, 3);
    Sprite(Child(view, "Shadow", kShadowOffset), a.boltShadow, 1);
    bolt.normalView = &view;

    // The lifted shadow ("Select"), the highlight ("View/Highlight"), the padlock badge
    // ("View/Locked") and the touch circle ("DebugCircle") are made on first use.
    bolt.madeFromTemplate = true;

    auto& animator = root.AddComponent<Animator>();
    const BoltClips& clips = boltClips();
    animator.AddClip(clips.normal);
    animator.AddClip(clips.up);
    animator.AddClip(clips.down);
    bolt.animator = &animator;
}

void BuildBoardHole(SceneObject& root) {
    const Art& a = art();
    root.SetLayer(layers().boardHole);
    root.transform().SetLocalScale({kPointRootScale, kPointRootScale, 1});
    auto& hole = root.AddComponent<::BoardHole>();
    auto& touch = root.AddComponent<CircleCollider2D>();
    touch.SetRadius(BoardHole::DEFAULT_TOUCH_COLLIDER_SIZE);
    touch.SetIsTrigger(true);
    hole.touchCollider = &touch;

    // The hole's art on the root, drawn as a "View" child at the view scale would be. Alone it
    // sorts at the hole's order; the group that keeps the badges over it comes with the first.
    Sprite(root, a.boardHole, kBoardHoleOrder).drawScale = kPointViewScale;
    // The reward and padlock badges ("Reward", "Locked") and the touch circle ("DebugCircle")
    // are made on first use.
    hole.madeFromTemplate = true;
}

void BuildBoardMask(SceneObject& root) {
    root.transform().SetLocalScale({kArtScale, kArtScale, 1});
    root.AddComponent<SpriteMask>().sprite = art().holeMask;
    // The rim is drawn by the mask's own object, where a child at its origin would draw it.
    Sprite(root, art().barHole, kRimOrder);
}

template <class Item>
Item& BuildItem(SceneObject& root, const char* tag) {
    root.SetTag(tag);
    root.SetLayer(layers().item);
    auto& item = root.AddComponent<Item>();
    Group(root, kItemOrder);
    return item;
}

void BuildKey(SceneObject& root) {
    auto& key = BuildItem<::Key>(root, "Key");
    const SpriteRef& sprite = art().key;
    Sprite(Child(root, "View", {}, kArtScale), sprite, 0);
    auto& collider = root.AddComponent<BoxCollider2D>();
    // The root is unscaled, so the sprite's bounds are multiplied by the same 0.7 as the view.
    // Without a sprite the fallback equals one of 1.1 by 0.6 units: 1.1 × 0.7 = 0.77 and 0.6 × 0.7
    // = 0.42.
    collider.SetSize(sprite ? sprite->boundsSize() * kArtScale : Vector2{0.77f, 0.42f});
    collider.SetIsTrigger(true);
    key.itemCollider = &collider;
}

void BuildTimeItem(SceneObject& root) {
    auto& item = BuildItem<::TimeItem>(root, "Item");
    const SpriteRef& sprite = art().timeItem;
    Sprite(Child(root, "View", {}, kArtScale), sprite, 0);
    auto& collider = root.AddComponent<CircleCollider2D>();
    // Half the drawn width; the fallback fits a sprite 0.9 units wide, since 0.9 × 0.7 / 2 =
    // 0.315.
    collider.SetRadius(sprite ? sprite->boundsSize().x * kArtScale / 2 : 0.315f);
    collider.SetIsTrigger(true);
    item.itemCollider = &collider;
}

void BuildTurbine(SceneObject& root) {
    const Art& a = art();
    root.SetLayer(layers().bolt);
    auto& turbine = root.AddComponent<::Turbine>();
    root.AddComponent<Rigidbody2D>();
    auto& touch = root.AddComponent<CircleCollider2D>();
    touch.SetRadius(kTurbineTouchRadius);
    touch.SetIsTrigger(true);
    turbine.circleCollider = &touch;
    Group(root, kTurbineOrder);
    Sprite(Child(root, "Base", {}, kTurbineArtScale), a.turbineBase, 0);
    SceneObject& blades = Child(root, "Blades", {}, kTurbineArtScale);
    Sprite(blades, a.turbineBlades, 1);
    turbine.rotateTarget = &blades;
}

} // namespace

SpriteRenderer* PieceTemplates::RimOf(SceneObject& mask) {
    if (auto* rim = mask.GetComponent<SpriteRenderer>()) return rim;
    if (mask.transform().childCount() == 0) return nullptr;
    return mask.transform().GetChild(0)->gameObject().GetComponent<SpriteRenderer>();
}

SpriteRenderer& PieceTemplates::AddDebugCircle(SceneObject& root) {
    return DebugCircle(root);
}

SpriteRenderer* PieceTemplates::FindOrAddDebugCircle(SceneObject& root, bool fromTemplate) {
    // Searching by name first keeps a second circle from being added on repeat calls. An existing
    // child without a renderer yields null, not a new circle.
    if (Transform* area = root.transform().Find("DebugCircle"))
        return area->gameObject().GetComponent<SpriteRenderer>();
    return fromTemplate ? &AddDebugCircle(root) : nullptr;
}

void PieceTemplates::ResetTouchArea(SceneObject& root, Ref<SpriteRenderer>& debugTouchArea,
                                    CircleCollider2D* touch, float defaultRadius) {
    if (!debugTouchArea) debugTouchArea = FindOrAddDebugCircle(root, false);
    if (SpriteRenderer* area = debugTouchArea.get()) {
        area->gameObject().SetActive(GameplayDevTool::DebugTouch());
        area->color = Color::clear();
    }
    // The override replaces the 0.7 the pieces are scaled for, so it is in the piece's own units.
    if (touch) touch->SetRadius(TouchSizeOverride(root).value_or(defaultRadius));
}

std::optional<float> PieceTemplates::TouchSizeOverride(const SceneObject& root) {
    // Inside this class the plain names Bolt and BoardHole mean the template accessors, so the
    // leading :: is needed to reach the piece classes.
    if (root.GetComponent<::Bolt>()) return DevTool::BoltTouchColliderSize();
    if (root.GetComponent<::BoardHole>()) return DevTool::HoleTouchColliderSize();
    return std::nullopt;
}

void PieceTemplates::FlashDebugTouch(SceneObject& root, Ref<SpriteRenderer>& debugTouchArea,
                                     bool fromTemplate) {
    if (!debugTouchArea) debugTouchArea = FindOrAddDebugCircle(root, fromTemplate);
    SpriteRenderer* area = debugTouchArea.get();
    if (!GameplayDevTool::DebugTouch() || !area) return;
    SceneObject& circle = area->gameObject();
    circle.SetActive(true);
    // Stops a flash still running from an earlier tap, which would otherwise fight the new one
    // over the same alpha.
    Tweens::Kill(area);
    const std::optional<float> size = TouchSizeOverride(root);
    // The circle is drawn for a radius of 0.7, so an override of 1.05 scales it by 1.5; without an
    // override it stays at 1.
    const float scale = size ? *size / Bolt::DEFAULT_TOUCH_COLLIDER_SIZE : 1.f;
    circle.transform().SetLocalScale({scale, scale, 1});
    area->color = {0, 1, 0, 0};
    // The tween callbacks outlive this call, so they hold a checked handle instead of the raw
    // pointer and do nothing once the renderer is gone.
    const Ref<SpriteRenderer> target = area;
    const auto fade = [target](float to) {
        return Tweens::To<float>([target] { return target ? target->color.a : 0.f; },
                                 [target](float a) {
                                     if (SpriteRenderer* r = target.get()) r->color.a = a;
                                 },
                                 to, kDebugFlashFade);
    };
    // The sequence ends at zero alpha but leaves the circle object active. Setting the renderer as
    // target is what lets the Kill above find this sequence on the next tap.
    Tweens::NewSequence()
        .Append(fade(1))
        .AppendInterval(kDebugFlashHold)
        .Append(fade(0))
        .SetTarget(area)
        .SetLink(circle);
}

SceneObject& PieceTemplates::AddBoltLockedIcon(SceneObject& view) {
    return BoltLockedIcon(view);
}

SceneObject& PieceTemplates::AddBoltSelect(SceneObject& root) {
    return BoltSelect(root);
}

SceneObject& PieceTemplates::AddBoltHighlight(SceneObject& view) {
    return BoltHighlight(view);
}

SceneObject& PieceTemplates::AddHoleRewardIcon(SceneObject& root) {
    return HoleRewardIcon(root);
}

SceneObject& PieceTemplates::AddHoleLockedIcon(SceneObject& root) {
    return HoleLockedIcon(root);
}

// The function-local static is constructed once, on the first call, so callers may keep the
// returned reference; the other accessors work the same way.
const Template& PieceTemplates::Bar() {
    static const Template t{"Bar", BuildBar};
    return t;
}

const Template& PieceTemplates::Bolt() {
    static const Template t{"Bolt", BuildBolt};
    return t;
}

const Template& PieceTemplates::BoardHole() {
    static const Template t{"BoardHole", BuildBoardHole};
    return t;
}

const Template& PieceTemplates::BoardMask() {
    static const Template t{"BoardMask", BuildBoardMask};
    return t;
}

const Template& PieceTemplates::Key() {
    static const Template t{"Key", BuildKey};
    return t;
}

const Template& PieceTemplates::TimeItem() {
    static const Template t{"TimeItem", BuildTimeItem};
    return t;
}

const Template& PieceTemplates::Turbine() {
    static const Template t{"Turbine", BuildTurbine};
    return t;
}
