// Element animations on the headless frame loop, per frame and as a routine: events per play,
// end poses and rest poses, counting labels, blinking, forced ends.

#include "framework/gui/GUIAnimation.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using RArereruza::GUI::GUIAnimation;
using RArereruza::GUI::GUIAnimPlayType;
using RArereruza::GUI::GUIAnimType;

namespace {

constexpr bool kModes[] = {false, true}; // per frame, routine

// The counters belong to the fixture and not to an element, so elements alive at the same time in
// one test add to the same totals.
class GUIAnimationTest : public ::testing::Test {
protected:
    // An element at `at` animated over a 1 s linear curve from 0 to 1, counting its events.
    GUIAnimation& Element(GUIAnimType type, bool routine, Vector3 at = {}) {
        SceneObject& o = h.engine().CreateObject("Element");
        o.transform().SetLocalPosition(at);
        GUIAnimation& a = o.AddComponent<GUIAnimation>();
        a.animType = type;
        a.animCurve = AnimationCurve::Linear(0, 0, 1, 1);
        a.isPlayRoutine = routine;
        a.AnimationBeginEvent.Add([this] { ++begins; });
        a.AnimationEndEvent.Add([this] { ++ends; });
        // A new element starts the count again, which lets the loops below expect the same numbers
        // on each turn. An earlier element that was still playing would go on counting into them.
        begins = ends = 0;
        return a;
    }
    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
    Text& Label() { return CreateUIObject("Label", nullptr).AddComponent<Text>(); }

    Headless h;
    int begins = 0, ends = 0;
};

} // namespace

TEST_F(GUIAnimationTest, SeveralPlaysRaiseBeginAndEndOncePerPlay) {
    for (bool routine : kModes) {
        GUIAnimation& a = Element(GUIAnimType::MoveHorizontal, routine);
        a.moveDistance = 10;
        a.playType = GUIAnimPlayType::Several;
        a.loopCount = 3;
        a.PlayGUIAnimation();
        // The mode decides what drives the play: a routine, or a flag that makes the component
        // step in its per-frame update. Just one of the two may be on.
        EXPECT_EQ(a.animRoutine.running(), routine);
        EXPECT_EQ(a.updateAnim, !routine);
        EXPECT_EQ(begins, 1) << routine;
        // At 1.5 s the first of the three 1 s plays has ended and the second is halfway, which
        // gives two begins and one end. At 3.5 s all three are over.
        h.RunFor(1.5);
        EXPECT_EQ(begins, 2) << routine;
        EXPECT_EQ(ends, 1) << routine;
        EXPECT_TRUE(a.IsPlaying()) << routine;
        h.RunFor(2);
        EXPECT_EQ(begins, 3) << routine;
        EXPECT_EQ(ends, 3) << routine;
        EXPECT_FALSE(a.IsPlaying()) << routine;
    }
}

TEST_F(GUIAnimationTest, NoTypeOrASingleKeyPlaysNothing) {
    struct Case {
        GUIAnimType type;
        AnimationCurve curve;
    };
    // A curve needs two keys to span any time. The single key here has the value 1, so applying it
    // by mistake would shift the element by the full distance of 100.
    const Case cases[] = {{GUIAnimType::None, AnimationCurve::Linear(0, 0, 1, 1)},
                          {GUIAnimType::MoveHorizontal, AnimationCurve({{0, 1, 0, 0}})},
                          {GUIAnimType::MoveHorizontal, AnimationCurve()}};
    for (bool routine : kModes)
        for (const Case& c : cases) {
            GUIAnimation& a = Element(c.type, routine, {1, 2, 0});
            a.moveDistance = 100;
            a.animCurve = c.curve;
            a.PlayGUIAnimation();
            EXPECT_FALSE(a.IsPlaying());
            h.RunFor(1.5);
            // Forcing the end of a play that never started must not raise an end event without its
            // begin.
            a.ForceEndAnim();
            EXPECT_EQ(begins + ends, 0);
            EXPECT_EQ(a.transform().localPosition(), Vector3(1, 2, 0));
        }
}

// Without the reset the end of a move becomes the new rest position, so two moves of 100 reach 100
// and then 200. With it the element returns to 0 after each play.
TEST_F(GUIAnimationTest, AMoveEndsAtItsOffsetAndASecondPlayStartsFromThere) {
    struct Case {
        bool resetPos;
        float first, second;
    };
    for (bool routine : kModes)
        for (const Case c : {Case{false, 100, 200}, Case{true, 0, 0}}) {
            GUIAnimation& a = Element(GUIAnimType::MoveHorizontal, routine);
            a.moveDistance = 100;
            a.isResetPos = c.resetPos;
            a.PlayGUIAnimation();
            h.RunFor(0.5);
            // The tolerance of 5 allows for 0.05 s of frame timing, as the element covers 100
            // units in 1 s.
            EXPECT_NEAR(a.transform().localPosition().x, 50, 5) << routine;
            h.RunFor(0.7);
            EXPECT_FLOAT_EQ(a.transform().localPosition().x, c.first) << routine;
            a.PlayGUIAnimation();
            h.RunFor(1.2);
            EXPECT_FLOAT_EQ(a.transform().localPosition().x, c.second) << routine;
            EXPECT_EQ(ends, 2);
        }
}

TEST_F(GUIAnimationTest, EachTypeEndsOnItsTarget) {
    for (bool routine : kModes) {
        // The offset is added to the start: 1 + 50 = 51. The local move below takes its target as
        // it stands and ignores the start.
        GUIAnimation& up = Element(GUIAnimType::MoveVertical, routine, {1, 1, 0});
        up.moveDistance = 50;
        GUIAnimation& local = Element(GUIAnimType::MoveToLocalPos, routine, {1, 1, 0});
        local.moveTo = {5, -5, 0};
        // The world point taken into the element's own space, then added to its rest position.
        GUIAnimation& world = Element(GUIAnimType::MoveToWorldPos, routine, {1, 1, 0});
        world.transform().SetLocalScale({2, 2, 1});
        // Taken into the element's space, (3, 1) less the position (1, 1) is (2, 0), and the scale
        // of 2 halves it to (1, 0). Added to the rest position (1, 1), it ends at (2, 1).
        world.moveTo = {3, 1, 0};
        GUIAnimation& turn = Element(GUIAnimType::RotateZ, routine);
        turn.rotAngle = 90;
        GUIAnimation& zoom = Element(GUIAnimType::Zoom, routine);
        zoom.zoomScale = 2;
        Text& label = Label();
        GUIAnimation& count = Element(GUIAnimType::ScrollFloat, routine);
        count.fromFloat = 0;
        count.toFloat = 2.5f;
        count.textBox = &label;
        for (GUIAnimation* a : {&up, &local, &world, &turn, &zoom, &count})
            a->PlayGUIAnimation();
        h.RunFor(1.2);

        EXPECT_EQ(up.transform().localPosition(), Vector3(1, 51, 0));
        EXPECT_EQ(local.transform().localPosition(), Vector3(5, -5, 0));
        ExpectNear(world.transform().localPosition(), {2, 1, 0});
        EXPECT_NEAR(turn.transform().localEulerAngles().z, 90, 1e-3);
        // With a rest scale of 1 the end of the curve gives 1 × 2 × (1 + 1) = 4.
        EXPECT_EQ(zoom.transform().localScale(), Vector3(4, 4, 4)); // rest × zoom × (1 + v)
        EXPECT_EQ(label.text, "2.5");
        EXPECT_FALSE(count.IsPlaying());
    }
}

TEST_F(GUIAnimationTest, ScrollIntCountsAlongTheCurve) {
    struct Case {
        bool reverse;
        const char *mid, *end;
    };
    for (bool routine : kModes)
        for (const Case c : {Case{false, "5", "10"}, Case{true, "5", "0"}}) {
            GUIAnimation& a = Element(GUIAnimType::None, routine);
            a.fromInt = 0;
            a.toInt = 10;
            Text& label = Label();
            // This overload sets the type, the label and the options in one call, so the element
            // can be made with no type at all.
            a.PlayGUIAnimation(GUIAnimType::ScrollInt, &label, {c.reverse});
            // The first value is written inside the play call, before any frame has run.
            EXPECT_EQ(label.text, c.reverse ? "10" : "0");
            h.RunFor(0.5);
            // Rounding hides small timing errors: a time between about 0.45 s and 0.55 s still
            // shows 5, counting up or down.
            EXPECT_EQ(label.text, c.mid);
            h.RunFor(0.7);
            EXPECT_EQ(label.text, c.end);
            EXPECT_FALSE(a.IsPlaying());
        }
}

TEST_F(GUIAnimationTest, ScrollIntRoundsHalvesToEven) {
    GUIAnimation& a = Element(GUIAnimType::ScrollInt, false);
    Text& label = Label();
    a.textBox = &label;
    // The curve stays at 0.5, so the label shows the midpoint of each range.
    a.animCurve = AnimationCurve::Constant(0, 1, 0.5f);
    struct Case {
        int from, to;
        const char* text;
    };
    // The midpoints are 2.5, 3.5, -0.5 and -1.5, rounded to 2, 4, 0 and -2, and minus zero must
    // print as "0". The last range spans 4294967295, more than an int holds, so the difference has
    // to be taken in a wider type; its midpoint is -0.5.
    for (const Case c : {Case{0, 5, "2"}, Case{0, 7, "4"}, Case{0, -1, "0"}, Case{0, -3, "-2"},
                         Case{-2147483647 - 1, 2147483647, "0"}}) {
        a.fromInt = c.from;
        a.toInt = c.to;
        // Each case starts again over a play that is still running, and the label is right without
        // a frame in between.
        a.PlayGUIAnimation();
        EXPECT_EQ(label.text, c.text) << c.from << ".." << c.to;
    }
}

TEST_F(GUIAnimationTest, BlinkShowsForItsShareOfEachPlay) {
    for (bool routine : kModes)
        for (bool reverse : {false, true}) {
            GUIAnimation& a = Element(GUIAnimType::Blink, routine);
            a.transform().SetLocalScale({2, 2, 2});
            a.showingPercent = 0.5f;
            a.isReverseAnim = reverse;
            a.PlayGUIAnimation();
            // Hiding is done through a zero scale, so the object stays active and its animation
            // keeps running.
            const float shown = 2, hidden = 0;
            h.RunFor(0.25);
            EXPECT_EQ(a.transform().localScale().x, reverse ? hidden : shown) << routine;
            h.RunFor(0.5);
            EXPECT_EQ(a.transform().localScale().x, reverse ? shown : hidden) << routine;
            h.RunFor(0.5);
            // The rest scale comes back at the end, also when the play ended in its hidden part.
            EXPECT_EQ(a.transform().localScale(), Vector3(2, 2, 2)) << routine;
            EXPECT_FALSE(a.IsPlaying());
        }
}

TEST_F(GUIAnimationTest, ForceEndStopsALoopAtItsEndPose) {
    for (bool routine : kModes) {
        GUIAnimation& a = Element(GUIAnimType::MoveHorizontal, routine);
        a.moveDistance = 100;
        a.playType = GUIAnimPlayType::Loop;
        a.PlayGUIAnimation();
        // Three loops are over and the fourth is halfway. That x is still below 100 shows that
        // each loop starts again from the rest position instead of adding up.
        h.RunFor(3.5);
        EXPECT_TRUE(a.IsPlaying()) << routine;
        EXPECT_EQ(ends, 3) << routine;
        EXPECT_GT(a.transform().localPosition().x, 0) << routine;
        EXPECT_LT(a.transform().localPosition().x, 100) << routine;

        a.ForceEndAnim();
        // A forced end counts as the end of the running play, so it raises the event once more.
        EXPECT_EQ(ends, 4) << routine;
        EXPECT_FALSE(a.IsPlaying()) << routine;
        EXPECT_FLOAT_EQ(a.transform().localPosition().x, 100) << routine;
        // The end pose becomes the rest pose, so a later play would start from 100.
        EXPECT_EQ(a.oPosition, Vector3(100, 0, 0)) << routine;
        h.RunFor(1);
        EXPECT_FLOAT_EQ(a.transform().localPosition().x, 100) << routine;
        a.ForceEndAnim();
        EXPECT_EQ(ends, 4) << routine;
    }
}

TEST_F(GUIAnimationTest, ParametersAndValuesOfTheWrongKindAreIgnored) {
    GUIAnimation& a = Element(GUIAnimType::MoveHorizontal, false);
    a.moveDistance = 100;
    // The options go by position: reverse, reset, routine. The int 1 is not taken for true, nor is
    // the string, so only the middle one is applied.
    a.PlayGUIAnimation({1, true, std::string("yes")});
    EXPECT_FALSE(a.isReverseAnim);
    EXPECT_TRUE(a.isResetPos);
    EXPECT_FALSE(a.isPlayRoutine);
    a.ForceEndAnim();
    EXPECT_EQ(ends, 1);

    struct Case {
        GUIAnimType type;
        std::any value;
    };
    // The value must have the exact type its animation expects: 100.0 is a double and not a float,
    // and a string is no label.
    const Case wrong[] = {{GUIAnimType::MoveHorizontal, 100.0},
                          {GUIAnimType::MoveToLocalPos, 3.0f},
                          {GUIAnimType::ScrollInt, std::string("label")},
                          {GUIAnimType::Gradient, 1.0f}};
    for (const Case& c : wrong) {
        a.PlayGUIAnimation(c.type, c.value, {true});
        // The type is stored even when the value is refused, but no play starts and the options
        // are left alone.
        EXPECT_EQ(a.animType, c.type);
        EXPECT_FALSE(a.IsPlaying());
        EXPECT_FALSE(a.isReverseAnim);
    }
    EXPECT_EQ(a.moveDistance, 100);
    a.PlayGUIAnimation(GUIAnimType::RotateZ, 45.0f, {false, false, true});
    EXPECT_EQ(a.rotAngle, 45);
    EXPECT_TRUE(a.animRoutine.running());
    // One begin from the first play and one from the rotation; the four refused calls add none.
    EXPECT_EQ(begins, 2);
}

TEST_F(GUIAnimationTest, AHandlerMayStartTheNextPlayFromTheEndEvent) {
    GUIAnimation& a = Element(GUIAnimType::MoveHorizontal, false);
    a.moveDistance = 10;
    int chained = 0;
    a.AnimationEndEvent.Add([&] {
        // The ends of plays one and two each start another, and the third stops the chain, which
        // gives 3 × 10 = 30. A component that cleared its playing state after raising the event
        // would wipe out the play just started here.
        if (++chained < 3) a.PlayGUIAnimation();
    });
    a.PlayGUIAnimation();
    h.RunFor(4);
    EXPECT_EQ(begins, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 30);
    EXPECT_FALSE(a.IsPlaying());
}
