// --seconds ends the run after that many seconds of frames whatever scenes load meanwhile: the
// boot's splash and play, or play loaded straight away.

#include "app/RunScript.h"

#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace engine;

namespace {

struct QuitCase {
    const char* name;
    StartScene scene;
    double seconds;
    // Scenes loaded before the end.
    int loads;
};
void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name << " for " << c.seconds << " s";
}

class QuitTimerTest : public ::testing::TestWithParam<QuitCase> {
protected:
    HeadlessRun run_{"boltwood-quit"};
};

// Counts frames and scene loads until the engine asks to quit, then compares both with the case.
TEST_P(QuitTimerTest, EndsTheRunAfterThatManySecondsOfFrames) {
    Engine& e = run_.engine();
    int loads = 0;
    // Connected before the scene's set-up, so a load that happens during it would be counted as
    // well.
    e.sceneLoaded.push_back([&](const std::string&) { ++loads; });
    SetUpOf(GetParam().scene)(e);
    AddQuitTimer(e, GetParam().seconds);

    // At 60 frames a second, 5 s makes 300 frames and 2 s makes 120.
    const int expected = static_cast<int>(GetParam().seconds * 60);
    int frames = 0;
    int loadsBeforeTheEnd = 0;
    // Twice the expected count bounds the loop, so a timer that does not fire fails the checks
    // below instead of hanging the test.
    while (!e.quitRequested() && frames < 2 * expected) {
        // Sampled before the frame runs, which leaves out a load that happens in the quitting
        // frame itself.
        loadsBeforeTheEnd = loads;
        run_.headless().Frame();
        ++frames;
    }
    EXPECT_TRUE(e.quitRequested());
    EXPECT_EQ(frames, expected) << "at 1/60 s a frame";
    EXPECT_EQ(loadsBeforeTheEnd, GetParam().loads) << "scenes loaded while the timer ran";
}

INSTANTIATE_TEST_SUITE_P(QuitTimer, QuitTimerTest,
                         ::testing::Values(QuitCase{"BootThroughTheSplashIntoPlay",
                                                    StartScene::Boot, 5, 2},
                                           QuitCase{"StraightIntoPlay", StartScene::Game, 2, 1}),
                         [](const ::testing::TestParamInfo<QuitCase>& p) { return p.param.name; });

} // namespace
