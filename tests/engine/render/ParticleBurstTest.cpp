// Particle bursts: emitted on the frame after Play, moved by speed and gravity, gone after their
// lifetime, and the same on every run with the same seed.

#include "engine/render/ParticleBurst.h"
#include "engine/backend/null/Headless.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct BurstRun {
    std::vector<Particle> afterHalfSecond;
    int framesAlive = 0;
};

// A burst of 30 chips at (1, 2), played once, followed until it ends.
BurstRun Burst(uint64_t seed) {
    Headless h(seed);
    SceneObject& o = h.engine().CreateObject("Chips");
    o.transform().SetPosition({1, 2, 0});
    ParticleBurst& p = o.AddComponent<ParticleBurst>();
    p.playOnAwake = false;
    p.count = 30;
    p.lifetime = {0.6f, 1.2f};
    p.gravity = 9.81f;
    p.angularSpeed = {-90, 90};
    p.Play();
    BurstRun run;
    while (p.isPlaying() && run.framesAlive < 600) {
        h.Frame();
        ++run.framesAlive;
        if (run.framesAlive == 31) run.afterHalfSecond = p.particles();
    }
    return run;
}

bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position) || a[i].lifetime != b[i].lifetime ||
            a[i].rotation != b[i].rotation)
            return false;
    return true;
}

TEST(ParticleBurstTest, SpawnsAndDiesTheSameWayWithTheSameSeed) {
    BurstRun a = Burst(42), b = Burst(42), c = Burst(43);
    ASSERT_EQ(a.afterHalfSecond.size(), 30u);
    EXPECT_TRUE(Same(a.afterHalfSecond, b.afterHalfSecond));
    EXPECT_EQ(a.framesAlive, b.framesAlive);
    EXPECT_FALSE(Same(a.afterHalfSecond, c.afterHalfSecond));
    // Every particle is gone once the longest lifetime has passed, and none before the shortest.
    EXPECT_GT(a.framesAlive, 36);
    EXPECT_LE(a.framesAlive, 74);
}

TEST(ParticleBurstTest, ParticlesFlyAlongTheirDirectionAndFall) {
    Headless h;
    SceneObject& o = h.engine().CreateObject("Ring");
    ParticleBurst& p = o.AddComponent<ParticleBurst>();
    p.count = 3;
    p.speed = {2, 2};
    p.direction = 0;
    p.spread = 0;
    p.gravity = 4;
    p.lifetime = {2, 2};
    p.startSize = 0;
    p.endSize = 1;
    h.Frame(); // emitted by playing on awake
    ASSERT_EQ(p.particleCount(), 3);
    h.Frames(30);
    for (const Particle& q : p.particles()) {
        EXPECT_NEAR(q.position.x, 1, 1e-4);
        // Stepped gravity: v drops by g·dt before each move.
        EXPECT_NEAR(q.position.y, -4.0f / 3600 * (30 * 31 / 2), 1e-4);
        EXPECT_NEAR(p.SizeAt(q), 0.25f, 1e-4);
    }
}

TEST(ParticleBurstTest, StopClearsAndTheStopActionRunsWhenTheLastParticleDies) {
    Headless h;
    SceneObject& o = h.engine().CreateObject("Stars");
    ParticleBurst& p = o.AddComponent<ParticleBurst>();
    p.count = 4;
    p.lifetime = {0.1f, 0.1f};
    p.stopAction = ParticleStopAction::Disable;
    h.Frame();
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_TRUE(o.activeSelf());

    p.Play();
    EXPECT_TRUE(p.isPlaying());
    h.Frames(8);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(o.activeSelf());
}

} // namespace
