// Programmer errors stop at an assertion in debug builds, saying what was wrong: a handle read
// after its target was destroyed, and the current engine asked for when none runs.

#include "engine/backend/null/Headless.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

#ifdef NDEBUG
#define DEBUG_BUILD_ONLY() GTEST_SKIP() << "assertions are compiled out of release builds"
#else
#define DEBUG_BUILD_ONLY() (void)0
#endif

class Probe : public Component {
public:
    int value = 7;
};

class ProgrammerErrorTest : public ::testing::Test {
protected:
    ProgrammerErrorTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProgrammerErrorTest, ADestroyedObjectReadThroughItsHandleStops) {
    DEBUG_BUILD_ONLY();
    Headless h;
    SceneObject& object = h.engine().CreateObject("gone");
    Ref<Probe> probe(&object.AddComponent<Probe>());
    EXPECT_EQ(probe->value, 7) << "a live handle reads its target";
    h.engine().DestroyImmediate(object);
    EXPECT_FALSE(probe) << "the handle itself may still be tested";
    EXPECT_EQ(probe.get(), nullptr);
    EXPECT_DEATH((void)probe->value, "assertion failed: a destroyed object, or none");
    EXPECT_DEATH((void)(*probe).value, "assertion failed: a destroyed object, or none");
}

TEST_F(ProgrammerErrorTest, TheCurrentEngineAskedForWithNoneRunningStops) {
    DEBUG_BUILD_ONLY();
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    EXPECT_DEATH((void)Engine::Current(), "assertion failed: no engine is running");
}

} // namespace
