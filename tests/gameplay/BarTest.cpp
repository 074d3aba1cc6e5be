// Bars: layer collisions, clearing of cages, leaving the board, contact sounds and nudges, undo.

#include "PieceScene.h"

#include "engine/core/Math.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PieceTemplates.h"
#include "gameplay/Turbine.h"
#include "level/BarConfigAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace engine;
using gameplay_test::PieceScene;

namespace {

size_t CountTouchSounds(const std::vector<std::string>& sounds) {
    return static_cast<size_t>(
        std::count_if(sounds.begin(), sounds.end(),
                      [](const std::string& s) { return s.rfind("piece-touch", 0) == 0; }));
}

// One pair of layers and whether the upper bar is expected to come to rest on the lower one or
// drop past it.
struct LayerCase {
    int lower, upper;
    bool collide;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LayerCase. Without it a failing case is printed as raw bytes.
void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << "layers " << c.lower << " and " << c.upper << (c.collide ? ", collide" : ", pass");
}

class BarLayerTest : public testing::TestWithParam<LayerCase> {};

TEST_P(BarLayerTest, BarsOfOneLayerCollideAndOfDifferentLayersPassThrough) {
    const LayerCase c = GetParam();
    PieceScene scene;
    scene.AddBar("Bar Lower", {0, 0}, 3, c.lower);
    // A bolt at each end pins the lower bar so that it can neither fall nor swing. Only the upper
    // bar moves.
    scene.AddBolt("Bolt L", {-1.2f, 0});
    scene.AddBolt("Bolt R", {1.2f, 0});
    Bar& falling = scene.AddBar("Bar Upper", {0, 1.5f}, 2, c.upper);
    scene.InitLevel();
    scene.RunFor(1.5);
    // The lower bar's centre is at 0, so the height read here is also the distance between the two
    // centres. A bar that passes through has to drop more than 4.5 units from its start at 1.5.
    const float y = falling.transform().position().y;
    if (c.collide)
        EXPECT_NEAR(y, 0.7f, 0.05f) << "rests on the lower bar";
    else
        EXPECT_LT(y, -3.f) << "fell through the lower bar";
}

INSTANTIATE_TEST_SUITE_P(Layers, BarLayerTest,
                         testing::Values(LayerCase{3, 5, false}, LayerCase{3, 3, true},
                                         LayerCase{1, 10, false}),
                         [](const testing::TestParamInfo<LayerCase>& p) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so the pair {3, 5} becomes "Layers3And5". Two cases with
                             // the same layers would clash.
                             return "Layers" + std::to_string(p.param.lower) + "And" +
                                    std::to_string(p.param.upper);
                         });

TEST(BarTest, LayerNamesThatAreNoBarLayerGiveTheFirst) {
    EXPECT_EQ(Bar::LayerToBarLayer("Bar7"), BarLayer::Bar7);
    EXPECT_EQ(Bar::LayerToBarLayer("Bar10"), BarLayer::Bar10);
    // The fallback covers another kind of layer, a number one past the last bar layer, and an
    // empty name.
    EXPECT_EQ(Bar::LayerToBarLayer("Bolt"), BarLayer::Bar1);
    EXPECT_EQ(Bar::LayerToBarLayer("Bar11"), BarLayer::Bar1);
    EXPECT_EQ(Bar::LayerToBarLayer(""), BarLayer::Bar1);
}

TEST(BarTest, PieceConfigIdFallsBackOnTheSpriteName) {
    PieceScene scene;
    Bar& bar = scene.AddBar("Bar", {0, 0}, 2);
    bar.SetPieceConfigId("");
    EXPECT_EQ(bar.PieceConfigId(), "plank");
    // Cleared again so that the second reading starts from an empty id, whatever the first one
    // left behind. With no sprite to name the bar, the result is "Bar", the name it was added
    // under.
    bar.SetPieceConfigId("");
    bar.view->sprite = nullptr;
    EXPECT_EQ(bar.PieceConfigId(), "Bar");
}

TEST(BarTest, LayerColourTintsTheViewAndEveryHoleRimUnlessCustom) {
    PieceScene scene;
    Bar& bar = scene.AddBar("Bar", {0, 0}, 3, 4);
    scene.AddBolt("Bolt", {-1.2f, 0});
    const Color layer4 = scene.config()->GetBarDefine(BarLayer::Bar4)->color;
    // White is put in first so that a match with the layer colour can only come from RefreshColor.
    bar.view->color = Color::white();
    bar.RefreshColor();
    EXPECT_EQ(bar.view->color, layer4);
    // at() throws if the bar has no hole, where operator[] would read past the end.
    const SpriteRenderer* rim = PieceTemplates::RimOf(*bar.holes.at(0));
    ASSERT_NE(rim, nullptr);
    EXPECT_EQ(rim->color, layer4);

    bar.useCustomColor = true;
    bar.view->color = Color::white();
    bar.RefreshColor();
    EXPECT_EQ(bar.view->color, Color::white());
}

// A cage bar held by one bolt at its left end; a hole at its right end and one off the bar.
struct CageScene {
    PieceScene scene;
    Bar* cage;
    Bolt* bolt;
    BoardHole* onCage;
    BoardHole* offCage;
    // Number of OnCleared calls, so that a cage cleared twice would show as well as one not
    // cleared.
    int cleared = 0;

    CageScene() {
        cage = &scene.AddBar("Bar Cage", {0, 1}, 3);
        cage->SetIsCage(true);
        bolt = &scene.AddBolt("Bolt", {-1.2f, 1});
        // The marker gives the cage a hole at the same point as the board hole added next, so a
        // bolt moved there holds the cage again.
        scene.AddMarker(*cage, {1.2f, 1});
        onCage = &scene.AddHole("Hole On Cage", {1.2f, 1});
        offCage = &scene.AddHole("Hole Off Cage", {3, -4});
        // The handler keeps the address of this object, so a CageScene must stay where it was
        // built. The tests hold it as a local and don't copy it.
        cage->OnCleared.Add([this](Bar*) { ++cleared; });
        scene.InitLevel();
        scene.RunFor(0.3);
    }
};

TEST(BarTest, MovingACagesLastBoltToAnotherHoleOfTheCageKeepsIt) {
    CageScene c;
    c.bolt->Screw(c.onCage);
    // Three frames are one more than a cage without bolts needs to disappear, so a wrong clearing
    // would have happened by now.
    c.scene.Frames(3);
    EXPECT_TRUE(c.cage->gameObject().activeSelf());
    EXPECT_TRUE(c.cage->screwed);
    EXPECT_EQ(c.cleared, 0);
    // Exactly one link: the one through the old hole is gone and the bolt isn't listed twice.
    EXPECT_EQ(c.cage->ConnectedObjects().size(), 1u);
}

TEST(BarTest, ACageLosingItsLastBoltIsClearedAtTheEndOfTheNextFrame) {
    CageScene c;
    c.bolt->Screw(c.offCage);
    // The two single frames pin down the timing: the cage is still active after the first and gone
    // after the second.
    c.scene.Frames(1);
    EXPECT_TRUE(c.cage->gameObject().activeSelf());
    c.scene.Frames(1);
    EXPECT_FALSE(c.cage->gameObject().activeSelf());
    EXPECT_FALSE(c.cage->screwed);
    EXPECT_EQ(c.cleared, 1);
}

TEST(BarTest, UndoBringsAClearedCageBack) {
    CageScene c;
    Level& level = *c.scene.root().GetComponent<Level>();
    // The state has to be recorded before the move, since this is what Undo goes back to.
    level.Record();
    c.bolt->Screw(c.offCage);
    c.scene.Frames(3);
    ASSERT_FALSE(c.cage->gameObject().activeSelf());
    level.Undo();
    c.scene.RunFor(0.3);
    EXPECT_TRUE(c.cage->gameObject().activeSelf());
    EXPECT_TRUE(c.cage->screwed);
    EXPECT_EQ(c.cage->ConnectedObjects().size(), 1u);
    // More frames after the undo show that no clearing is left pending that would take the
    // restored cage away again.
    c.scene.Frames(3);
    EXPECT_TRUE(c.cage->gameObject().activeSelf());
}

TEST(BarTest, AnOrdinaryBarLosingItsLastBoltFallsAndLeavesAtTheBottomWall) {
    PieceScene scene;
    scene.AddGameManager();
    Bar& bar = scene.AddBar("Bar", {0, 1}, 3);
    Bolt& bolt = scene.AddBolt("Bolt", {-1.2f, 1});
    BoardHole& away = scene.AddHole("Hole", {3, -4});
    scene.InitLevel();
    scene.RunFor(0.3);

    bolt.Screw(&away);
    // The same three frames that remove a cage leave an ordinary bar active and still marked
    // screwed. That mark drops only once the bar has left the board.
    scene.Frames(3);
    EXPECT_TRUE(bar.gameObject().activeSelf());
    EXPECT_TRUE(bar.screwed);
    ASSERT_TRUE(scene.headless().RunUntil([&] { return !bar.screwed; }, 300));
    // Leaving clears the screwed mark but doesn't switch the object off in the same step.
    EXPECT_TRUE(bar.gameObject().activeSelf());
    EXPECT_LT(bar.transform().position().y, -7.f);
    // The drop effect at the bottom edge, pointing up into the board.
    auto drops = scene.Effects("PieceDrop");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_FLOAT_EQ(drops[0]->transform().position().y, -13.f);
    EXPECT_NEAR(drops[0]->transform().eulerAngles().z, 90.f, 1e-3f);
}

TEST(BarTest, ABarLiftedOffTheTopGetsTheDropEffectAtTheTopEdge) {
    PieceScene scene;
    scene.AddGameManager();
    Bar& bar = scene.AddBar("Bar", {1, 4}, 2);
    Turbine& turbine = scene.AddTurbine(bar, {1, 4});
    scene.InitLevel();
    scene.Frames(1);
    turbine.ToggleActive();
    ASSERT_TRUE(scene.headless().RunUntil([&] { return !bar.screwed; }, 600));
    EXPECT_GT(bar.transform().position().y, 10.f);
    auto drops = scene.Effects("PieceDrop");
    ASSERT_EQ(drops.size(), 1u);
    // The effect takes its x from the bar but its y from the board's edge: the bar may be anywhere
    // above 10, yet the effect sits at 13, mirroring the -13 of the bottom edge. Its 270 degrees
    // point down into the board.
    EXPECT_FLOAT_EQ(drops[0]->transform().position().x, bar.transform().position().x);
    EXPECT_FLOAT_EQ(drops[0]->transform().position().y, 13.f);
    EXPECT_NEAR(drops[0]->transform().eulerAngles().z, 270.f, 1e-3f);
}

// Contacts delivered to a bar as physics would deliver them, from a bolt's solid shaft.
struct ContactScene {
    PieceScene scene;
    Bar* bar;
    Collider2D* shaftA;
    Collider2D* shaftB;
    Collider2D* untagged;

    // Without gravity, and with the bolts eight units below the bar, physics adds no motion or
    // contacts of its own. A change of velocity then comes from Touch alone.
    ContactScene() {
        bar = &scene.AddBar("Bar", {0, 3}, 2);
        bar->physicBody->SetGravityScale(0);
        shaftA = scene.AddBolt("Bolt A", {-3, -5}).boltCollider.get();
        shaftB = scene.AddBolt("Bolt B", {3, -5}).boltCollider.get();
        SceneObject& plain = scene.engine().CreateObject("Plain");
        untagged = &plain.AddComponent<CircleCollider2D>();
        scene.Frames(1);
    }
    // The impulse the contact gave the bar.
    float Touch(Collider2D* other, Vector2 point = {0, 3}) {
        // The collision is seen from the bar: collider is the thing it touched, otherCollider is
        // its own shape. Swapping them would make the bar appear to touch itself.
        Collision2D c;
        c.collider = other;
        c.otherCollider = bar->polygonCollider.get();
        c.rigidbody = other->attachedRigidbody();
        c.otherRigidbody = bar->physicBody.get();
        c.contacts.push_back({point, {0, 1}, 0});
        // Earlier nudges stay in the velocity, so the difference is taken, not the value after the
        // call.
        const float before = bar->physicBody->velocity().x;
        bar->OnCollisionEnter2D(c);
        return bar->physicBody->velocity().x - before;
    }
    // Takes a world x at the bar's starting height and stores it in the bar's local space, so
    // tests can compare it directly with the world x of a contact.
    void PutCenterOfMassAt(float x) {
        bar->centerOfMass = bar->transform().InverseTransformPoint({x, 3, 0});
    }
};

// World x of the centre of mass, and the signed push along x expected from a contact at x 0.
struct NudgeCase {
    float centerX;
    float impulse;
};

void PrintTo(const NudgeCase& c, std::ostream* os) {
    *os << "centre of mass at x " << c.centerX << ", impulse " << c.impulse;
}

class BarNudgeTest : public testing::TestWithParam<NudgeCase> {};

TEST_P(BarNudgeTest, AContactPushesTheBarTowardsTheSideItsCentreOfMassIsOn) {
    ContactScene s;
    s.PutCenterOfMassAt(GetParam().centerX);
    EXPECT_NEAR(s.Touch(s.shaftA), GetParam().impulse, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sides, BarNudgeTest,
                         testing::Values(NudgeCase{1.5f, 0.3f}, NudgeCase{-1.5f, -0.3f},
                                         NudgeCase{0.f, 0.f}),
                         [](const testing::TestParamInfo<NudgeCase>& p) -> std::string {
                             // The sign picks the name because a minus or a decimal point isn't
                             // allowed in a test name.
                             if (p.param.centerX > 0) return "CentreRight";
                             return p.param.centerX < 0 ? "CentreLeft" : "CentreMiddle";
                         });

TEST(BarTest, AtMostThreeNudgesUntilAnotherColliderIsTouched) {
    ContactScene s;
    // The centre is right of the contact at x 0, so each counted touch pushes by +0.3.
    s.PutCenterOfMassAt(1);
    float total = 0;
    for (int i = 0; i < 5; ++i)
        total += s.Touch(s.shaftA);
    // Five touches of one shaft give 3 × 0.3 = 0.9; the fourth and fifth add nothing. Touching the
    // other shaft starts the count afresh and gives 0.3 again.
    EXPECT_NEAR(total, 0.9f, 1e-4f);
    EXPECT_NEAR(s.Touch(s.shaftB), 0.3f, 1e-4f);
    EXPECT_NEAR(s.Touch(s.untagged), 0.f, 1e-4f) << "only bolts and bars count";
}

TEST(BarTest, ContactSoundsWaitTwoSecondsAfterCreationThenAQuarterSecondApart) {
    ContactScene s;
    s.PutCenterOfMassAt(1);
    s.scene.AddGameManager();
    EXPECT_NEAR(s.Touch(s.shaftA), 0.3f, 1e-4f) << "quiet, but still nudged";
    EXPECT_EQ(CountTouchSounds(s.scene.Sounds()), 0u);
    EXPECT_TRUE(s.scene.Effects("Impact").empty());

    // This moves the clock without running frames, so no physics step can add a contact between
    // the touches.
    s.scene.headless().clock().Advance(2);
    s.Touch(s.shaftA, {0.5f, 3});
    EXPECT_EQ(CountTouchSounds(s.scene.Sounds()), 1u);
    auto impacts = s.scene.Effects("Impact");
    ASSERT_EQ(impacts.size(), 1u);
    // The impact effect appears at the contact point, here x 0.5, and not at the bar's centre.
    EXPECT_EQ(impacts[0]->transform().position(), Vector3(0.5f, 3, 0));

    // 0.2 seconds after the last sound is still within the quarter second, so the touch is silent.
    // Another 0.1 makes 0.3, and the next one sounds. The silent touch doesn't restart the wait.
    s.scene.headless().clock().Advance(0.2);
    s.Touch(s.shaftB);
    EXPECT_EQ(CountTouchSounds(s.scene.Sounds()), 1u);
    s.scene.headless().clock().Advance(0.1);
    s.Touch(s.shaftB);
    EXPECT_EQ(CountTouchSounds(s.scene.Sounds()), 2u);
    for (const std::string& clip : s.scene.Sounds()) {
        if (clip.rfind("piece-touch", 0) != 0) continue;
        // The prefix has 11 characters, so a length of 12 leaves one digit. The comparison alone
        // would also accept "piece-touch10", which sorts between the two bounds.
        EXPECT_TRUE(clip >= "piece-touch1" && clip <= "piece-touch4" && clip.size() == 12) << clip;
    }
}

TEST(BarTest, ABarFallingOntoABoltItDoesNotHangOnBumpsIntoIt) {
    PieceScene scene;
    // Set off to the side of the bolt, because a contact right under the centre of mass gives no
    // nudge and forceCount could stay at 0.
    Bar& bar = scene.AddBar("Bar", {0.4f, 2}, 2);
    scene.AddBolt("Bolt", {0, 0});
    scene.InitLevel();
    // Passes the two quiet seconds after creation before the bar starts to fall, or the bump could
    // go unheard.
    scene.headless().clock().Advance(3);
    scene.RunFor(1);
    EXPECT_GE(CountTouchSounds(scene.Sounds()), 1u);
    EXPECT_GT(bar.forceCount, 0);
}

} // namespace
