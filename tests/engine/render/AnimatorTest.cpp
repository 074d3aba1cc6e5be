// Animators: named states as keyframed clips on transforms and sprite alpha, played by name.

#include "engine/render/Animator.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using P = AnimatedProperty;

// Checks how keyframe tracks are evaluated and how an Animator plays clips made of them. The first
// test samples tracks directly; the others share a fixture that builds a parent with an Animator
// and a child with a sprite, then steps whole frames in a headless engine. A Play call takes
// effect over frames: the first one shows the state's start, and later ones advance its time.
TEST(AnimationTrackTest, InterpolatesBetweenKeysAndHoldsOutsideThem) {
    AnimationTrack linear{"",
                          P::LocalPosition,
                          CurveInterpolation::Linear,
                          {{0, {0, 0, 0}}, {1, {2, 4, 0}}, {2, {2, 0, 0}}}};
    AnimationTrack smooth = linear;
    smooth.interpolation = CurveInterpolation::Smooth;
    struct Case {
        const AnimationTrack* track;
        float time;
        Vector3 expected;
    };
    // Times before the first key or after the last return that key's value. The smooth sample at
    // 0.25 fits a Hermite segment with slope 0 at the first key and (2 - 0) / 2 = 1 at the middle
    // one: x = 2 * 0.15625 - 1 * 0.046875 = 0.265625.
    const Case cases[] = {
        {&linear, -1, {0, 0, 0}},
        {&linear, 0.25f, {0.5f, 1, 0}},
        {&linear, 1.5f, {2, 2, 0}},
        {&linear, 9, {2, 0, 0}},
        {&smooth, 0, {0, 0, 0}},
        {&smooth, 1, {2, 4, 0}},
        // Flat at the first key, so a quarter of the way covers less than a quarter.
        {&smooth, 0.25f, {0.265625f, 0.625f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Vector3 v = c.track->Evaluate(c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5);
    }
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        SceneObject& bolt = h.engine().CreateObject("Bolt");
        view = &h.engine().CreateObject("View", &bolt.transform());
        sprite = &view->AddComponent<SpriteRenderer>();
        animator = &bolt.AddComponent<Animator>();
        AnimationClip normal{"Normal", 0.5f, false, {}};
        normal.Track(P::LocalPosition, {{0, {0, 0, 0}}}, CurveInterpolation::Linear, "View");
        AnimationClip up{"Up", 0.5f, false, {}};
        up.Track(P::LocalPosition, {{0, {0, 0, 0}}, {0.5f, {0, 0.3f, 0}}},
                 CurveInterpolation::Linear, "View")
            .Track(P::LocalEulerAngles, {{0, {0, 0, 0}}, {0.5f, {35, 0, 0}}},
                   CurveInterpolation::Linear, "View");
        AnimationClip idle{"idle", 1, true, {}};
        // Scale is given no target name and lands on the Animator's own object, while alpha goes
        // to the child. Alpha is read from the x component of its keys.
        idle.Track(P::LocalScale, {{0, {1, 1, 1}}, {0.5f, {1.2f, 0.8f, 1}}, {1, {1, 1, 1}}})
            .Track(P::SpriteAlpha, {{0, {1, 0, 0}}, {1, {0, 0, 0}}}, CurveInterpolation::Linear,
                   "View");
        // Order matters: the first clip added is the state entered without a Play.
        animator->AddClip(normal);
        animator->AddClip(up);
        animator->AddClip(idle);
    }
    // Frames of 1/60 s until `seconds` of state time have passed since the frame of a Play.
    void Seconds(float seconds) { h.Frames(static_cast<int>(std::lround(seconds * 60))); }

    // Owns the scene that the pointers below refer to, so they are valid only while it lives.
    Headless h;
    SceneObject* view = nullptr;
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EntersTheFirstStateAndPlaysOthersByName) {
    // Moved off the origin so that the single key of "Normal" must visibly write the position back
    // to zero.
    view->transform().SetLocalPosition({0, 1, 0});
    h.Frame();
    EXPECT_EQ(animator->currentStateName(), "Normal");
    EXPECT_EQ(view->transform().localPosition(), (Vector3{0, 0, 0}));

    EXPECT_TRUE(animator->HasState("Up"));
    animator->Play("Up");
    h.Frame(); // the frame of the Play shows the state's start
    Seconds(0.25f);
    EXPECT_TRUE(animator->IsInState("Up"));
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4);
    EXPECT_NEAR(view->transform().localPosition().y, 0.15f, 1e-4);
    EXPECT_NEAR(view->transform().localEulerAngles().x, 17.5f, 1e-2);
    // 60 more frames carry the time well past the 0.5 s clip.
    Seconds(1);
    // A state that does not loop holds its last pose.
    EXPECT_TRUE(animator->isFinished());
    EXPECT_NEAR(view->transform().localPosition().y, 0.3f, 1e-5);
}

TEST_F(AnimatorTest, PlayRestartsTheStateAndAnUnknownNameChangesNothing) {
    animator->Play("Up");
    Seconds(0.5f);
    animator->Play("Up");
    h.Frame();
    EXPECT_NEAR(animator->normalizedTime(), 0, 1e-6);
    EXPECT_NEAR(view->transform().localPosition().y, 0, 1e-6);

    Seconds(0.25f);
    // Capture starts just before the bad call, so only warnings from here on are counted.
    ScopedLogCapture log;
    animator->Play("Pickup");
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains("Pickup"));
    EXPECT_FALSE(animator->HasState("Pickup"));
    EXPECT_EQ(animator->currentStateName(), "Up");
    h.Frame();
    // The failed Play neither stopped nor restarted "Up": 15 frames plus this one give 16/60 s, or
    // about 0.533 of the clip.
    EXPECT_NEAR(animator->normalizedTime(), (0.25f + 1.0f / 60) / 0.5f, 1e-4);
}

TEST_F(AnimatorTest, LoopingStatesWrapAndAnimateSpriteAlpha) {
    animator->speed = 2;
    animator->Play("idle");
    h.Frame();
    Seconds(0.6f); // 1.2 s of state time at double speed
    // Normalized time keeps counting across loops instead of wrapping; only the sampled pose
    // wraps.
    EXPECT_NEAR(animator->normalizedTime(), 1.2f, 1e-4);
    EXPECT_FALSE(animator->isFinished());
    // 1.2 s wraps to 0.2 s in the 1 s clip, which is 0.4 of the way to the key at 0.5 s: 1 + 0.4 *
    // 0.2 = 1.08. Alpha has fallen by 0.2.
    EXPECT_NEAR(animator->transform().localScale().x, 1.08f, 1e-4);
    EXPECT_NEAR(sprite->color.a, 0.8f, 1e-4);
}

TEST_F(AnimatorTest, DisablingReturnsToTheFirstStateOnReturn) {
    animator->Play("Up");
    Seconds(0.25f);
    animator->SetEnabled(false);
    // The state is dropped at once, without waiting for a frame.
    EXPECT_EQ(animator->currentStateName(), "");
    animator->SetEnabled(true);
    h.Frame();
    EXPECT_EQ(animator->currentStateName(), "Normal");
}

} // namespace
