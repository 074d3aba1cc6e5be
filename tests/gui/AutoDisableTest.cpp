// Effects switching themselves off: after their delay in scaled time, back to the pool they came
// from or deactivated, with the countdown dropped when they are switched off first.

#include "gui/AutoDisable.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace engine;

namespace {

class AutoDisableTest : public ::testing::Test {
protected:
    // An effect object with the given delay, made as a template so that the field is set
    // before it is switched on.
    Template Effect(float seconds, bool usePool = false) {
        return {"Spark", [this, seconds, usePool](SceneObject& o) {
                    AutoDisable& a = o.AddComponent<AutoDisable>();
                    a.TimeDisable = seconds;
                    a.usePool = usePool;
                    a.pool = pool.get();
                }};
    }
    // Runs to the frame before `seconds` of real time from now, then a frame past it.
    void ExpectSwitchedOffAfter(const SceneObject& o, double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / Headless::kFrameTime));
        h.Frames(frames - 1);
        EXPECT_TRUE(o.activeSelf()) << "too early";
        h.Frames(2);
        EXPECT_FALSE(o.activeSelf()) << "too late";
    }

    Headless h;
    std::unique_ptr<ObjectPool> pool;
};

TEST_F(AutoDisableTest, DeactivatesAfterItsDelayInScaledTime) {
    struct Case {
        float delay, timeScale;
        double realSeconds;
    };
    for (const Case c : {Case{5, 1, 5}, Case{1, 1, 1}, Case{1, 0.5f, 2}}) {
        Time::SetTimeScale(c.timeScale);
        SceneObject& o = h.engine().Instantiate(Effect(c.delay));
        ExpectSwitchedOffAfter(o, c.realSeconds);
        EXPECT_FALSE(o.IsDestroying());
    }
    Time::SetTimeScale(1);
}

TEST_F(AutoDisableTest, APooledEffectGoesBackToItsPoolAndCountsAgainWhenSpawned) {
    pool = std::make_unique<ObjectPool>(Effect(1, true));
    SceneObject& o = pool->Spawn({1, 2, 0});
    EXPECT_EQ(pool->liveCount(), 1u);
    ExpectSwitchedOffAfter(o, 1);
    EXPECT_EQ(pool->liveCount(), 0u);
    EXPECT_EQ(pool->idleCount(), 1u);

    h.RunFor(3);
    EXPECT_EQ(&pool->Spawn({0, 0, 0}), &o);
    ExpectSwitchedOffAfter(o, 1);
    EXPECT_EQ(pool->idleCount(), 1u);
}

TEST_F(AutoDisableTest, WithoutAPoolToGoBackToAPooledEffectIsDeactivated) {
    SceneObject& o = h.engine().Instantiate(Effect(1, true));
    ExpectSwitchedOffAfter(o, 1);
}

TEST_F(AutoDisableTest, SwitchingOffFirstDropsTheCountdown) {
    SceneObject& o = h.engine().Instantiate(Effect(1));
    h.RunFor(0.6);
    o.SetActive(false);
    h.RunFor(0.1);
    o.SetActive(true);
    // The first countdown would have ended 0.3 s from now; the new one runs a whole second.
    ExpectSwitchedOffAfter(o, 1);

    SceneObject& kept = h.engine().Instantiate(Effect(1));
    kept.GetComponent<AutoDisable>()->SetEnabled(false);
    h.RunFor(2);
    EXPECT_TRUE(kept.activeSelf()) << "a disabled component counts nothing";
}

} // namespace
