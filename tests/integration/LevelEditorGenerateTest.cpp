// The level editor's scene: placing each kind of object with the pointer, moving and deleting
// them, and generating a level made of the same pieces the level builder makes from a document
// of the same layout.

#include "support/HeadlessRun.h"

#include "app/EditorScene.h"
#include "engine/core/Camera.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/Level.h"
#include "gameplay/editor/LevelEditorCreator.h"
#include "gameplay/editor/LevelEditorInspector.h"
#include "gameplay/editor/LevelEditorManager.h"
#include "gameplay/editor/LevelEditorObjects.h"
#include "level/LevelXmlReader.h"
#include "scenes/game/LevelDocument.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One generated or built piece: its kind, where it is and what else a player would see of it.
struct PieceInfo {
    std::string kind;
    // World position, compared with a tolerance, unlike the traits.
    Vector2 at;
    // Compared as exact text, so numbers in it are rounded when they are written.
    std::string traits;
};

// Googletest finds this by its name and argument type and uses it in PrintToString for the failure
// messages.
void PrintTo(const PieceInfo& p, std::ostream* os) {
    *os << p.kind << " at (" << p.at.x << ", " << p.at.y << ") " << p.traits;
}

std::string Format2(Vector2 v) {
    // Adding 0 turns a negative zero into a positive one, which would otherwise print as "-0.00"
    // and break the text comparison.
    return fmt::format("({:.2f}, {:.2f})", v.x + 0.f, v.y + 0.f);
}

std::vector<PieceInfo> Describe(SceneObject& root) {
    std::vector<PieceInfo> pieces;
    auto at = [](const Component& c) {
        const Vector3 p = c.transform().position();
        return Vector2{p.x, p.y};
    };
    for (Bar* bar : root.GetComponentsInChildren<Bar>()) {
        std::vector<std::string> holes;
        for (const Ref<SceneObject>& hole : bar->holes) {
            // Hole places are written relative to the bar. A bolt at (-1.1, -1) on the bar at
            // (0.5, -1) gives (-1.60, 0.00), whatever the bar's own place.
            const Vector3 local =
                bar->transform().InverseTransformPoint(hole->transform().position());
            holes.push_back(Format2({local.x, local.y}));
        }
        // The two ways of building may cut the holes in a different order, so the texts are
        // sorted.
        std::sort(holes.begin(), holes.end());
        const SpriteRenderer& view = *bar->view;
        pieces.push_back(
            {"Bar", at(*bar),
             fmt::format("{} view {} {} colour {:.2f},{:.2f},{:.2f} order {} piece {} sliced {} "
                         "holes [{}] simulated {}",
                         Layers::LayerToName(bar->gameObject().layer()),
                         Layers::LayerToName(view.gameObject().layer()), Format2(view.size),
                         view.color.r, view.color.g, view.color.b, view.sortingOrder,
                         bar->PieceConfigId(), view.drawMode == SpriteDrawMode::Sliced,
                         fmt::join(holes, " "), bar->physicBody->simulated())});
    }
    for (Bolt* bolt : root.GetComponentsInChildren<Bolt>()) {
        std::vector<std::string> to;
        // Joints are told apart by the layer of the body they hold, since the two levels share no
        // objects to compare. Joints without a connected body are left out.
        for (HingeJoint2D* joint : bolt->gameObject().GetComponents<HingeJoint2D>())
            if (Rigidbody2D* body = joint->connectedBody())
                to.push_back(Layers::LayerToName(body->gameObject().layer()));
        std::sort(to.begin(), to.end());
        pieces.push_back({"Bolt", at(*bolt),
                          fmt::format("joints [{}] locked {} connected to {} bars",
                                      fmt::join(to, " "), bolt->Locked, to.size())});
    }
    for (BoardHole* hole : root.GetComponentsInChildren<BoardHole>())
        pieces.push_back({"BoardHole", at(*hole), fmt::format("reward {}", hole->Reward)});
    for (Key* key : root.GetComponentsInChildren<Key>())
        pieces.push_back({"Key", at(*key), ""});
    return pieces;
}

// Every expected piece has its own counterpart of the same kind and traits within 0.02.
void ExpectSamePieces(const std::vector<PieceInfo>& expected, const std::vector<PieceInfo>& got) {
    // A wrong count does not end the check, so the messages below can still name the pieces that
    // differ.
    EXPECT_EQ(got.size(), expected.size());
    // A piece can be matched once, so two identical bolts need two counterparts.
    std::vector<bool> used(got.size(), false);
    for (const PieceInfo& want : expected) {
        bool found = false;
        for (size_t i = 0; i < got.size() && !found; ++i) {
            // Kind and traits must agree exactly; distance is the one thing allowed to differ.
            if (used[i] || got[i].kind != want.kind || got[i].traits != want.traits) continue;
            if (Vector2::Distance(got[i].at, want.at) > 0.02f) continue;
            used[i] = found = true;
        }
        if (!found) ADD_FAILURE() << "no generated counterpart of " << testing::PrintToString(want);
    }
    for (size_t i = 0; i < got.size(); ++i)
        if (!used[i])
            ADD_FAILURE() << "generated but not built: " << testing::PrintToString(got[i]);
}

// The layout both ways: two planks pinned by two bolts each, a free hole, a reward hole, a key.
constexpr float kLength = 4;
// Shared with the document cells, so the bars of both layouts have the same thickness.
constexpr float kThickness = scenes::kPlankThickness;
const Vector2 kTopBar{0, 2}, kLowBar{0.5f, -1};
// The first two lie 1.6 either side of the top bar's centre, the last two 1.6 either side of the
// low bar's: 0.5 - 1.6 = -1.1 and 0.5 + 1.6 = 2.1. With a bar reaching 2 each way, every bolt is
// 0.4 inside an end.
const Vector2 kBolts[] = {{-1.6f, 2}, {1.6f, 2}, {-1.1f, -1}, {2.1f, -1}};
const Vector2 kHole{0, -4}, kRewardHole{2, -4}, kKey{-2, -3};

std::vector<PieceInfo> BuiltByTheBuilder() {
    // A run of its own keeps the reference level apart from the editor scene. The result is made
    // of plain values, so it outlives the run.
    HeadlessRun run("editor-builder");
    SceneObject& reader = Instantiate(LevelXmlReader::Template());
    // Layers 1 and 2 here answer to bar types 0 and 1 in the editor, which count from zero.
    std::vector<scenes::LevelCell> cells{scenes::BarCell("p1", kTopBar, kLength, 1),
                                         scenes::BarCell("p2", kLowBar, kLength, 2)};
    for (size_t i = 0; i < std::size(kBolts); ++i)
        cells.push_back(scenes::BoltCell("b" + std::to_string(i), kBolts[i]));
    cells.push_back(scenes::HoleCell("h1", kHole));
    cells.push_back(scenes::HoleCell("h2", kRewardHole, true));
    cells.push_back(scenes::KeyCell("k1", kKey));
    auto built = reader.GetComponent<LevelXmlReader>()->Read(scenes::LevelDocument(cells));
    EXPECT_TRUE(built.ok());
    // A few frames pass so that the new pieces are set up before they are described.
    run.headless().Frames(3);
    return Describe(reader);
}

class LevelEditorScene : public testing::Test {
protected:
    LevelEditorScene() {
        SetUpEditorScene(run.engine());
        // One frame lets the scene's components start before the manager is used.
        run.headless().Frame();
        manager = FindObjectOfType<LevelEditorManager>();
    }

    LevelEditorObject& Place(CurrentObjectType type, Vector2 at) {
        manager->currentObjectType = type;
        manager->Add(at);
        // Returns the object added last. For a bolt that is its board hole and not the bolt,
        // because a bolt adds both in that order.
        return *manager->gameObjects.back();
    }
    LevelEditorBarObject& PlaceBar(Vector2 at, int barType) {
        manager->currentBarType = barType;
        // A cast to a reference throws if the object is of another kind, so no null check is
        // needed.
        auto& bar = dynamic_cast<LevelEditorBarObject&>(Place(CurrentObjectType::Bar, at));
        bar.size = {kLength, kThickness};
        // The size is written straight into the field, so OnValidate has to be called to apply it.
        bar.OnValidate();
        return bar;
    }
    void Generate() {
        manager->StartGenerate();
        // Generating goes on over several frames, so its result must not be read right after the
        // start.
        run.headless().Frames(6);
    }
    SceneObject& Creator() { return manager->creator->gameObject(); }
    // Pointer events through the camera, one frame each.
    void Pointer(PointerPhase phase, Vector2 world) {
        // The pointer takes screen coordinates, so the point is converted through the camera as it
        // stands at this moment. Once a drag has moved the camera, the same world point gives
        // another screen point.
        const Vector3 s = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        run.headless().Pointer(phase, {s.x, s.y});
    }

    HeadlessRun run{"editor"};
    LevelEditorManager* manager = nullptr;
};

TEST_F(LevelEditorScene, GeneratesTheSamePiecesTheBuilderMakesOfTheSameLayout) {
    // Built first, so a failure in the builder shows before the editor is involved.
    const std::vector<PieceInfo> expected = BuiltByTheBuilder();
    ASSERT_EQ(expected.size(), 2u + 4u + 4u + 2u + 1u)
        << "two bars, four bolts with their holes, two more holes, a key";

    PlaceBar(kTopBar, 0);
    PlaceBar(kLowBar, 1);
    for (Vector2 at : kBolts)
        Place(CurrentObjectType::Bolt, at);
    Place(CurrentObjectType::BoardHole, kHole);
    auto& reward =
        dynamic_cast<LevelEditorBoardHoleObject&>(Place(CurrentObjectType::BoardHole, kRewardHole));
    reward.bonusHole = true;
    // As with a bar's size, the flag set by hand is applied through OnValidate.
    reward.OnValidate();
    Place(CurrentObjectType::Key, kKey);
    Generate();

    ExpectSamePieces(expected, Describe(Creator()));
    EXPECT_FALSE(manager->levelRoot->gameObject().activeSelf()) << "the editor objects are hidden";
    Level* level = Creator().GetComponent<Level>();
    ASSERT_NE(level, nullptr) << "the generated pieces sit under a level container";
    EXPECT_EQ(level->levelObjects.size(), 2u + 4u) << "its bars and bolts are collected";
    // Each of the four bolts lies over exactly one bar, which makes four hits in the log.
    EXPECT_EQ(run.log().Count("Hit bar: ", true), 4u);

    // The pinned planks stay where they were placed.
    run.headless().RunFor(1);
    ExpectSamePieces(expected, Describe(Creator()));
}

TEST_F(LevelEditorScene, ABoltOverTwoBarsIsHingedToBothAndCutsAHoleInEach) {
    // Bars of length 4 centred on 0 and 2 span -2 to 2 and 0 to 4. They overlap from 0 to 2, and
    // the bolt at x = 1 lies in the middle of that.
    PlaceBar({0, 1}, 0);
    PlaceBar({2, 1}, 1);
    Place(CurrentObjectType::Bolt, {1, 1});
    Generate();

    const auto bolts = Creator().GetComponentsInChildren<Bolt>();
    ASSERT_EQ(bolts.size(), 1u);
    // Two joints on the one bolt, not two bolts: a bar without its joint would be free to fall.
    EXPECT_EQ(bolts[0]->gameObject().GetComponents<HingeJoint2D>().size(), 2u);
    const auto bars = Creator().GetComponentsInChildren<Bar>();
    ASSERT_EQ(bars.size(), 2u);
    for (Bar* bar : bars) {
        ASSERT_EQ(bar->holes.size(), 1u) << Layers::LayerToName(bar->gameObject().layer());
        // The holes are compared in world space, where both must coincide with the bolt although
        // they differ in their bars' own coordinates.
        EXPECT_LT(Vector3::Distance(bar->holes[0]->transform().position(), {1, 1, 0}), 0.02f);
        EXPECT_EQ(bar->ConnectedObjects().size(), 1u);
    }
    EXPECT_EQ(run.log().Count("True ---  2"), 1u);
}

TEST_F(LevelEditorScene, BackShowsTheEditorObjectsAgainAndClearsTheGeneratedLevel) {
    PlaceBar({0, 1}, 0);
    Place(CurrentObjectType::Bolt, {-1, 1});
    Generate();
    ASSERT_EQ(Creator().GetComponentsInChildren<Bar>().size(), 1u);
    manager->Back();
    // The result of Back is looked at a frame later, when removed objects have had time to go.
    run.headless().Frame();
    EXPECT_TRUE(manager->levelRoot->gameObject().activeSelf());
    // Inactive bars are searched too, so bars that were merely hidden would be found.
    EXPECT_TRUE(Creator().GetComponentsInChildren<Bar>(true).empty());
    EXPECT_EQ(Creator().transform().childCount(), 1u) << "only the creator's first child stays";
}

TEST_F(LevelEditorScene, SaveNamesTheCreatorAndFreezesItsBarsStoringNothing) {
    PlaceBar({0, 1}, 0);
    Place(CurrentObjectType::Bolt, {-1, 1});
    manager->StartSave("my_level");
    // Saving runs over several frames, so it is given ample time before the checks.
    run.headless().Frames(30);
    EXPECT_EQ(Creator().name(), "my_level");
    const auto bars = Creator().GetComponentsInChildren<Bar>();
    ASSERT_EQ(bars.size(), 1u);
    // Frozen means two things here: the body is out of the simulation and its collider no longer
    // blocks.
    EXPECT_FALSE(bars[0]->physicBody->simulated());
    EXPECT_TRUE(bars[0]->polygonCollider->isTrigger());
    EXPECT_EQ(LevelEditorManager::EditorTemplateName("my_level"), "editor_my_level");
}

struct KindCase {
    // Becomes part of the test's name, so it may hold letters and digits alone.
    const char* name;
    CurrentObjectType type;
    // The editor objects one press adds, in order.
    std::vector<CurrentObjectType> added;
};

// Gives failure messages the short name in place of a dump of the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the editor scene with a parameter, so each kind runs in a scene of its own.
class LevelEditorAddTest : public LevelEditorScene, public testing::WithParamInterface<KindCase> {};

TEST_P(LevelEditorAddTest, APressInAddPlacesTheChosenKindAtThePointer) {
    manager->currentAction = ActionType::Add;
    manager->currentObjectType = GetParam().type;
    // Set for all kinds, though it matters for the bar alone: types count from 0, so 2 is the
    // third layer.
    manager->currentBarType = 2;
    const Vector2 at{1.5f, -2};
    Pointer(PointerPhase::Down, at);
    Pointer(PointerPhase::Up, at);

    // Checked with ASSERT because the loop and the casts below index into this list.
    ASSERT_EQ(manager->gameObjects.size(), GetParam().added.size());
    for (size_t i = 0; i < GetParam().added.size(); ++i) {
        LevelEditorObject& placed = *manager->gameObjects[i];
        EXPECT_EQ(placed.objectType, GetParam().added[i]);
        // A bolt's hole has to lie at the pointer as well, not just the bolt.
        EXPECT_LT(Vector3::Distance(placed.transform().position(), {at.x, at.y, 0}), 0.01f);
    }
    // Press and release together must count as one click.
    EXPECT_EQ(run.log().Count("Click: Add"), 1u);
    if (auto* bar = dynamic_cast<LevelEditorBarObject*>(manager->gameObjects[0].get())) {
        EXPECT_EQ(bar->barLayer, BarLayer::Bar3) << "bar type 2 is layer Bar3";
    }
    if (auto* bolt = dynamic_cast<LevelEditorBoltObject*>(manager->gameObjects[0].get())) {
        // The link goes from the bolt to the very hole added with it, which lets the hole follow
        // when the bolt is moved.
        EXPECT_EQ(bolt->linkedHole.get(), &manager->gameObjects[1]->gameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LevelEditorAddTest,
    testing::Values(
        KindCase{"Bar", CurrentObjectType::Bar, {CurrentObjectType::Bar}},
        KindCase{"BoardHole", CurrentObjectType::BoardHole, {CurrentObjectType::BoardHole}},
        KindCase{"Bolt",
                 CurrentObjectType::Bolt,
                 {CurrentObjectType::Bolt, CurrentObjectType::BoardHole}},
        KindCase{"HoleMask", CurrentObjectType::HoleMask, {CurrentObjectType::HoleMask}},
        KindCase{"Key", CurrentObjectType::Key, {CurrentObjectType::Key}}),
    [](const testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

TEST_F(LevelEditorScene, DraggingABoltInFreeMovesItAndItsHoleFollows) {
    Place(CurrentObjectType::Bolt, {0, 0});
    // Placed last and well away from the drag, so the bolt ending up selected cannot come from the
    // order of placing.
    PlaceBar({0, 3}, 0);
    LevelEditorObject& bolt = *manager->gameObjects[0];
    // The bolt took entries 0 and 1, itself and then its hole; the bar is entry 2.
    LevelEditorObject& hole = *manager->gameObjects[1];
    manager->currentAction = ActionType::Free;
    Pointer(PointerPhase::Down, {0, 0});
    Pointer(PointerPhase::Move, {1, -2});
    Pointer(PointerPhase::Up, {1, -2});
    // The hole follows the bolt by itself, so it gets one more frame to catch up.
    run.headless().Frame();

    EXPECT_LT(Vector3::Distance(bolt.transform().position(), {1, -2, 0}), 0.01f);
    EXPECT_LT(Vector3::Distance(hole.transform().position(), {1, -2, 0}), 0.01f);
    EXPECT_EQ(manager->currentEditObject.get(), nullptr) << "dropped on release";
    EXPECT_EQ(FindObjectOfType<LevelEditorInspector>()->selected.get(), &bolt)
        << "the settings panel keeps the piece picked last";
}

TEST_F(LevelEditorScene, DeleteRemovesTheTopObjectAndAnEmptySpotLogsNotFound) {
    PlaceBar({0, 0}, 0);
    // The bar spans x from -2 to 2, so the key at 0.5 lies over it and the press could hit either.
    Place(CurrentObjectType::Key, {0.5f, 0});
    manager->currentAction = ActionType::Delete;
    Pointer(PointerPhase::Down, {0.5f, 0});
    Pointer(PointerPhase::Up, {0.5f, 0});
    ASSERT_EQ(manager->gameObjects.size(), 1u);
    EXPECT_EQ(manager->gameObjects[0]->objectType, CurrentObjectType::Bar)
        << "the key drawn over the bar goes first";

    // Far from the bar that is left, so the press finds no object and the list must stay as it is.
    Pointer(PointerPhase::Down, {-3, -5});
    Pointer(PointerPhase::Up, {-3, -5});
    EXPECT_EQ(manager->gameObjects.size(), 1u);
    EXPECT_EQ(run.log().Count("Not found"), 1u);
}

TEST_F(LevelEditorScene, DraggingInCameraModeMovesTheCameraAgainstThePointer) {
    Camera& camera = *Camera::main();
    const Vector3 start = camera.transform().position();
    manager->currentAction = ActionType::Move_Camera;
    Pointer(PointerPhase::Down, {0, 0});
    const Vector3 s0 = camera.WorldToScreenPoint({0, 0, 0});
    // Taken before the move event, while the camera is still at its start.
    const Vector3 s1 = camera.WorldToScreenPoint({2, 0, 0});
    // Sent as a fixed screen point, without the fixture's Pointer: that would convert (2, 0) again
    // for the release, after the camera has moved, and so drag it further.
    run.headless().Pointer(PointerPhase::Move, {s1.x, s1.y});
    run.headless().Pointer(PointerPhase::Up, {s1.x, s1.y});
    (void)s0;
    // The camera goes the other way at 0.75 of the pointer's distance: a drag of 2 to the right
    // moves it by -1.5.
    EXPECT_NEAR(camera.transform().position().x - start.x, -0.75f * 2, 0.01f);
    EXPECT_NEAR(camera.transform().position().y, start.y, 1e-4f);
}

} // namespace
