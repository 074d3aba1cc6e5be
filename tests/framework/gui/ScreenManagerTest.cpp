// Screens opened and closed by id through the screen manager: set-up from the template, the show
// and hide transitions with their events, the destroy-on-hide copy, the back key for the top-most
// screen, and ids or templates that cannot serve.

#include "framework/gui/GUIAnimation.h"
#include "framework/gui/GUIBase.h"
#include "framework/gui/GUIHandlerBase.h"
#include "framework/gui/GUIManagerBase.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace RArereruza::GUI;

namespace {

// Counts the calls it gets and lists the transition events in order, then hands on to the base
// class, so the tests see both how often and in what sequence a screen is told things.
class RecordingScreen : public GUIBase {
public:
    struct Data {
        std::string text;
    };

    int shows = 0, hides = 0, backKeys = 0;
    std::string data;
    std::vector<std::string> events;
    // Closes itself when shown without its Data, as a popup with nothing to say would.
    bool closeWithoutData = false;

    // The data is stored before the base call, and the screen closes itself only after it, so Hide
    // runs while the Show call is still in progress. The base's result is returned even then.
    bool Show(const GUIParams& parameter) override {
        ++shows;
        const Data* d = FirstParam<Data>(parameter);
        // Without Data the previous text stays, which is how a test can tell that a second Show
        // brought nothing new.
        if (d) data = d->text;
        const bool shown = GUIBase::Show(parameter);
        if (!d && closeWithoutData) Hide({});
        return shown;
    }
    // Counts calls from outside and from the screen itself alike; the tests on self-closing rely
    // on that.
    void Hide(const GUIParams& parameter) override {
        ++hides;
        GUIBase::Hide(parameter);
    }
    void OnBeginShowing() override { events.push_back("beginShow"); }
    void OnEndShowing() override { events.push_back("endShow"); }
    void OnBeginHidding() override { events.push_back("beginHide"); }
    void OnEndHidding() override { events.push_back("endHide"); }
    void OnBackKeyAndroid() override { ++backKeys; }
};

// Wraps the text in the one type that the screen's Show looks for as its first parameter.
GUIParams With(std::string text) {
    return {RecordingScreen::Data{std::move(text)}};
}

// The one moving element of a test screen: a panel off the canvas centre.
constexpr Vector3 kPanelRest{40, -60, 0};

// A screen: a canvas of `order`, the recording screen component and one panel.
Template ScreenTemplate(int order, std::function<void(SceneObject&)> extra = {}) {
    // Both values are captured by copy, because the template is built later than this call and may
    // be built more than once, as when a destroyed screen is shown again.
    return {"Screen", [order, extra](SceneObject& root) {
                root.AddComponent<CanvasScaler>();
                root.AddComponent<Canvas>().sortingOrder = order;
                root.AddComponent<RecordingScreen>();
                RectTransform& panel = RectOf(CreateUIObject("Panel", &root.transform()));
                panel.SetSizeDelta({600, 400});
                panel.SetAnchoredPosition({kPanelRest.x, kPanelRest.y});
                // Runs last, so it can use the screen component, and its children come after the
                // panel, from index 1 on.
                if (extra) extra(root);
            }};
}

class ScreenManagerTest : public ::testing::Test {
protected:
    ScreenManagerTest() {
        Log::SetStderr(false);
        SceneObject& root = h.engine().CreateObject("GUIManager");
        manager = &root.AddComponent<GUIManagerBase>();
    }

    // The id of a screen is its place in the manager's list, so the size before adding is the id
    // of the new one. The screen itself is not built yet.
    GUIHandlerBase& AddScreen(int order = 40, std::function<void(SceneObject&)> extra = {}) {
        const int index = static_cast<int>(manager->listHandler.size());
        SceneObject& holder =
            h.engine().CreateObject("Handler" + std::to_string(index), &manager->transform());
        GUIHandlerBase& handler = holder.AddComponent<GUIHandlerBase>();
        handler.guiTemplateObj = ScreenTemplate(order, std::move(extra));
        handler.guiName = "Screen" + std::to_string(index);
        manager->listHandler.emplace_back(&handler);
        return handler;
    }
    // Uses one curve for both directions. A test that needs another way of hiding sets hideCurve
    // after this call, or it would be overwritten.
    static void Animate(GUIHandlerBase& handler, GUIAnimShowHide kind, AnimationCurve curve) {
        handler.guiAnimType = GUIAnimationType::Scripting;
        handler.showAnim = handler.hideAnim = kind;
        handler.showCurve = handler.hideCurve = std::move(curve);
    }
    static RecordingScreen& ScreenOf(const GUIHandlerBase& handler) {
        // Needs a screen that has been made by a show or by Init, since the pointer is followed
        // without a check.
        return *handler.GetGUI<RecordingScreen>();
    }
    static Transform& PanelOf(const GUIHandlerBase& handler) {
        // The template adds the panel first, so it is child 0 of the canvas, whatever extra
        // children follow.
        return *handler.guiCanvas->transform().GetChild(0);
    }
    bool RunUntilStatus(const GUIHandlerBase& handler, GUIStatus status) {
        // Gives up at the limit and returns false, so a transition that never ends fails the test
        // instead of hanging it.
        return h.RunUntil([&] { return handler.status == status; }, 600);
    }

    Headless h;
    GUIManagerBase* manager = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(ScreenManagerTest, ShowMakesTheScreenUnderTheSharedRootAndShowsItAtOnce) {
    GUIHandlerBase& handler = AddScreen();
    EXPECT_EQ(handler.status, GUIStatus::Invalid);

    EXPECT_TRUE(manager->ShowGUI(0, With("hello")));

    EXPECT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_TRUE(manager->IsShowed(0));
    EXPECT_TRUE(manager->HasGUIShowed());
    RecordingScreen& screen = ScreenOf(handler);
    EXPECT_EQ(screen.handler.get(), &handler);
    EXPECT_TRUE(manager->IsGUI(0, screen));
    EXPECT_EQ(manager->GetGUI<RecordingScreen>(0), &screen);
    EXPECT_EQ(screen.data, "hello");
    // Without a transition both events fall inside the ShowGUI call, so no frame is needed before
    // checking them.
    EXPECT_EQ(screen.events, (std::vector<std::string>{"beginShow", "endShow"}));
    SceneObject* root = h.engine().Find("GUIRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(&handler.guiObject->transform().parent()->gameObject(), root);
    // The shared root lives in the persistent scene, which keeps its screens alive through scene
    // loads.
    EXPECT_EQ(root->sceneId(), Engine::kPersistentSceneId);
    // One rest position is kept per canvas child, and this template has only the panel.
    ASSERT_EQ(handler.oPosition.size(), 1u);
    ExpectNear(handler.oPosition[0], kPanelRest);
    // An overlay canvas stays one when no camera is given.
    EXPECT_EQ(handler.guiCanvas->renderMode, RenderMode::ScreenSpaceOverlay);
}

TEST_F(ScreenManagerTest, ACameraGivenToTheHandlerDrawsTheCanvasThroughIt) {
    GUIHandlerBase& handler = AddScreen();
    Camera& camera = h.engine().CreateObject("GuiCamera").AddComponent<Camera>();
    // Set before the first show, because that is when the canvas is made and set up.
    handler.guiCamera = &camera;
    manager->ShowGUI(0);
    EXPECT_EQ(handler.guiCanvas->renderMode, RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(handler.guiCanvas->worldCamera.get(), &camera);
}

TEST_F(ScreenManagerTest, ShowingAnOpenScreenAgainNeitherShowsItAgainNorReplacesItsData) {
    for (GUIAnimationType type : {GUIAnimationType::None, GUIAnimationType::Scripting}) {
        GUIHandlerBase& handler = AddScreen();
        // The screen of the first turn stays open in the list, so the newest one has to be
        // addressed by the last index.
        const int id = static_cast<int>(manager->listHandler.size()) - 1;
        if (type == GUIAnimationType::Scripting)
            Animate(handler, GUIAnimShowHide::Zoom, AnimationCurve::Linear(0, 0.5f, 0.3f, 1));

        ASSERT_TRUE(manager->ShowGUI(id, With("first")));
        // A call on an open or opening screen reports success but does not pass on its parameters,
        // so "first" stays. For the untimed type the screen is already fully open at this point.
        EXPECT_TRUE(manager->ShowGUI(id, With("while opening")));
        ASSERT_TRUE(RunUntilStatus(handler, GUIStatus::Showed));
        EXPECT_TRUE(manager->ShowGUI(id, With("when open")));

        EXPECT_EQ(ScreenOf(handler).shows, 1);
        EXPECT_EQ(ScreenOf(handler).data, "first");
    }
}

TEST_F(ScreenManagerTest, AScreenIsNotShownBeforeItsShowTransitionHasEnded) {
    GUIHandlerBase& handler = AddScreen();
    Animate(handler, GUIAnimShowHide::Zoom, AnimationCurve::Linear(0, 0.5f, 0.5f, 1));
    std::vector<bool> shownAtEnd;
    manager->ShowGUI(0);
    // The end event is raised before the status changes, so a listener that asks IsShowed still
    // gets false, as the recorded value below confirms.
    handler.onEndShowing.Add([&] { shownAtEnd.push_back(manager->IsShowed(0)); });

    EXPECT_EQ(handler.status, GUIStatus::Showing);
    EXPECT_FALSE(manager->IsShowed(0));
    EXPECT_FALSE(manager->HasGUIShowed());
    // The screen sees its Show and the begin event as the transition starts.
    EXPECT_EQ(ScreenOf(handler).shows, 1);
    EXPECT_EQ(ScreenOf(handler).events, std::vector<std::string>{"beginShow"});
    // The first curve value is applied within ShowGUI, so the panel is never seen at full size
    // before it starts to grow.
    EXPECT_NEAR(PanelOf(handler).localScale().x, 0.5f, 1e-4f);

    h.RunFor(0.4);
    EXPECT_FALSE(manager->IsShowed(0));
    ASSERT_TRUE(RunUntilStatus(handler, GUIStatus::Showed));
    // Each test has an engine of its own whose clock starts at zero, so the time now is the length
    // of the transition, give or take a few frames.
    EXPECT_NEAR(h.engine().time().time, 0.5, 0.05);
    EXPECT_EQ(shownAtEnd, std::vector<bool>{false});
    EXPECT_TRUE(manager->IsShowed(0));
    ExpectNear(PanelOf(handler).localScale(), {1, 1, 1});
}

TEST_F(ScreenManagerTest, ScriptedTransitionsMoveTurnOrZoomTheCanvasChildrenAndReturnThemToRest) {
    struct Case {
        GUIAnimShowHide kind;
        Vector3 halfPosition, halfAngles, halfScale;
    };
    // Halfway along the curve: half a screen (1080 x 1920) away, 45 degrees turned, half size.
    const Case cases[] = {
        {GUIAnimShowHide::MoveHorizontal, kPanelRest + Vector3{540, 0, 0}, {}, {1, 1, 1}},
        {GUIAnimShowHide::MoveVertical, kPanelRest + Vector3{0, 960, 0}, {}, {1, 1, 1}},
        {GUIAnimShowHide::RotateX, kPanelRest, {45, 0, 0}, {1, 1, 1}},
        {GUIAnimShowHide::RotateZ, kPanelRest, {0, 0, 45}, {1, 1, 1}},
        {GUIAnimShowHide::Zoom, kPanelRest, {}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GUIHandlerBase& handler = AddScreen();
        // A constant curve holds the halfway pose for 0.4 s, so the exact frame of the check does
        // not matter.
        Animate(handler, c.kind, AnimationCurve::Constant(0, 0.4f, 0.5f));
        manager->ShowGUI(static_cast<int>(manager->listHandler.size()) - 1);
        h.Frames(3);
        ASSERT_EQ(handler.status, GUIStatus::Showing);
        const Transform& panel = PanelOf(handler);
        // For the horizontal move this is 40 + 540 = 580, for the vertical one -60 + 960 = 900:
        // the offset is added to the rest position.
        ExpectNear(panel.localPosition(), c.halfPosition);
        ExpectNear(panel.localEulerAngles(), c.halfAngles);
        ExpectNear(panel.localScale(), c.halfScale);

        ASSERT_TRUE(RunUntilStatus(handler, GUIStatus::Showed));
        ExpectNear(panel.localPosition(), kPanelRest);
        ExpectNear(panel.localEulerAngles(), {});
        EXPECT_EQ(panel.localScale(), (Vector3{1, 1, 1}));
    }
}

TEST_F(ScreenManagerTest, HidingDuringTheShowTransitionStopsItAndHides) {
    GUIHandlerBase& handler = AddScreen();
    Animate(handler, GUIAnimShowHide::Zoom, AnimationCurve::Linear(0, 0, 0.5f, 1));
    // The hide holds 0.25 while the show climbs towards 1, so the scale tells which of the two is
    // driving the panel.
    handler.hideCurve = AnimationCurve::Constant(0, 0.3f, 0.25f);
    manager->ShowGUI(0);
    h.RunFor(0.2);
    // After 0.2 s of 0.5 s the show stands near 0.4, clear of the hide's value.
    ASSERT_GT(PanelOf(handler).localScale().x, 0.25f);

    manager->HideGUI(0, With("closing"));
    EXPECT_EQ(handler.status, GUIStatus::Hiding);
    // A show still running would push the scale above 0.25 in one of these frames. They must fit
    // into the 0.3 s of the hide, after which the scale returns to 1.
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(PanelOf(handler).localScale().x, 0.25f) << "the show kept running";
        h.Frame();
    }
    ASSERT_TRUE(RunUntilStatus(handler, GUIStatus::Hidden));

    RecordingScreen& screen = ScreenOf(handler);
    // The broken-off show raises no endShow, so code that waits for this event must also cope with
    // a hide.
    EXPECT_EQ(screen.events, (std::vector<std::string>{"beginShow", "beginHide", "endHide"}));
    EXPECT_EQ(screen.hides, 1);
    EXPECT_FALSE(handler.guiObject->activeSelf());
    // The children are put back to rest even though the object is now inactive, so the next show
    // starts from a clean pose.
    EXPECT_EQ(PanelOf(handler).localScale(), (Vector3{1, 1, 1}));
    // Showing during the hide brings it back.
    manager->ShowGUI(0);
    manager->HideGUI(0);
    h.Frame();
    manager->ShowGUI(0);
    // The status goes straight from Hiding to Showing, without passing through Hidden.
    EXPECT_EQ(handler.status, GUIStatus::Showing);
    EXPECT_TRUE(RunUntilStatus(handler, GUIStatus::Showed));
}

TEST_F(ScreenManagerTest, AScreenThatClosesItselfIsNotToldToHideAgain) {
    GUIHandlerBase& handler = AddScreen();
    manager->ShowGUI(0);
    RecordingScreen& screen = ScreenOf(handler);

    // The call comes from the screen, not from the manager. The handler must not answer by calling
    // Hide on it, or the count would be 2.
    screen.Hide({});

    EXPECT_EQ(handler.status, GUIStatus::Hidden);
    EXPECT_TRUE(screen.selfHide);
    EXPECT_EQ(screen.hides, 1);
    // Shown from outside afterwards, the handler tells it to hide at the end again.
    manager->ShowGUI(0);
    // The mark lasts only until the next show. If it stayed set, the handler would skip telling
    // the screen about the hide that follows.
    EXPECT_FALSE(screen.selfHide);
    manager->HideGUI(0);
    EXPECT_EQ(screen.hides, 2);
}

TEST_F(ScreenManagerTest, AScreenThatClosesItselfWhileShowingEndsHidden) {
    for (GUIAnimationType type : {GUIAnimationType::None, GUIAnimationType::Scripting}) {
        SCOPED_TRACE(static_cast<int>(type));
        GUIHandlerBase& handler = AddScreen();
        if (type == GUIAnimationType::Scripting) {
            Animate(handler, GUIAnimShowHide::Zoom, AnimationCurve::Linear(0, 0, 0.4f, 1));
            handler.hideCurve = AnimationCurve::Linear(0, 1, 0.1f, 0);
        }
        const int id = static_cast<int>(manager->listHandler.size()) - 1;
        // Made first, so that the screen can be told to close before it shows.
        handler.Init();
        // With no parameters given, the screen calls Hide from inside its own Show. The handler
        // has to notice this afterwards and not mark the screen as shown.
        ScreenOf(handler).closeWithoutData = true;

        manager->ShowGUI(id);
        // Longer than the 0.1 s hide and also than the 0.4 s show, so a show that was not stopped
        // would have finished by now and left the wrong status.
        h.RunFor(0.5);

        EXPECT_EQ(handler.status, GUIStatus::Hidden);
        EXPECT_FALSE(handler.guiObject->activeSelf());
        EXPECT_FALSE(manager->IsShowed(id));
    }
}

TEST_F(ScreenManagerTest, ARestPoseThatNoLongerMatchesTheChildrenCompletesWithoutMoving) {
    GUIHandlerBase& handler = AddScreen();
    manager->ShowGUI(0);
    manager->HideGUI(0);
    // The canvas now has two children, but only one rest position was recorded when the screen was
    // made, so the poses can no longer be matched by index.
    CreateUIObject("Badge", &handler.guiCanvas->transform());
    Animate(handler, GUIAnimShowHide::MoveHorizontal, AnimationCurve::Linear(0, 1, 0.3f, 0));
    std::vector<std::string>& events = ScreenOf(handler).events;
    events.clear();

    manager->ShowGUI(0);

    // The transition is skipped and not refused: the status and both events arrive at once, as for
    // a screen without one.
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_EQ(events, (std::vector<std::string>{"beginShow", "endShow"}));
    ExpectNear(PanelOf(handler).localPosition(), kPanelRest);
}

TEST_F(ScreenManagerTest, ACurveOfFewerThanTwoKeysPlaysAsADirectTransition) {
    for (GUIAnimationType type : {GUIAnimationType::Scripting, GUIAnimationType::AnimationClip}) {
        // One curve has no keys and the other has a single key of value 2. Were that key applied,
        // the panel would be left at twice its size.
        for (const AnimationCurve& curve : {AnimationCurve{}, AnimationCurve({{0, 2, 0, 0}})}) {
            GUIHandlerBase& handler = AddScreen();
            handler.guiAnimType = type;
            handler.showAnim = handler.hideAnim = GUIAnimShowHide::Zoom;
            handler.showCurve = handler.hideCurve = curve;
            const int id = static_cast<int>(manager->listHandler.size()) - 1;
            manager->ShowGUI(id);
            EXPECT_EQ(handler.status, GUIStatus::Showed);
            manager->HideGUI(id);
            EXPECT_EQ(handler.status, GUIStatus::Hidden);
            EXPECT_EQ(PanelOf(handler).localScale(), (Vector3{1, 1, 1}));
        }
    }
}

TEST_F(ScreenManagerTest, ClipTransitionsPlayTheRegisteredClipsAndWaitTheirLength) {
    // The animator is added by the template, so each copy of the screen is built with its own and
    // has it before the first transition.
    GUIHandlerBase& handler = AddScreen(40, [](SceneObject& root) {
        root.GetComponent<RecordingScreen>()->animController = &root.AddComponent<Animator>();
    });
    handler.guiAnimType = GUIAnimationType::AnimationClip;
    AnimationClip show;
    show.name = "SlideIn";
    show.length = 0.5f;
    // The track names the child "Panel" as its target, so the clip scales the panel and not the
    // canvas root.
    show.Track(AnimatedProperty::LocalScale, {{0, {0, 0, 0}}, {0.5f, {1, 1, 1}}}, {}, "Panel");
    handler.showAnimClip = show;
    AnimationClip hide;
    hide.name = "SlideOut";
    hide.length = 0.25f;
    // This clip has no tracks; its length alone sets how long the hide takes.
    handler.hideAnimClip = hide;

    manager->ShowGUI(0);
    Animator& animator = *ScreenOf(handler).animController;
    // The states have fixed names of their own, and the clip names "SlideIn" and "SlideOut" play
    // no part in finding them.
    EXPECT_TRUE(animator.IsInState("showAnimClip"));
    EXPECT_TRUE(animator.HasState("hideAnimClip"));
    h.RunFor(0.4);
    EXPECT_EQ(handler.status, GUIStatus::Showing);
    ASSERT_TRUE(RunUntilStatus(handler, GUIStatus::Showed));
    EXPECT_NEAR(h.engine().time().time, 0.5, 0.05);

    manager->HideGUI(0);
    EXPECT_TRUE(animator.IsInState("hideAnimClip"));
    const double hideStart = h.engine().time().time;
    ASSERT_TRUE(RunUntilStatus(handler, GUIStatus::Hidden));
    // Measured from the start of the hide, because the clock already holds the time of the show.
    EXPECT_NEAR(h.engine().time().time - hideStart, 0.25, 0.05);
}

TEST_F(ScreenManagerTest, ADestroyedScreenIsMadeAnewFromItsTemplateOnTheNextShow) {
    GUIHandlerBase& handler = AddScreen();
    handler.hideAction = GUIHideAction::Destroy;
    manager->ShowGUI(0, With("first"));
    Ref<SceneObject> first = handler.guiObject;
    manager->HideGUI(0);
    EXPECT_EQ(handler.status, GUIStatus::Hidden);

    // The destroy comes some time after the hide: at 0.15 s the object is still there, and by 0.25
    // s it is gone and the status is back to Invalid.
    h.RunFor(0.15);
    EXPECT_EQ(handler.status, GUIStatus::Hidden);
    EXPECT_TRUE(first);
    h.RunFor(0.1);
    EXPECT_EQ(handler.status, GUIStatus::Invalid);
    EXPECT_FALSE(first);
    EXPECT_EQ(manager->GetGUI<RecordingScreen>(0), nullptr);

    manager->ShowGUI(0, With("second"));
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_NE(handler.guiObject.get(), nullptr);
    // The count starts at zero in the new copy, so 1 proves that this is another component and not
    // the old one revived.
    EXPECT_EQ(ScreenOf(handler).shows, 1);
    EXPECT_EQ(ScreenOf(handler).data, "second");
}

TEST_F(ScreenManagerTest, AScreenShownAgainBeforeItsDestroyStaysOpen) {
    GUIHandlerBase& handler = AddScreen();
    handler.hideAction = GUIHideAction::Destroy;
    manager->ShowGUI(0);
    Ref<SceneObject> shown = handler.guiObject;
    manager->HideGUI(0);
    // Still inside the delay before the destroy, so a removal is pending when the screen is shown
    // again.
    h.RunFor(0.1);
    manager->ShowGUI(0);

    // Waits well past the moment when the pending destroy would have struck.
    h.RunFor(0.5);
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(shown->activeSelf());
}

TEST_F(ScreenManagerTest, TheBackKeyReachesOnlyTheTopMostShownScreens) {
    struct Case {
        int lowerOrder, upperOrder;
        bool upperCounts;
        int lowerKeys, upperKeys, topOrder;
    };
    // Screens with the same highest order share the top, so both hear the key at 40 and 40. In the
    // last case the upper screen is left out, which makes 40 the top order even though 50 is
    // visible.
    const Case cases[] = {
        {40, 50, true, 0, 1, 50},
        {40, 40, true, 1, 1, 40},
        // A screen left out of the test does not hide the one under it, nor hears the key.
        {40, 50, false, 1, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upperOrder);
        GUIHandlerBase& lower = AddScreen(c.lowerOrder);
        GUIHandlerBase& upper = AddScreen(c.upperOrder);
        upper.processBackKey = c.upperCounts;
        const int upperId = static_cast<int>(manager->listHandler.size()) - 1;
        manager->ShowGUI(upperId - 1);
        manager->ShowGUI(upperId);
        ScopedLogCapture log;

        h.PressBack();

        EXPECT_EQ(ScreenOf(lower).backKeys, c.lowerKeys);
        EXPECT_EQ(ScreenOf(upper).backKeys, c.upperKeys);
        // One line is logged for each screen that receives the key, so the count is the sum of
        // both, 2 in the case of equal orders.
        EXPECT_EQ(log->Count("--layer gui on top : " + std::to_string(c.topOrder)),
                  static_cast<size_t>(c.lowerKeys + c.upperKeys));
        // Screens of one case would otherwise stay open and take part in the search for the top
        // one in the next.
        manager->CloseAll();
    }
}

TEST_F(ScreenManagerTest, WithNoScreenShownAScreenOfSortingOrderZeroCountsAsOnTop) {
    GUIHandlerBase& zero = AddScreen(0);
    GUIHandlerBase& raised = AddScreen(40);
    // Shown once and hidden again, so that both canvases exist and have an order to compare while
    // nothing is open.
    for (int id : {0, 1}) {
        manager->ShowGUI(id);
        manager->HideGUI(id);
    }
    ASSERT_FALSE(manager->HasGUIShowed());

    // With nothing open the order to match is 0, which this screen has and the one at 40 does not.
    EXPECT_TRUE(manager->IsGUIOnTop(zero.guiName));
    EXPECT_FALSE(manager->IsGUIOnTop(raised.guiName));
    // A name that no handler carries counts as on top here, whereas an empty name does not.
    EXPECT_TRUE(manager->IsGUIOnTop("NoSuchScreen"));
    EXPECT_FALSE(manager->IsGUIOnTop(""));
}

TEST_F(ScreenManagerTest, AHiddenScreenDoesNotHearTheBackKey) {
    GUIHandlerBase& handler = AddScreen();
    manager->ShowGUI(0);
    // Fetched while the screen is open; hiding only deactivates it here, so the reference stays
    // valid for the check.
    RecordingScreen& screen = ScreenOf(handler);
    manager->HideGUI(0);
    h.PressBack();
    EXPECT_EQ(screen.backKeys, 0);
}

TEST_F(ScreenManagerTest, CloseAllHidesEveryOpenScreenButTheOneExcepted) {
    for (int i = 0; i < 4; ++i)
        AddScreen(40 + i);
    // A show of 1 s keeps screen 2 in the middle of opening when everything is closed.
    Animate(*manager->Handler(2), GUIAnimShowHide::Zoom, AnimationCurve::Linear(0, 0, 1, 1));
    for (int id : {0, 1, 2})
        manager->ShowGUI(id);
    manager->ShowGUI(3);
    manager->HideGUI(3);
    ASSERT_EQ(manager->Handler(2)->status, GUIStatus::Showing);

    // The argument is the id to spare. Screen 2 counts as open although it is only Showing, and it
    // goes through its hide transition instead of vanishing at once.
    manager->CloseAll(1);

    EXPECT_EQ(manager->Handler(0)->status, GUIStatus::Hidden);
    EXPECT_EQ(manager->Handler(1)->status, GUIStatus::Showed);
    EXPECT_EQ(manager->Handler(2)->status, GUIStatus::Hiding);
    EXPECT_EQ(ScreenOf(*manager->Handler(3)).hides, 1) << "a hidden screen was hidden again";

    manager->CloseAll();
    EXPECT_EQ(manager->Handler(1)->status, GUIStatus::Hidden);
    EXPECT_TRUE(RunUntilStatus(*manager->Handler(2), GUIStatus::Hidden));
    EXPECT_FALSE(manager->HasGUIShowed());
}

TEST_F(ScreenManagerTest, IdsOutsideTheListAndEmptySlotsAreIgnored) {
    AddScreen();
    manager->listHandler.emplace_back();
    // The list has two slots, the second of them empty: -1 and 2 lie just outside it, 1 is the
    // empty slot, and 99 is far off.
    for (int id : {-1, 1, 2, 99}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(manager->ShowGUI(id));
        manager->HideGUI(id);
        EXPECT_FALSE(manager->IsShowed(id));
        EXPECT_EQ(manager->Handler(id), nullptr);
        EXPECT_EQ(manager->GetGUI<RecordingScreen>(id), nullptr);
    }
    EXPECT_EQ(manager->GetGUI<RecordingScreen>(0), nullptr) << "never shown, never made";
    // A handler is stored at id 0 but has another type, so asking for this one gives null instead
    // of a wrong cast.
    struct OtherHandler : GUIHandlerBase {};
    EXPECT_EQ(manager->GetHandler<OtherHandler>(0), nullptr);
    EXPECT_NE(manager->GetHandler<GUIHandlerBase>(0), nullptr);
}

TEST_F(ScreenManagerTest, ATemplateThatFailsIsLoggedLeavesTheScreenInvalidAndIsTriedAgain) {
    GUIHandlerBase& handler = AddScreen();
    const Template good = handler.guiTemplateObj;
    // Throws only after the complete screen has been built, so there is a whole object to clear
    // away and not just an empty root.
    handler.guiTemplateObj.build = [good](SceneObject& root) {
        good.build(root);
        throw std::runtime_error("missing sprite");
    };
    ScopedLogCapture log;

    EXPECT_FALSE(manager->ShowGUI(0));

    EXPECT_EQ(log->Count("Error:missing sprite"), 1u);
    EXPECT_EQ(log->Count("Invalid status!"), 1u);
    EXPECT_EQ(handler.status, GUIStatus::Invalid);
    EXPECT_FALSE(handler.guiObject);
    // Lets a frame pass before looking, so that objects marked for destruction are really gone.
    h.Frame();
    EXPECT_EQ(h.engine().Find("GUIRoot")->transform().childCount(), 0u);
    // The argument includes inactive objects, so a leftover that was merely switched off would be
    // found as well.
    EXPECT_TRUE(h.engine().FindObjectsOfType<RecordingScreen>(true).empty());
    // Hiding a screen that was never made does nothing.
    manager->HideGUI(0);
    EXPECT_EQ(log->Count("Invalid status!"), 1u);

    handler.guiTemplateObj = good;
    // The failure left the status at Invalid, which makes the next show build the screen again
    // from the template now in place.
    EXPECT_TRUE(manager->ShowGUI(0));
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_TRUE(handler.guiObject->activeInHierarchy());
    EXPECT_EQ(ScreenOf(handler).shows, 1);
}

TEST_F(ScreenManagerTest, ElementAnimationsAutoPlayOnShowAndAreForcedToTheirEndOnHide) {
    for (GUIAnimationType type : {GUIAnimationType::None, GUIAnimationType::Scripting}) {
        SCOPED_TRACE(static_cast<int>(type));
        GUIHandlerBase& handler = AddScreen(40, [](SceneObject& root) {
            // Both are made after the panel, so on the screen's root they are children 1 and 2,
            // the order used to fetch them below.
            for (bool autoPlay : {true, false}) {
                SceneObject& o = CreateUIObject(autoPlay ? "Auto" : "Manual", &root.transform());
                GUIAnimation& a = o.AddComponent<GUIAnimation>();
                a.autoPlay = autoPlay;
                a.animType = GUIAnimType::Zoom;
                a.zoomScale = 2;
                a.animCurve = AnimationCurve::Linear(0, 0, 1, 1);
                // A loop does not end by itself, so one that has stopped after the hide must have
                // been forced.
                a.playType = GUIAnimPlayType::Loop;
            }
        });
        if (type == GUIAnimationType::Scripting)
            Animate(handler, GUIAnimShowHide::Zoom, AnimationCurve::Linear(0, 0, 0.2f, 1));
        const int id = static_cast<int>(manager->listHandler.size()) - 1;
        manager->ShowGUI(id);
        const Transform& screen = handler.guiObject->transform();
        GUIAnimation& automatic = *screen.GetChild(1)->gameObject().GetComponent<GUIAnimation>();
        GUIAnimation& manual = *screen.GetChild(2)->gameObject().GetComponent<GUIAnimation>();
        int ended = 0;
        automatic.AnimationEndEvent.Add([&] { ++ended; });
        EXPECT_TRUE(automatic.IsPlaying());
        EXPECT_FALSE(manual.IsPlaying());
        ASSERT_TRUE(RunUntilStatus(handler, GUIStatus::Showed));
        h.RunFor(0.3);
        // At most about 0.5 s have passed of a 1 s loop, so no natural end can have been counted;
        // the single end seen later comes from the hide.
        EXPECT_EQ(ended, 0);

        manager->HideGUI(id);
        ASSERT_TRUE(RunUntilStatus(handler, GUIStatus::Hidden));

        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(automatic.IsPlaying());
    }
}

TEST_F(ScreenManagerTest, AScreenShownWhileTheSceneChangesSurvivesTheLoad) {
    GUIHandlerBase& handler = AddScreen();
    h.engine().RegisterScene("Next", [] {});
    manager->ShowGUI(0);
    Ref<SceneObject> shown = handler.guiObject;

    h.engine().LoadSceneAsync("Next");
    // The load is asynchronous, so it needs a few frames before the new scene is the active one.
    h.Frames(3);

    ASSERT_EQ(h.engine().activeSceneName(), "Next");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(manager->IsShowed(0));
}

TEST_F(ScreenManagerTest, CheckScaleMatchesTheHeightOnScreensWiderThanNineBySixteen) {
    struct Case {
        ScreenSize screen;
        bool isCheckScale;
        float match;
    };
    // Width over height decides: 1080/1920 is 0.5625, exactly 9:16, and 1080/2340 is about 0.46,
    // so both give 0. 1440/1920 is 0.75 and gives 1. With the check off, the value stays as it
    // was.
    for (const Case c : {Case{{1080, 1920}, true, 0}, Case{{1080, 2340}, true, 0},
                         Case{{1440, 1920}, true, 1}, Case{{1440, 1920}, false, 0.25f}}) {
        Headless local(1, c.screen);
        SceneObject& o = local.engine().CreateObject("Screen");
        CanvasScaler& scaler = o.AddComponent<CanvasScaler>();
        // A start value that is neither 0 nor 1 shows whether CheckScale wrote anything.
        scaler.matchWidthOrHeight = 0.25f;
        GUIBase& screen = o.AddComponent<RecordingScreen>();
        screen.isCheckScale = c.isCheckScale;
        screen.CheckScale();
        EXPECT_EQ(scaler.matchWidthOrHeight, c.isCheckScale ? c.match : 0.25f);
    }
}

TEST_F(ScreenManagerTest, AnActionAddedToAllButtonsReachesInactiveOnesToo) {
    GUIHandlerBase& handler = AddScreen(40, [](SceneObject& root) {
        CreateUIObject("Ok", &root.transform()).AddComponent<Button>();
        SceneObject& hidden = CreateUIObject("Later", &root.transform());
        hidden.AddComponent<Button>();
        // Switched off while the template is built, so a search limited to active objects would
        // miss this button.
        hidden.SetActive(false);
    });
    manager->ShowGUI(0);
    int clicks = 0;
    ScreenOf(handler).AddActionToAllButton([&] { ++clicks; });
    // The click events are raised directly, without pointer input, so the inactive button can be
    // tried too.
    for (Button* b : handler.guiObject->GetComponentsInChildren<Button>(true))
        b->onClick.Invoke();
    EXPECT_EQ(clicks, 2);
}

} // namespace
