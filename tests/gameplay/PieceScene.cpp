/*
 * Builds gameplay pieces for the tests straight from the piece templates and wires them together
 * by hand. Pieces go under one root object: planks first, then the bolts and turbines that fasten
 * to them, because a bolt looks up the planks at its point at the moment it is added and a turbine
 * is given its plank. A Level component can then be put on that root. Physics layer, sorting order
 * and colour entry of a plank follow from its layer number. The last methods read back what a run
 * produced, namely live objects by name and recorded sounds.
 */
#include "PieceScene.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsUtils.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PieceTemplates.h"
#include "gameplay/Turbine.h"
#include "level/BarConfigAsset.h"
#include "level/LevelConfigAsset.h"
#include "meta/GameService.h"
#include "scenes/PlankScene.h"

#include <fmt/format.h>

using namespace engine;

namespace gameplay_test {

PieceScene::PieceScene() : config_(std::make_shared<BarConfigAsset>()) {
    Log::SetStderr(false);
    PlayerPrefs::Use(std::make_shared<Preferences>(""));
    // Layer numbers 1 to 10 get an entry whose red grows with the number: 3 gives red 0.3 and 10
    // gives red 1.
    for (int deep = 1; deep <= 10; ++deep)
        config_->barDefines.push_back(
            {static_cast<BarLayer>(deep), Color{0.1f * static_cast<float>(deep), 0.5f, 0.2f}});
    scenes::AddCameraAndWalls(engine());
    root_ = &engine().CreateObject("Level");
}

PieceScene::~PieceScene() {
    // The preferences are installed through a static call, so they are taken out again here and do
    // not outlive the scene.
    PlayerPrefs::Use(nullptr);
}

Bar& PieceScene::AddBar(const std::string& name, Vector2 at, float length, int deep, float angle) {
    // The plank is made far from the board and moved to its place further down, once its layer and
    // shape are set.
    SceneObject& object = Instantiate(PieceTemplates::Bar(), {999, 999, 0}, Quaternion::identity(),
                                      &root_->transform());
    object.SetName(name);
    Bar& bar = *object.GetComponent<Bar>();
    // Number 1 maps to the layer named "Bar1". The view object needs the layer too, because the
    // collider is added there and not on the plank's root.
    const int layer = Layers::NameToLayer(fmt::format("Bar{}", deep));
    object.SetLayer(layer);
    SpriteRenderer& view = *bar.view;
    view.gameObject().SetLayer(layer);
    object.GetComponent<SortingGroup>()->sortingOrder = deep;
    bar.barConfigAsset = config_;
    bar.SetPieceConfigId("Bar");
    view.sprite = Sprites::Get("plank");
    view.drawMode = SpriteDrawMode::Sliced;
    view.size = {length, kPlankThickness};
    auto& collider = view.gameObject().AddComponent<PolygonCollider2D>();
    // The corners are measured from the plank's centre, counter-clockwise: length 3 and thickness
    // 0.7 give x from -1.5 to 1.5 and y from -0.35 to 0.35.
    const float x = length / 2, y = kPlankThickness / 2;
    collider.SetPoints({{-x, -y}, {x, -y}, {x, y}, {-x, y}});
    bar.polygonCollider = &collider;
    object.transform().SetPositionAndRotation(at, Quaternion::Euler(0, 0, angle));
    // Comes last, when the collider is assigned and the plank stands at its final position and
    // angle.
    bar.ActiveCollider();
    return bar;
}

void PieceScene::AddMarker(Bar& bar, Vector2 at) {
    SceneObject& mask = Instantiate(PieceTemplates::BoardMask(), &root_->transform());
    mask.transform().SetPosition(at);
    // Passing true keeps the world position while the parent changes, so the mask stays at the
    // given point on a turned plank and moves with the plank from then on.
    mask.transform().SetParent(&bar.transform(), true);
    if (SpriteRenderer* rim = PieceTemplates::RimOf(mask)) rim->color = bar.view->color;
    bar.holes.emplace_back(&mask);
}

Bolt& PieceScene::AddBolt(const std::string& name, Vector2 at) {
    SceneObject& object =
        Instantiate(PieceTemplates::Bolt(), at, Quaternion::identity(), &root_->transform());
    object.SetName(name);
    Bolt& bolt = *object.GetComponent<Bolt>();
    // Planks added after this call are not hinged. A bolt over two planks gets two hinges, two
    // masks and two board holes of the same name; over bare board it gets none of them.
    for (Bar* bar : PhysicsUtils::GetCircleCast<Bar>(at, 0.14f, false)) {
        AddMarker(*bar, at);
        Instantiate(PieceTemplates::BoardHole(), at, Quaternion::identity(), &root_->transform())
            .SetName(name + " hole");
        object.AddComponent<HingeJoint2D>().SetConnectedBody(bar->physicBody.get());
        bar->AddConnectedObject(&bolt);
    }
    bolt.ActiveCollider();
    return bolt;
}

BoardHole& PieceScene::AddHole(const std::string& name, Vector2 at) {
    SceneObject& object =
        Instantiate(PieceTemplates::BoardHole(), at, Quaternion::identity(), &root_->transform());
    object.SetName(name);
    return *object.GetComponent<BoardHole>();
}

Key& PieceScene::AddKey(Vector2 at) {
    return *Instantiate(PieceTemplates::Key(), at, Quaternion::identity(), &root_->transform())
                .GetComponent<Key>();
}

TimeItem& PieceScene::AddTimeItem(Vector2 at) {
    return *Instantiate(PieceTemplates::TimeItem(), at, Quaternion::identity(), &root_->transform())
                .GetComponent<TimeItem>();
}

Turbine& PieceScene::AddTurbine(Bar& bar, Vector2 at, float power) {
    // The turbine becomes a child of the plank, and its hinge must exist before Init, which takes
    // it as an argument.
    SceneObject& object =
        Instantiate(PieceTemplates::Turbine(), at, Quaternion::identity(), &bar.transform());
    auto& joint = object.AddComponent<HingeJoint2D>();
    joint.SetConnectedBody(bar.physicBody.get());
    Turbine& turbine = *object.GetComponent<Turbine>();
    turbine.Init(&bar, &joint, power);
    bar.AddConnectedObject(&turbine);
    return turbine;
}

Level& PieceScene::InitLevel() {
    // Call this once, since it adds a component to the root; the tests place their pieces before
    // it.
    Level& level = root_->AddComponent<Level>();
    level.Init();
    return level;
}

GameManager& PieceScene::AddGameManager(Vector2 timerAt) {
    GameService::Instance()->SetLevelConfigAsset(std::make_shared<LevelConfigAsset>());
    SceneObject& object = engine().CreateObject("GameManager");
    // The object stays inactive until the effect templates and the fly target are set, so that
    // activation finds them filled in.
    object.SetActive(false);
    auto& manager = object.AddComponent<GameManager>();
    // The empty builders add nothing to the effects, which is enough for Effects to find them by
    // name.
    manager.vfxPieceDrop = Template{"PieceDrop", [](SceneObject&) {}};
    manager.vfxBarImpact = Template{"Impact", [](SceneObject&) {}};
    SceneObject& flyTarget = engine().CreateObject("TimerFlyTarget");
    flyTarget.transform().SetPosition(timerAt);
    manager.timerFlyTarget = &flyTarget;
    object.SetActive(true);
    return manager;
}

namespace {
void Collect(Transform& t, const std::string& name, std::vector<SceneObject*>& out) {
    // An inactive object ends the search of its whole branch. A match does not: its children are
    // still searched, and parents come before their children in the result.
    if (!t.gameObject().activeInHierarchy()) return;
    if (t.gameObject().name() == name) out.push_back(&t.gameObject());
    for (Transform* child : t.children())
        Collect(*child, name, out);
}
} // namespace

std::vector<SceneObject*> PieceScene::Effects(const std::string& name) {
    std::vector<SceneObject*> out;
    for (Transform* top : engine().AllRoots())
        Collect(*top, name, out);
    return out;
}

std::vector<std::string> PieceScene::Sounds() {
    // The list starts from the first recorded clip at each call, so compare sizes to learn what is
    // new.
    std::vector<std::string> out;
    for (const AudioEvent& e : h_.engine().recordingAudio()->Plays())
        out.push_back(e.clip);
    return out;
}

} // namespace gameplay_test
