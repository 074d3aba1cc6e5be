// The tutorial controller on its own: when a step shows and for how long, which taps it allows,
// how a step change blocks a second one, and the one move of a holder tutorial.

#include "PieceScene.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/GameManager.h"
#include "gameplay/Turbine.h"
#include "gameplay/TutorialController.h"
#include "gameplay/TutorialDataHolder.h"

#include <gtest/gtest.h>

using namespace engine;
using gameplay_test::PieceScene;

namespace {

// The controller with plain objects for its visuals, all hidden, as the game scene builds it.
struct Rig {
    TutorialController* controller = nullptr;
    SceneObject* root = nullptr;
    Transform* hand = nullptr;
    Transform* marker = nullptr;
    Text* text = nullptr;
    SceneObject* shade = nullptr;
    SceneObject* vignette = nullptr;

    // An object counts as shown only if its parents are active too, so the hand and the marker are
    // hidden whenever the tutorial root is.
    bool Shown(const SceneObject* o) const { return o->activeInHierarchy(); }
    bool HandShown() const { return Shown(&hand->gameObject()); }
    bool MarkerShown() const { return Shown(&marker->gameObject()); }
    bool TextShown() const { return Shown(&text->gameObject()); }
    // True needs both overlays. A false result proves only that at least one of them is hidden.
    bool OverlaysShown() const { return Shown(shade) && Shown(vignette); }
};

Rig AddTutorial(Engine& engine) {
    Rig rig;
    SceneObject& root = engine.CreateObject("Tutorial");
    rig.root = &root;
    rig.hand = &engine.CreateObject("Hand", &root.transform()).transform();
    rig.marker = &engine.CreateObject("Hole Marker", &root.transform()).transform();
    // The label has no parent here, so switching the tutorial root off does not hide it; the
    // controller has to hide it itself. The two overlays also stand outside the root.
    SceneObject& label = CreateUIObject("Text", nullptr);
    rig.text = &label.AddComponent<Text>();
    rig.shade = &engine.CreateObject("Gameplay UI Overlay");
    rig.vignette = &engine.CreateObject("Tutorial Overlay");
    SceneObject& own = engine.CreateObject("Tutorial Controller", &root.transform());
    rig.controller = &own.AddComponent<TutorialController>();
    for (SceneObject* o : {&rig.hand->gameObject(), &rig.marker->gameObject(), &label, rig.shade,
                           rig.vignette, &own, &root})
        o->SetActive(false);
    // The controller gets the same objects the rig watches, so whatever it shows or hides can be
    // read through the rig.
    TutorialController& c = *rig.controller;
    c.root = &root;
    c.hand = rig.hand;
    c.vfxHole = rig.marker;
    c.txtTut = rig.text;
    c.uiGameplayOverlay = rig.shade;
    c.tutorialOverlay = rig.vignette;
    return rig;
}

// With autoHide at 0 the step stays until something moves it on; otherwise it ends by itself after
// that many seconds on show. The delay comes on top of the lead-in, and y is the text's local
// height.
XmlTutorialData Step(std::string focus, std::string text, int autoHide = 0, float delay = 0,
                     float y = 0) {
    XmlTutorialData step;
    step.focusObjectId = std::move(focus);
    step.tutorialText = std::move(text);
    step.autoHidetimer = autoHide;
    step.delay = delay;
    step.yText1 = y;
    return step;
}

// The two stand at the same point of the board.
bool SameSpot(const Transform& a, const Transform& b) {
    // Depth is left out of the comparison, so the hand may lie in front of the piece it points at.
    const Vector3 p = a.position(), q = b.position();
    return Vector2::Distance({p.x, p.y}, {q.x, q.y}) < 1e-4f;
}

class TutorialTest : public ::testing::Test {
protected:
    // The body runs after the members below are built, so the tutorial reference is already bound
    // when the manager receives it.
    TutorialTest() { manager.tutorialController = &tutorial; }

    // The order of these members matters: the manager and the rig are made in the scene, and the
    // last reference is read out of the rig.
    PieceScene scene;
    GameManager& manager = scene.AddGameManager();
    Rig rig = AddTutorial(scene.engine());
    TutorialController& tutorial = *rig.controller;
};

} // namespace

TEST_F(TutorialTest, AOneStepTutorialThatAdvancesByItselfShowsItsTextForItsTimeAndCompletes) {
    tutorial.StartTutorial(manager, {Step("nothing here", "Watch the planks", 3, 0, -3)});
    EXPECT_FALSE(tutorial.Completed);
    EXPECT_TRUE(manager.IsTutorial());
    // The overlays appear in the starting call itself, while the text waits for the lead-in.
    EXPECT_TRUE(rig.OverlaysShown());
    EXPECT_FALSE(rig.TextShown());

    // Hidden at 0.25 s and shown at 0.35 s, which puts the end of the lead-in between the two.
    scene.RunFor(0.25);
    EXPECT_FALSE(rig.TextShown()) << "the step shows only after its lead-in";
    scene.RunFor(0.1);
    ASSERT_TRUE(rig.TextShown());
    EXPECT_EQ(rig.text->text, "Watch the planks");
    EXPECT_EQ(rig.text->transform().localPosition(), Vector3(0, -3, 0));
    EXPECT_FALSE(rig.HandShown()) << "no piece has the focus id";

    // This reaches 3.15 s after the start, and the next run 3.4 s. The three seconds are therefore
    // counted from the moment the text shows; counted from the start, they would already be over
    // here.
    scene.RunFor(2.8);
    EXPECT_TRUE(rig.TextShown());
    EXPECT_FALSE(tutorial.Completed);
    scene.RunFor(0.25);
    EXPECT_TRUE(tutorial.Completed);
    EXPECT_FALSE(manager.IsTutorial());
    EXPECT_FALSE(rig.TextShown());
    EXPECT_FALSE(rig.OverlaysShown());
    // activeSelf checks that the controller's own object was switched off, and not merely hidden
    // by its root.
    EXPECT_FALSE(tutorial.gameObject().activeSelf());
}

TEST_F(TutorialTest, ADelayedStepWaitsItsDelayAfterTheLeadIn) {
    tutorial.StartTutorial(manager, {Step("b1", "Later", 0, 1)});
    // The same margins as for a step without delay, moved on by one second: hidden at 1.25 s,
    // shown at 1.35 s.
    scene.RunFor(1.25);
    EXPECT_FALSE(rig.TextShown());
    scene.RunFor(0.1);
    EXPECT_TRUE(rig.TextShown());
}

TEST_F(TutorialTest, AStepChangeUnderWayIgnoresAFurtherOne) {
    tutorial.StartTutorial(manager, {Step("b1", "one"), Step("h1", "two"), Step("h2", "three")});
    // The first lead-in has to be over, because a change still under way would swallow the
    // NextStep below.
    scene.RunFor(0.35);
    ASSERT_FALSE(tutorial.hasNext);

    // The next step becomes the current one at once, though its text waits for the lead-in;
    // hasNext stays set in between.
    tutorial.NextStep();
    EXPECT_TRUE(tutorial.hasNext);
    tutorial.NextStep();
    ASSERT_TRUE(tutorial.xmlTutorialData);
    EXPECT_EQ(tutorial.xmlTutorialData->focusObjectId, "h1");
    // The current step is no longer in the list, so of three steps only "h2" is left. Had the
    // second call counted, "h2" would be current and the list empty.
    EXPECT_EQ(tutorial.xmlTutorialDataList.size(), 1u);

    scene.RunFor(0.35);
    EXPECT_FALSE(tutorial.hasNext);
    EXPECT_EQ(rig.text->text, "two");
    tutorial.NextStep();
    EXPECT_EQ(tutorial.xmlTutorialData->focusObjectId, "h2");
}

TEST_F(TutorialTest, AnEarlierStepsTimerDoesNotSkipTheStepThatReplacedIt) {
    tutorial.StartTutorial(manager, {Step("b1", "one", 2), Step("h1", "two")});
    // The first step is replaced well before its two seconds are up. The three seconds that follow
    // go past the moment its timer would have ended, and as "two" is the last step, a stale timer
    // would complete the tutorial.
    scene.RunFor(0.5);
    tutorial.NextStep();
    scene.RunFor(3);
    EXPECT_FALSE(tutorial.Completed);
    EXPECT_EQ(tutorial.xmlTutorialData->focusObjectId, "h1");
    EXPECT_EQ(rig.text->text, "two");
}

TEST_F(TutorialTest, AnEmptyStepListStartsNothing) {
    ScopedLogCapture log;
    tutorial.StartTutorial(manager, std::vector<XmlTutorialData>{});
    scene.RunFor(0.5);
    // Completed also reads true when nothing was started, so it tells that no tutorial is holding
    // the player back, not that one was played.
    EXPECT_TRUE(tutorial.Completed);
    EXPECT_FALSE(manager.IsTutorial());
    EXPECT_FALSE(rig.root->activeSelf());
    EXPECT_FALSE(rig.OverlaysShown());
    EXPECT_FALSE(log->Contains("tutorial"));
}

TEST_F(TutorialTest, AStepPointsAtItsPieceAndOnlyThatPieceMayBeTappedWhichMovesOn) {
    Bar& plank = scene.AddBar("Plank", {0, 0}, 3);
    Bolt& bolt = scene.AddBolt("Bolt", {1.15f, 0});
    Bolt& other = scene.AddBolt("Other", {-1.15f, 0});
    BoardHole& hole = scene.AddHole("Hole", {2, -3});
    Turbine& turbine = scene.AddTurbine(plank, {0, 0});
    bolt.SetXmlObjectId("b1");
    other.SetXmlObjectId("b2");
    hole.SetXmlObjectId("h1");
    turbine.SetXmlObjectId("f1");
    // The steps' focus ids are matched against the ids of these objects. The bolt that is not
    // wanted comes first, so pointing at the first object in the list would put the hand in the
    // wrong place.
    manager.levelObjects = {&other, &bolt, &hole, &turbine};

    tutorial.StartTutorial(manager, {Step("b1", "Tap the screw"), Step("h1", "Tap the hole"),
                                     Step("f1", "Start the fan")});
    scene.RunFor(0.35);
    ASSERT_TRUE(rig.HandShown());
    EXPECT_TRUE(SameSpot(*rig.hand, bolt.transform()));
    EXPECT_FALSE(rig.MarkerShown());

    // Refused taps leave the current step as it was, whether the piece is another bolt, a hole or
    // a turbine.
    EXPECT_FALSE(tutorial.ValidSelect(other));
    EXPECT_FALSE(tutorial.ValidSelect(hole));
    EXPECT_FALSE(tutorial.ValidSelect(turbine));
    EXPECT_EQ(tutorial.xmlTutorialData->focusObjectId, "b1");

    // In a step tutorial ValidSelect is more than a question: accepting the focused piece also
    // moves to the next step. A second call for the same tap would be judged against that next
    // step.
    EXPECT_TRUE(tutorial.ValidSelect(bolt));
    EXPECT_EQ(tutorial.xmlTutorialData->focusObjectId, "h1");
    EXPECT_FALSE(tutorial.SelectedBolt) << "each step starts with no bolt counted as picked";
    tutorial.SelectBolt();
    EXPECT_TRUE(tutorial.SelectedBolt);
    scene.RunFor(0.35);
    EXPECT_TRUE(SameSpot(*rig.hand, hole.transform()));
    EXPECT_EQ(rig.text->text, "Tap the hole");

    // The wait after this lets the change to the turbine step finish before the next tap. That
    // step is the last, so accepting its piece completes the tutorial within the call.
    EXPECT_TRUE(tutorial.ValidSelect(hole));
    scene.RunFor(0.35);
    EXPECT_TRUE(tutorial.ValidSelect(turbine));
    EXPECT_TRUE(tutorial.Completed);
    EXPECT_TRUE(tutorial.ValidSelect(other)) << "once completed every piece may be tapped";
}

TEST_F(TutorialTest, TheHolderTutorialIsTheTargetBoltIntoTheTargetHole) {
    scene.AddBar("Plank", {0, 0}, 3);
    Bolt& bolt = scene.AddBolt("Bolt", {1.15f, 0});
    Bolt& other = scene.AddBolt("Other", {-1.15f, 0});
    BoardHole& hole = scene.AddHole("Hole", {2, -3});
    BoardHole& otherHole = scene.AddHole("Other Hole", {-2, -3});
    // The holder names its pieces by pointer, so no object ids or list of level objects are set up
    // here.
    auto& holder = scene.root().AddComponent<TutorialDataHolder>();
    holder.targetBolt = &bolt;
    holder.targetHole = &hole;
    holder.text1 = "Pick it";
    holder.yText1 = -2;
    holder.text2 = "Put it";
    holder.yText2 = -4;

    tutorial.StartTutorial(manager, holder);
    EXPECT_FALSE(rig.OverlaysShown()) << "the overlays belong to the step tutorial";
    scene.RunFor(0.35);
    ASSERT_TRUE(rig.HandShown());
    EXPECT_TRUE(SameSpot(*rig.hand, bolt.transform()));
    EXPECT_FALSE(rig.MarkerShown());
    EXPECT_EQ(rig.text->text, "Pick it");
    EXPECT_EQ(rig.text->transform().localPosition(), Vector3(0, -2, 0));
    EXPECT_TRUE(tutorial.ValidSelect(bolt));
    EXPECT_FALSE(tutorial.ValidSelect(other));
    EXPECT_FALSE(tutorial.ValidSelect(otherHole));

    // Picking the bolt switches to the second half at once: no frame runs between this call and
    // the checks, so there is no lead-in as there is at the start.
    tutorial.SelectBolt();
    EXPECT_TRUE(tutorial.SelectedBolt);
    ASSERT_TRUE(rig.MarkerShown());
    EXPECT_TRUE(SameSpot(*rig.marker, hole.transform()));
    EXPECT_TRUE(SameSpot(*rig.hand, hole.transform()));
    EXPECT_EQ(rig.text->text, "Put it");
    EXPECT_EQ(rig.text->transform().localPosition(), Vector3(0, -4, 0));
    // Unlike in a step tutorial, accepting the target hole does not finish anything; the tutorial
    // stays open until NextStep.
    EXPECT_TRUE(tutorial.ValidSelect(hole));
    EXPECT_FALSE(tutorial.ValidSelect(otherHole));
    EXPECT_FALSE(tutorial.Completed);

    tutorial.NextStep();
    EXPECT_TRUE(tutorial.Completed);
    EXPECT_FALSE(rig.HandShown());
    EXPECT_FALSE(rig.MarkerShown());
    EXPECT_FALSE(rig.TextShown());
}

TEST_F(TutorialTest, ThePlayControllerStartsTheHolderOfALevelRootBeforeAnySteps) {
    // The holder has no target bolt or hole, and the level has a step list as well. The holder
    // still wins, which xmlTutorial being false confirms.
    auto& holder = scene.root().AddComponent<TutorialDataHolder>();
    holder.text1 = "Pick it";
    manager.CheckShowTutorial(&scene.root(), std::vector<XmlTutorialData>{Step("b1", "step")});
    EXPECT_FALSE(tutorial.xmlTutorial);
    EXPECT_TRUE(manager.IsTutorial());
    scene.RunFor(0.35);
    EXPECT_EQ(rig.text->text, "Pick it");
}

TEST_F(TutorialTest, ThePlayControllerStartsNothingWithoutAHolderOrSteps) {
    // A missing step list and an empty one are treated alike when the level root has no holder.
    manager.CheckShowTutorial(&scene.root(), std::nullopt);
    manager.CheckShowTutorial(&scene.root(), std::vector<XmlTutorialData>{});
    EXPECT_FALSE(manager.IsTutorial());
    // A null root is accepted: there is no holder to look for, so the steps are started.
    manager.CheckShowTutorial(nullptr, std::vector<XmlTutorialData>{Step("b1", "step")});
    EXPECT_TRUE(manager.IsTutorial());
    EXPECT_TRUE(tutorial.xmlTutorial);
}
