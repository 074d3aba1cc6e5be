// Each routine awaitable resumes at its point of the frame, under the injected clock.

#include "engine/routine/Routine.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Global so that both the marker component and free coroutines can append to it. It outlives each
// test, so SetUp clears it.
std::vector<std::string> g_trace;

// Marks the phases of a frame in the trace so tests can see where a routine resumed.
class PhaseMarker : public Component {
public:
    void Update() override { g_trace.push_back("U" + std::to_string(Time::frameCount())); }
    void LateUpdate() override { g_trace.push_back("L" + std::to_string(Time::frameCount())); }
};

// Owns the routines under test, which lets a test deactivate or destroy their object.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        e.CreateObject("marker").AddComponent<PhaseMarker>();
        host = &e.CreateObject("host").AddComponent<Host>();
    }
    // Must stay declared before e, which is initialized from it.
    Headless h;
    Engine& e = h.engine();
    Host* host = nullptr;
};

void Mark(const char* what) {
    g_trace.push_back(what + std::to_string(Time::frameCount()));
}

Routine NextAndEnd() {
    Mark("start");
    co_await NextFrame{};
    Mark("next");
    co_await EndOfFrame{};
    Mark("end");
}

// Writes its results only after the wait, so a caller that presets -1 can tell whether the routine
// has resumed. The pointers must stay valid until then.
Routine Seconds(double* resumedAt, double* realAt, float wait) {
    co_await WaitForSeconds{wait};
    *resumedAt = Time::timeAsDouble();
    *realAt = Time::realtimeSinceStartupAsDouble();
}

Routine RealSeconds(double* realAt, float wait) {
    co_await WaitForSecondsRealtime{wait};
    *realAt = Time::realtimeSinceStartupAsDouble();
}

// The coroutine keeps a reference to log, not a copy, so the vector must outlive the routine.
Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner-start");
    co_await NextFrame{};
    log.push_back("inner-end");
}

// A full run leaves seven entries, two from each Inner and three of its own.
Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer-start");
    co_await Inner(log);
    log.push_back("outer-after-inner");
    co_await Inner(log);
    log.push_back("outer-end");
}

// Counts before it waits: one tick at the start and one on each later frame, so n frames give n +
// 1 ticks.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

} // namespace

TEST_F(RoutineTest, StartsAtOnceAndResumesNextFrameThenAtTheEndOfThatFrame) {
    h.Frame(); // frame 1
    host->StartRoutine(NextAndEnd());
    EXPECT_EQ(g_trace.back(), "start1");
    // Started between frames, the routine ran up to its first wait while the frame count was still
    // 1, which puts start1 after L1.
    h.Frame(); // frame 2
    // Resumed after the frame's updates, before late update; the end-of-frame wait after it.
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"U1", "L1", "start1", "U2", "next2", "L2", "end2"}));
}

TEST_F(RoutineTest, ScaledSecondsFollowTheTimeScaleRealSecondsDoNot) {
    Time::SetTimeScale(0.5f);
    double scaledAt = -1, realOfScaled = -1, realAt = -1;
    host->StartRoutine(Seconds(&scaledAt, &realOfScaled, 1.0f));
    host->StartRoutine(RealSeconds(&realAt, 1.0f));
    // At half speed 1.5 real seconds are 0.75 scaled ones, too few for the scaled wait. The
    // further second below brings it to 1.25.
    h.RunFor(1.5);
    EXPECT_GT(realAt, 0.99);
    // Frames are 1/60 s apart, so a wait may overshoot by up to a frame; the bound allows one and
    // a half.
    EXPECT_LT(realAt, 1.0 + 1.5 / 60);
    EXPECT_LT(scaledAt, 0) << "one scaled second takes two real seconds at half speed";
    h.RunFor(1.0);
    EXPECT_GE(scaledAt, 1.0);
    EXPECT_NEAR(realOfScaled, 2.0, 1.0 / 60 + 1e-9);

    // Time scale 0: scaled waits never end, real waits still do.
    Time::SetTimeScale(0);
    // Back to the value that means not resumed, since both hold times from the first part.
    scaledAt = realAt = -1;
    host->StartRoutine(Seconds(&scaledAt, &realOfScaled, 0.1f));
    host->StartRoutine(RealSeconds(&realAt, 0.1f));
    h.RunFor(1.0);
    EXPECT_LT(scaledAt, 0);
    EXPECT_GT(realAt, 0);
}

TEST_F(RoutineTest, PredicatesAndNestedRoutines) {
    bool flag = false;
    int resumed = 0;
    // The captures live in the lambda object, not in the coroutine's frame. The lambda therefore
    // has a name and stays in scope while its routine runs; calling a temporary one would leave
    // the captures dangling after the first wait.
    auto waitFlag = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        ++resumed;
        co_await WaitWhile{[&] { return flag; }};
        ++resumed;
    };
    host->StartRoutine(waitFlag());
    h.Frames(3);
    EXPECT_EQ(resumed, 0);
    // Predicates are checked as frames run, so a change shows on the next frame. WaitWhile then
    // begins with the flag still true and holds until it is cleared.
    flag = true;
    h.Frame();
    EXPECT_EQ(resumed, 1);
    flag = false;
    h.Frame();
    EXPECT_EQ(resumed, 2);

    std::vector<std::string> log;
    host->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
    // This one frame adds inner-end, outer-after-inner and the second inner-start.
    h.Frame();
    EXPECT_EQ(log.back(), "inner-start") << "the outer routine goes on as soon as the inner ends";
    EXPECT_EQ(log[log.size() - 2], "outer-after-inner");
    h.Frame();
    EXPECT_EQ(log.back(), "outer-end");
}

TEST_F(RoutineTest, RoutinesStopWithTheirObject) {
    int ticks = 0;
    auto handle = host->StartRoutine(Forever(ticks));
    h.Frames(3);
    // One tick at the start and three from the frames.
    EXPECT_EQ(ticks, 4);
    host->gameObject().SetActive(false);
    h.Frames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(handle.running());
    host->gameObject().SetActive(true);
    h.Frames(2);
    EXPECT_EQ(ticks, 4) << "deactivation stops routines, it does not pause them";

    int other = 0;
    host->StartRoutine(Forever(other));
    std::vector<std::string> log;
    host->StartRoutine(Outer(log)); // suspended inside its nested routine
    e.Destroy(&host->gameObject());
    h.Frames(3);
    // One tick at the start and one in the first of the three frames.
    EXPECT_EQ(other, 2) << "runs in the frame of Destroy, not after";
    // The first frame still ends the first Inner and starts the second, giving outer-start,
    // inner-start, inner-end, outer-after-inner, inner-start. The second inner-end never comes.
    EXPECT_EQ(log.size(), 5u) << "the nested routine stopped with its owner";
    EXPECT_EQ(e.routines().count(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndFromInside) {
    int ticks = 0;
    auto handle = host->StartRoutine(Forever(ticks));
    host->StopRoutine(handle);
    h.Frames(2);
    EXPECT_EQ(ticks, 1);

    RoutineHandle self;
    int runs = 0;
    auto stopsItself = [&]() -> Routine {
        for (;;) {
            // The first pass runs inside StartRoutine, before self is assigned, so the handle is
            // used only from the second pass on. After the stop the body still runs on to its
            // co_await and is not resumed from there.
            if (++runs == 2) host->StopRoutine(self);
            co_await NextFrame{};
        }
    };
    self = host->StartRoutine(stopsItself());
    h.Frames(4);
    EXPECT_EQ(runs, 2);

    ScopedLogCapture cap;
    // Keeps the expected error out of the test output; the capture still counts it.
    Log::SetStderr(false);
    host->gameObject().SetActive(false);
    // On an inactive object the start is refused with one error and a handle that is not running.
    EXPECT_FALSE(host->StartRoutine(Forever(ticks)).running());
    Log::SetStderr(true);
    EXPECT_EQ(cap->Count(LogLevel::Error), 1u);
}

// An exception from a nested routine surfaces at the parent's co_await. Uncaught there, it ends
// the parent too and is logged once, not once per level.
TEST_F(RoutineTest, ANestedRoutineThatThrowsEndsItsParentUnlessTheParentCatches) {
    std::vector<std::string> log;
    auto inner = [&]() -> Routine {
        log.push_back("inner");
        co_await NextFrame{};
        throw std::runtime_error("broken step");
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        log.push_back("outer-after-inner");
    };
    ScopedLogCapture cap;
    Log::SetStderr(false);
    RoutineHandle handle = host->StartRoutine(outer());
    h.Frames(3);
    Log::SetStderr(true);
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(cap->Count("Routine stopped by an exception: broken step"), 1u);

    // A parent that catches what its nested routine threw carries on.
    log.clear();
    auto catching = [&]() -> Routine {
        try {
            co_await inner();
        } catch (const std::runtime_error& error) {
            log.push_back(error.what());
        }
        // Stands after the handler because C++ does not allow co_await inside a catch block. It
        // also proves that the parent can still suspend and resume after the failure.
        co_await NextFrame{};
        log.push_back("after");
    };
    RoutineHandle caught = host->StartRoutine(catching());
    // The first frame throws and catches, the second adds "after", and the third is spare.
    h.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "broken step", "after"}));
    EXPECT_FALSE(caught.running());
}
