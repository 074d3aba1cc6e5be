// Tweens and sequences on the frame loop: timing, loops, killing, time scales, destroyed targets.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Steps tweens and sequences through a real engine by fixed amounts and checks what their targets
// and callbacks saw. The fixture shares one ManualClock with its engine, and Frame moves both by a
// sixtieth of a second, so half a second is 30 frames and results can be stated as frame numbers.
// Trace stamps callbacks with absolute frame numbers, which needs the count to be 0 when such a
// test begins; tests that loop over cases measure from a saved start instead. The shutdown and
// shake tests build their own engines, and the ease tests call the curves directly with no engine.
constexpr double kFrame = 1.0 / 60.0;

// A UI-like target with an alpha, writing down every value it is given.
struct Panel {
    float a = 0;
    // The final alpha can't show how often or in what order values arrived. The history tells a
    // tween that never ran from one that wrote its start value again.
    std::vector<float> writes;
    float alpha() const { return a; }
    void SetAlpha(float v) {
        a = v;
        writes.push_back(v);
    }
};

// A sprite-like target with a colour and a fill.
struct Swatch {
    Color color = Color::white();
    float fill = 0;
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float fillAmount() const { return fill; }
    void SetFillAmount(float f) { fill = f; }
};

// A fade target that is a real component, so it belongs to a scene object and can be destroyed on
// its own. Alpha starts at 1, so a fade to 0 has visible work to do.
class FadingComponent : public Component {
public:
    float a = 1;
    float alpha() const { return a; }
    void SetAlpha(float v) { a = v; }
};

class TweenTest : public ::testing::Test {
protected:
    // The clock must advance together with the frame step: tweens on real time and tweens on
    // scaled time then see the same amount pass while the time scale is 1.
    void Frame() {
        clock->Advance(kFrame);
        e.RunFrame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Runs frames up to and including frame number `frame`.
    void RunTo(uint64_t frame) {
        // Does nothing when that frame has already been reached, so checks must be listed in
        // rising frame order.
        while (Time::frameCount() < frame)
            Frame();
    }
    void Trace(const std::string& what) {
        trace.push_back(what + "@" + std::to_string(Time::frameCount()));
    }
    // Declared before the engine because members are initialised in declaration order and the
    // engine's options copy this pointer.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine e{EngineOptions{.clock = clock}};
    std::vector<std::string> trace;
};

// The timeline is a fade over 0 to 0.5 s, a wait until 1.5 s and a fade out until 2 s, which puts
// the borders on frames 30, 90 and 120. Linear easing makes the values in between easy to work
// out.
TEST_F(TweenTest, SequenceFadesInWaitsAndFadesOutOnExactFrames) {
    Panel panel;
    Sequence s = Tweens::NewSequence();
    s.Append(DOFade(panel, 1, 0.5f)
                 .SetEase(Ease::Linear)
                 .OnStart([&] { Trace("in-start"); })
                 .OnComplete([&] { Trace("in-done"); }))
        .AppendInterval(1)
        .Append(DOFade(panel, 0, 0.5f)
                    .SetEase(Ease::Linear)
                    .OnStart([&] { Trace("out-start"); })
                    .OnComplete([&] { Trace("out-done"); }))
        .InsertCallback(1, [&] { Trace("one-second"); })
        .OnStart([&] { Trace("seq-start"); })
        .OnComplete([&] { Trace("seq-done"); })
        .OnKill([&] { Trace("seq-kill"); });
    // 0.5 + 1 + 0.5. The callback inserted at 1 s falls inside the wait and adds no length.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);

    // Frame 105 is 15 of 30 frames into the fade out, so alpha is 0.5; at frame 119 one thirtieth
    // is left, which is 2/60. The zero tolerance at frames 30 and 60 demands that a finished fade
    // lands on exactly 1 and stays there through the wait.
    const struct {
        uint64_t frame;
        float alpha, tolerance;
    } checks[] = {{15, 0.5f, 1e-4f}, {30, 1, 0},         {60, 1, 0},
                  {90, 1, 1e-4f},    {105, 0.5f, 1e-4f}, {119, 2.0f / 60, 1e-4f}};
    for (auto c : checks) {
        RunTo(c.frame);
        EXPECT_NEAR(panel.a, c.alpha, c.tolerance) << "frame " << c.frame;
        EXPECT_TRUE(s.IsPlaying()) << "frame " << c.frame;
    }

    RunTo(120);
    EXPECT_EQ(panel.a, 0.0f);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_FALSE(s.IsActive());
    // Fixes the nesting of callbacks that share a frame: the sequence starts before its first
    // child, the last child completes before the sequence does, and the kill comes last.
    EXPECT_EQ(trace, (std::vector<std::string>{"seq-start@1", "in-start@1", "in-done@30",
                                               "one-second@60", "out-start@90", "out-done@120",
                                               "seq-done@120", "seq-kill@120"}));
    Frames(30);
    EXPECT_EQ(trace.size(), 8u) << "a finished sequence never calls back again";
}

// A single 3 s step passes the whole 2 s timeline, so both fades, the callback and the wait must
// be worked through inside one update, as after a long stall.
TEST_F(TweenTest, OneLongUpdateAppliesEveryStepInOrder) {
    Panel panel;
    Sequence s = Tweens::NewSequence();
    s.Append(DOFade(panel, 1, 0.5f).OnComplete([&] { Trace("in"); }))
        .AppendCallback([&] { Trace("between"); })
        .AppendInterval(1)
        .Append(DOFade(panel, 0, 0.5f).OnComplete([&] { Trace("out"); }))
        .SetUpdate(true);
    clock->Advance(3);
    // Each fade is expected to write just its end value, once. Intermediate values would show up
    // as extra entries in writes.
    e.RunFrame(3);
    // The fade out read its start value after the fade in had reached 1.
    EXPECT_EQ(panel.writes, (std::vector<float>{1, 0}));
    EXPECT_EQ(trace, (std::vector<std::string>{"in@1", "between@1", "out@1"}));
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, JoinInsertAndPrependPlaceTweensOnTheTimeline) {
    // The setter ignores its value, since only the start frame matters here. The name is captured
    // as a pointer, which is fine for the string literals passed in, as they live for the whole
    // program.
    auto timed = [this](const char* name, float duration) {
        return Tweens::Float(0, 1, duration, [](float) {}).OnStart([this, name] { Trace(name); });
    };
    Sequence inner = Tweens::NewSequence();
    inner.AppendInterval(0.25f)
        .AppendCallback([this] { Trace("inner-mid"); })
        .AppendInterval(0.25f)
        .OnStart([this] { Trace("inner"); });
    Sequence s = Tweens::NewSequence();
    s.Append(timed("a", 0.5f))
        .Join(timed("b", 0.25f))
        .Insert(1, timed("c", 0.5f))
        .Prepend(inner)
        .PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    RunTo(150);
    // inner [0.5, 1], a and b from 1, c from 2: nested tweens only run on the sequence's time.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"inner@30", "inner-mid@45", "a@60", "b@60", "c@120"}));
    EXPECT_TRUE(s.IsComplete());
}

// One loop is 1 s: a move for 30 frames, a callback, then a scale for 30 frames. Restart has to
// put both properties back before the second loop, while Yoyo plays the timeline backwards and so
// undoes the scale before it touches x.
TEST_F(TweenTest, SequenceLoopsRewindAndCallBackOncePerLoop) {
    // Frame 70 is a sixth into the second loop: moving x again, or scaling back down.
    const struct {
        // Ten frames into loop two, Restart has x at 10 x (10/30) = 3.33 and the scale back at 1.
        // Yoyo stands at 50 frames on the timeline, 20 of 30 into the scale, so the scale is 1 +
        // 2/3 and x is still 10.
        LoopType type;
        float x70, scale70;
    } cases[] = {{LoopType::Restart, 10.0f / 3, 1}, {LoopType::Yoyo, 10, 5.0f / 3}};
    for (auto c : cases) {
        SceneObject& o = e.CreateObject("o");
        int calls = 0;
        Sequence s = Tweens::NewSequence();
        s.Append(DOMoveX(o.transform(), 10, 0.5f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++calls; })
            .Append(DOScale(o.transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
            .SetLoops(3, c.type);
        const uint64_t start = Time::frameCount();
        RunTo(start + 70);
        EXPECT_NEAR(o.transform().position().x, c.x70, 1e-3f);
        EXPECT_NEAR(o.transform().localScale().x, c.scale70, 1e-3f);
        // Under Yoyo the second loop meets the callback again at its middle, frame 90, so at frame
        // 70 the count is still 1 for both loop types.
        EXPECT_EQ(calls, 1);
        RunTo(start + 180);
        EXPECT_EQ(calls, 3);
        // The third Yoyo loop runs forwards, so both loop types finish on the same end values,
        // compared exactly.
        EXPECT_EQ(o.transform().position().x, 10.0f);
        EXPECT_EQ(o.transform().localScale(), (Vector3{2, 2, 2}));
        EXPECT_TRUE(s.IsComplete());
    }
}

TEST_F(TweenTest, KillStopsTheTweenAndCompletesOnlyWhenAsked) {
    for (bool complete : {false, true}) {
        SceneObject& o = e.CreateObject("o");
        int completed = 0, killed = 0;
        Tween t = DOMoveX(o.transform(), 10, 1)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { ++completed; })
                      .OnKill([&] { ++killed; });
        Frames(30);
        EXPECT_NEAR(o.transform().position().x, 5, 1e-4f);
        // Kill(true) jumps to the end value and reports completion at once, with no frame in
        // between; Kill(false) leaves x where it was. OnKill runs once either way.
        t.Kill(complete);
        EXPECT_EQ(o.transform().position().x, complete ? 10.0f : 5.0f);
        EXPECT_EQ(completed, complete ? 1 : 0);
        EXPECT_EQ(killed, 1);
        EXPECT_FALSE(t.IsActive());
        const float x = o.transform().position().x;
        Frames(60);
        EXPECT_EQ(o.transform().position().x, x) << "a killed tween's target no longer changes";
        // The handle outlives its tween. Asking a dead one to complete must neither move the
        // target nor count a second completion or kill.
        t.Kill(true);
        EXPECT_EQ(completed, complete ? 1 : 0) << "a killed tween never calls back again";
        EXPECT_EQ(killed, 1);
    }
}

// Tweens are matched by the object they were made on. The transform and the fader belong to the
// same scene object but are different targets, so killing by transform leaves the fade alone. Only
// 20 of the 60 frames run, so no tween here ends by itself.
TEST_F(TweenTest, DOKillStopsOnlyTheTweensOfItsTarget) {
    SceneObject& a = e.CreateObject("a");
    SceneObject& b = e.CreateObject("b");
    auto& fader = a.AddComponent<FadingComponent>();
    Tween moveA = DOMove(a.transform(), {4, 4}, 1);
    Tween scaleA = DOScale(a.transform(), 2.0f, 1);
    Tween fadeA = DOFade(fader, 0, 1);
    Tween moveB = DOMove(b.transform(), {4, 4}, 1);
    Frames(10);
    EXPECT_TRUE(Tweens::IsTweening(&a.transform()));

    EXPECT_EQ(DOKill(a.transform()), 2);
    EXPECT_FALSE(moveA.IsActive() || scaleA.IsActive());
    EXPECT_TRUE(fadeA.IsActive() && moveB.IsActive());
    const Vector3 at = a.transform().position();
    Frames(10);
    EXPECT_EQ(a.transform().position(), at);

    // Killing by scene object reaches the tweens of its components as well.
    EXPECT_EQ(DOKill(a, true), 1);
    // The true passed to DOKill completes the fade, which takes alpha to its end value 0 long
    // before its second is up.
    EXPECT_EQ(fader.a, 0.0f);
    EXPECT_TRUE(moveB.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

// A 1 s call needs 60 frames at normal speed and 120 at half speed. When it ignores the time scale
// it needs 60 at any speed, even at 0, where the scaled call never comes due.
TEST_F(TweenTest, DelayedCallsRunOnScaledOrRealTime) {
    const struct {
        float timeScale;
        bool ignoreTimeScale;
        uint64_t expectedFrame; // 0: never
        double frameTime = kFrame;
    } cases[] = {
        {1, false, 60}, {0.5f, false, 120},   {0.5f, true, 60}, {0, false, 0},
        {0, true, 60},  {1, false, 50, 0.02}, // 0.02 as a float is a little short: 50 of them still
                                              // make 1 s
    };
    for (auto c : cases) {
        Time::SetTimeScale(c.timeScale);
        const uint64_t start = Time::frameCount();
        // Stays 0 when the callback never runs, which is what the expected frame 0 stands for. A
        // real call can't give 0, because the earliest one comes on the first frame after start.
        uint64_t calledAt = 0;
        Tweens::DelayedCall(
            1, [&] { calledAt = Time::frameCount() - start; }, c.ignoreTimeScale);
        // 200 frames are 3.3 s, well past the slowest expected call at frame 120, so a call still
        // missing by then counts as never.
        for (int i = 0; i < 200; ++i) {
            clock->Advance(c.frameTime);
            e.RunFrame(c.frameTime);
        }
        EXPECT_EQ(calledAt, c.expectedFrame)
            << "time scale " << c.timeScale << (c.ignoreTimeScale ? " real time" : " scaled");
        // The call made at time scale 0 is still pending and holds references to start and
        // calledAt, which end with this pass. It has to be gone before the next case lets time run
        // again.
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, TweenOnADestroyedTargetStopsWithoutTouchingIt) {
    Panel plain;
    const struct {
        const char* name;
        // Builds the tween on the doomed object. The three cases reach a target's lifetime in
        // different ways: the transform goes with its object, a component goes alone while its
        // object stays, and a plain struct has no lifetime the engine can see, so SetLink ties the
        // tween to an object.
        std::function<Tween(SceneObject&)> make;
        std::function<void(SceneObject&)> destroy;
    } cases[] = {
        {"transform, object destroyed",
         [](SceneObject& o) {
             return DOMove(o.transform(), {5, 5}, 1);
         },
         [](SceneObject& o) { Destroy(o); }},
        {"component, component destroyed",
         [](SceneObject& o) { return DOFade(o.AddComponent<FadingComponent>(), 0, 1); },
         [](SceneObject& o) { Destroy(o.GetComponent<FadingComponent>()); }},
        {"plain target linked to its object",
         [&](SceneObject& o) { return DOFade(plain, 1, 1).SetLink(o); },
         [](SceneObject& o) { Destroy(o); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = e.CreateObject("doomed");
        int updates = 0, ends = 0;
        // Completion and kill share one counter, because a tween whose target is destroyed must
        // report neither.
        Tween t = c.make(o).OnUpdate([&] { ++updates; }).OnComplete([&] { ++ends; }).OnKill([&] {
            ++ends;
        });
        Frames(10);
        c.destroy(o);
        Frame();
        // Counted one frame after the destroy call, so an update during that frame is allowed. The
        // 90 frames that follow are longer than what was left of the 1 s tween, so a survivor
        // would show up as an update or an ending.
        const int seen = updates;
        const float plainAlpha = plain.a;
        Frames(90);
        EXPECT_EQ(updates, seen);
        EXPECT_EQ(ends, 0) << "killed silently";
        EXPECT_EQ(plain.a, plainAlpha);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(Tweens::ActiveCount(), 0u);
    }
}

// Runs a 1 s move from 0 to 10 under each loop type. In the second loop at three quarters, Restart
// repeats 7.5, Yoyo is on its way back at 10 - 7.5 = 2.5, and Incremental starts from where the
// first loop ended, giving 10 + 7.5 = 17.5.
TEST_F(TweenTest, LoopTypesRepeatBounceOrAccumulate) {
    struct Check {
        uint64_t frame;
        float x;
    };
    // Frames 45, 105 and 165 are three quarters into the first, second and third loops.
    const struct {
        LoopType type;
        int loops;
        // An even number of Yoyo loops ends where it began, hence the 0 at frame 120, while three
        // loops end on 10. Incremental ends on 3 x 10 = 30.
        std::vector<Check> checks; // the last one at the end
    } cases[] = {
        {LoopType::Restart, 3, {{45, 7.5f}, {105, 7.5f}, {165, 7.5f}, {180, 10}}},
        {LoopType::Yoyo, 3, {{45, 7.5f}, {105, 2.5f}, {165, 7.5f}, {180, 10}}},
        {LoopType::Yoyo, 2, {{45, 7.5f}, {105, 2.5f}, {120, 0}}},
        {LoopType::Incremental, 3, {{45, 7.5f}, {105, 17.5f}, {165, 27.5f}, {180, 30}}},
    };
    for (const auto& c : cases) {
        SceneObject& o = e.CreateObject("o");
        int completed = 0;
        Tween t = DOMoveX(o.transform(), 10, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completed; });
        const uint64_t start = Time::frameCount();
        for (Check k : c.checks) {
            RunTo(start + k.frame);
            EXPECT_NEAR(o.transform().position().x, k.x, 1e-3f)
                << "frame " << k.frame << ", loop type " << static_cast<int>(c.type);
            // Completion belongs to the last loop alone, so the count stays 0 at the checks in
            // earlier loops.
            EXPECT_EQ(completed, k.frame == c.checks.back().frame ? 1 : 0);
        }
        EXPECT_FALSE(t.IsActive());
    }
}

// 600 frames are 10 s, or 40 loops of a quarter second. Elapsed() counts all loops and gives 10,
// while Elapsed(false) gives the time inside the current loop, which has just begun.
TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    SceneObject& o = e.CreateObject("o");
    Tween t = DOMoveX(o.transform(), 1, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Frames(600);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_NEAR(t.Elapsed(), 10, 1e-3f);
    EXPECT_NEAR(t.Elapsed(false), 0, 1e-3f);
    // There is no last loop to jump to, so completing finishes the loop in progress. After 40
    // loops the next one runs forwards, so it ends at 1 and not at 0.
    t.Kill(true);
    EXPECT_EQ(o.transform().position().x, 1.0f) << "completing ends the current loop";
}

TEST_F(TweenTest, DelayDefersTheStartValueAndPauseHoldsTime) {
    SceneObject& o = e.CreateObject("o");
    int started = 0;
    Tween t = DOMoveX(o.transform(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
        ++started;
    });
    Frames(15);
    // Moves the object halfway through the 30-frame delay. A start value read when the tween was
    // made would be 0 and give 5 at the later check; read at the end of the delay it is 4, giving
    // 4 + 6 x 0.5 = 7.
    o.transform().SetPosition({4, 0});
    Frames(15);
    EXPECT_EQ(started, 1);
    // The delay does not count as elapsed time, so the tween stands at 0 when its 30 frames are
    // over.
    EXPECT_NEAR(t.Elapsed(), 0, 1e-5f);
    Frames(30);
    EXPECT_NEAR(o.transform().position().x, 7, 1e-3f) << "from 4, read when the delay ended";

    // Pausing keeps the half second already played. Play goes on from there, so 30 more frames
    // reach the end and OnStart does not run a second time.
    t.Pause();
    Frames(30);
    EXPECT_NEAR(o.transform().position().x, 7, 1e-3f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frames(30);
    EXPECT_EQ(o.transform().position().x, 10.0f);
    EXPECT_EQ(started, 1);
}

// SetAutoKill(false) keeps the tween after it completes, which is what lets Restart play it again
// and complete it a second time. Goto and Restart write the target at once, so x is checked
// without running a frame.
TEST_F(TweenTest, GotoAndRestartMoveTheTimeline) {
    SceneObject& o = e.CreateObject("o");
    int completed = 0;
    Tween t =
        DOMoveX(o.transform(), 10, 1).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
            ++completed;
        });
    Frame();
    t.Goto(0.25f);
    EXPECT_NEAR(o.transform().position().x, 2.5f, 1e-4f);
    EXPECT_FALSE(t.IsPlaying()) << "Goto pauses unless told to play";
    t.Goto(1, true);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t.IsActive()) << "kept: no auto-kill";
    t.Restart();
    EXPECT_EQ(o.transform().position().x, 0.0f);
    Frames(60);
    EXPECT_EQ(o.transform().position().x, 10.0f);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, KillingInsideItsOwnCallbackAndTweensMadeInCallbacks) {
    SceneObject& o = e.CreateObject("o");
    int updates = 0, completed = 0, kills = 0;
    // Three frames long, killed by its update on the third: it never completes. The callback
    // holds its own handle; dropping callbacks on kill breaks that cycle.
    Tween t = DOMoveX(o.transform(), 10, 3.0f / 60).OnComplete([&] { ++completed; }).OnKill([&] {
        ++kills;
    });
    // The third update is also the frame on which the tween would complete. The kill made inside
    // OnUpdate must win, so completion stays at 0 and OnKill still runs once.
    t.OnUpdate([t, &updates]() mutable {
        if (++updates == 3) t.Kill();
    });
    Frames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());

    // A sequence killed by its own callback goes no further in that update.
    Panel later;
    Sequence s = Tweens::NewSequence();
    // The callback and the fade both sit at time 0, so the same update would reach both. Any write
    // to the panel means the sequence went on after its own kill.
    s.AppendCallback([&] { s.Kill(); }).Append(DOFade(later, 1, 0.1f));
    Frame();
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(later.writes.empty());

    Panel panel;
    // With zero delay the call runs on the first frame and adds a tween while tweens are being
    // updated.
    Tweens::DelayedCall(0, [&] { DOFade(panel, 1, 1); });
    Frame();
    EXPECT_TRUE(panel.writes.empty()) << "a tween made in a callback starts on the next update";
    Frame();
    EXPECT_EQ(panel.writes.size(), 1u);
}

// Runs six kinds of value tween side by side for 30 frames. The returned handles are dropped, so
// the tweens must live on without them.
TEST_F(TweenTest, ValueTweensOnAnyTarget) {
    SceneObject& o = e.CreateObject("o");
    o.transform().SetPosition({2, 1});
    o.transform().SetLocalScale({3, 3, 3});
    Swatch swatch;
    Vector2 v{1, 1};
    // Starts outside the 10 to 20 range, so a setter that is never called can't pass for a result.
    float virtualValue = -1;
    DOColor(swatch, Color(1, 0, 0, 1), 0.5f);
    DOFillAmount(swatch, 0.75f, 0.5f);
    Tweens::To([&] { return v; }, [&](Vector2 x) { v = x; }, Vector2{3, -1}, 0.5f);
    Tweens::Float(10, 20, 0.5f, [&](float x) { virtualValue = x; });
    // SetRelative makes (1, 0) an offset from the start, so the move ends at (2, 1) + (1, 0) = (3,
    // 1).
    DOMove(o.transform(), {1, 0}, 0.5f).SetRelative();
    // From turns the tween round: it starts at the given 0 and ends at the scale the object
    // already had, 3.
    DOScale(o.transform(), 0.0f, 0.5f).From();
    Frame();
    EXPECT_NEAR(o.transform().localScale().x, 3 * EaseFunction(Ease::OutQuad, 1.0f / 30), 1e-4f)
        << "From starts at the given value";
    Frames(29);
    EXPECT_EQ(swatch.color, Color(1, 0, 0, 1));
    EXPECT_EQ(swatch.fill, 0.75f);
    EXPECT_EQ(v, (Vector2{3, -1}));
    EXPECT_EQ(virtualValue, 20.0f);
    EXPECT_EQ(o.transform().position(), (Vector3{3, 1, 0}));
    EXPECT_EQ(o.transform().localScale(), (Vector3{3, 3, 3}));

    // A fade on a colour target changes only the alpha.
    DOFade(swatch, 0.25f, 0.5f);
    Frames(30);
    EXPECT_EQ(swatch.color, Color(1, 0, 0, 0.25f));
}

// Halfway through, OutQuad gives 1 - 0.5 x 0.5 = 0.75, so x is 7.5. The custom cube gives 0.125,
// and 8 x 0.125 = 1.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndCustomCurvesApply) {
    SceneObject& o = e.CreateObject("o");
    DOMoveX(o.transform(), 10, 1);
    float custom = 0;
    Tweens::Float(0, 8, 1, [&](float x) { custom = x; }).SetEase([](float t) { return t * t * t; });
    Frames(30);
    EXPECT_NEAR(o.transform().position().x, 7.5f, 1e-3f);
    EXPECT_NEAR(custom, 1.0f, 1e-3f);
}

// Fast turns through the smaller angle: 350 to 10 is 20 degrees forwards, passing 0 halfway, and 0
// to 270 becomes 90 degrees backwards, passing -45. FastBeyond360 takes the numbers as written, so
// 0 to 360 is a full turn with 180 in the middle.
TEST_F(TweenTest, RotationTakesTheShortWayUnlessToldOtherwise) {
    const struct {
        RotateMode mode;
        float from, to, half;
    } cases[] = {
        {RotateMode::Fast, 350, 10, 0},
        {RotateMode::Fast, 0, 270, -45},
        {RotateMode::FastBeyond360, 0, 360, 180},
        {RotateMode::FastBeyond360, 0, 270, 135},
    };
    for (auto c : cases) {
        SceneObject& o = e.CreateObject("o");
        o.transform().SetEulerAngles({0, 0, c.from});
        DORotate(o.transform(), {0, 0, c.to}, 1, c.mode).SetEase(Ease::Linear);
        Frames(30);
        // The halfway check is the one that tells the directions apart. At the end both ways round
        // give the same orientation, and a full turn looks like no turn at all.
        EXPECT_LT(Quaternion::Angle(o.transform().rotation(), Quaternion::Euler(0, 0, c.half)),
                  0.1f)
            << c.from << " to " << c.to;
        Frames(30);
        EXPECT_LT(Quaternion::Angle(o.transform().rotation(), Quaternion::Euler(0, 0, c.to)), 0.1f);
    }
}

TEST_F(TweenTest, SequencesRefuseChangesOnceStartedAndNestedControl) {
    // The two warnings below are expected, so they are kept off the error stream and counted
    // through the capture. The last line of the test turns the stream on again.
    Log::SetStderr(false);
    ScopedLogCapture log;
    Panel panel;
    Tween fade = DOFade(panel, 1, 0.5f);
    Sequence s = Tweens::NewSequence();
    s.Append(fade);
    fade.Kill();
    EXPECT_TRUE(fade.IsActive()) << "a nested tween is the sequence's to kill";
    // Running a frame starts the sequence, and from then on its timeline is fixed: the later
    // Append is refused with a warning and the length stays 0.5 s.
    Frame();
    s.Append(Tweens::Float(0, 1, 1, [](float) {}));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    EXPECT_EQ(log->Count(LogLevel::Warning), 2u);
    // Killing the sequence ends its nested tween too, although the tween's own Kill was refused
    // above.
    s.Kill();
    EXPECT_FALSE(fade.IsActive());
    Log::SetStderr(true);
}

// Components commonly stop their tweens when destroyed, and may start new ones.
class StopsTweensOnDestroy : public Component {
public:
    // Points at a counter owned by the test, and must be set before any tween made in OnDestroy
    // gets an update, since the callback writes through it.
    int* lateUpdates = nullptr;
    void OnDestroy() override {
        DOKill(transform());
        // The pointer itself is captured, not the component, so the callback would not read a
        // component that is being destroyed.
        DOMoveX(transform(), 1, 1).OnUpdate([n = lateUpdates] { ++*n; });
    }
};

// The engine is held by a unique_ptr so that it can be torn down in the middle of the test, while
// the counter and the tween handle are still there to be checked.
TEST(TweenShutdownTest, TweensKilledOrMadeWhileTheEngineShutsDownNeverRun) {
    auto clock = std::make_shared<ManualClock>();
    auto engine = std::make_unique<Engine>(EngineOptions{.clock = clock});
    SceneObject& o = engine->CreateObject("o");
    int lateUpdates = 0;
    o.AddComponent<StopsTweensOnDestroy>().lateUpdates = &lateUpdates;
    Tween t = DOMoveX(o.transform(), 5, 1);
    engine->RunFrame(kFrame);
    // Teardown runs OnDestroy, which kills the running move and makes a new one. Neither may
    // update again, and the old handle must still answer IsActive with the engine gone.
    engine.reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(lateUpdates, 0);
}

TEST(TweenShakeTest, ShakeScaleIsSeededAndReturnsToTheOriginalScale) {
    // Builds a fresh engine for each run, so the seed is the only thing that differs between
    // calls. It plays 31 frames, one more than the 0.5 s shake needs, and returns the scale after
    // each.
    auto samples = [](uint64_t seed) {
        auto clock = std::make_shared<ManualClock>();
        Engine engine{EngineOptions{.clock = clock, .randomSeed = seed}};
        SceneObject& o = engine.CreateObject("o");
        o.transform().SetLocalScale({2, 2, 2});
        Tween t = DOShakeScale(o.transform(), 0.5f, 0.3f);
        std::vector<Vector3> out;
        float widest = 0;
        for (int i = 0; i < 31; ++i) {
            clock->Advance(kFrame);
            engine.RunFrame(kFrame);
            out.push_back(o.transform().localScale());
            widest = std::max(widest, (out.back() - Vector3{2, 2, 2}).magnitude());
        }
        EXPECT_EQ(out.back(), (Vector3{2, 2, 2}));
        EXPECT_FALSE(t.IsActive());
        // The lower bound shows that the scale really moved; the upper one holds the offset within
        // the strength of 0.3, plus a little for float rounding.
        EXPECT_GT(widest, 0.05f);
        EXPECT_LE(widest, 0.3f + 1e-5f);
        return out;
    };
    EXPECT_EQ(samples(7), samples(7));
    EXPECT_NE(samples(7), samples(8));
}

TEST(TweenEaseTest, EveryEaseRunsFromZeroToOne) {
    for (Ease ease : kAllEases) {
        // Compared exactly, because tests above expect finished tweens to land on their end value
        // with no tolerance.
        EXPECT_EQ(EaseFunction(ease, 0), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseFunction(ease, 1), 1.0f) << EaseName(ease);
    }
}

TEST(TweenEaseTest, KnownValuesAndSymmetry) {
    // Inputs are picked to give values that can be worked out by hand, such as InCirc at 0.6: 1 -
    // sqrt(1 - 0.36) = 0.2.
    const struct {
        Ease ease;
        float t, value;
    } known[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},   {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InExpo, 0.5f, 0.03125f},    {Ease::InCirc, 0.6f, 0.2f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutCubic, 0.75f, 0.9375f},
    };
    for (auto k : known)
        EXPECT_NEAR(EaseFunction(k.ease, k.t), k.value, 1e-5f) << EaseName(k.ease);

    // Each Out curve is its In curve turned about the centre, and every InOut passes through it.
    const Ease in[] = {Ease::InSine, Ease::InQuad, Ease::InCubic, Ease::InQuart,   Ease::InQuint,
                       Ease::InExpo, Ease::InCirc, Ease::InBack,  Ease::InElastic, Ease::InBounce};
    for (Ease e : in) {
        // Relies on the enum listing each family as In, Out, InOut in a row. An ease added between
        // them would make these casts pick the wrong curve.
        const auto out = static_cast<Ease>(static_cast<int>(e) + 1);
        const auto inOut = static_cast<Ease>(static_cast<int>(e) + 2);
        // Uses points away from the centre, where a wrongly mirrored curve shows. For Quad at 0.1
        // both sides are 1 - 0.9 x 0.9 = 0.19.
        for (float t : {0.1f, 0.35f, 0.8f})
            EXPECT_NEAR(EaseFunction(out, t), 1 - EaseFunction(e, 1 - t), 1e-5f) << EaseName(out);
        EXPECT_NEAR(EaseFunction(inOut, 0.5f), 0.5f, 1e-5f) << EaseName(inOut);
    }
    EXPECT_GT(EaseFunction(Ease::OutBack, 0.8f), 1.0f) << "Back overshoots";
    EXPECT_LT(EaseFunction(Ease::InElastic, 0.85f), 0.0f) << "Elastic swings below the start";
}

} // namespace
