// Turbines: the all-on lift rule, the force, undo and the follower.

#include "PieceScene.h"

#include "engine/core/Log.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/Bar.h"
#include "gameplay/Level.h"
#include "gameplay/LevelObjectFollower.h"
#include "gameplay/Turbine.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace engine;
using gameplay_test::PieceScene;

namespace {

// A free plank with a turbine near each end.
struct TwoTurbines {
    // Owns the pieces that the pointers below refer to, so they stay valid as long as this struct
    // lives.
    PieceScene scene;
    Bar* bar;
    Turbine* a;
    Turbine* b;
    Level* level;

    TwoTurbines() {
        // No bolt holds the plank, so gravity and the turbines alone decide how it moves.
        bar = &scene.AddBar("Bar", {0, 0}, 3);
        a = &scene.AddTurbine(*bar, {-1, 0});
        b = &scene.AddTurbine(*bar, {1, 0});
        level = &scene.InitLevel();
        scene.Frames(1);
    }
    // The plank's mean upward acceleration over the next tenth of a second.
    float Lift() {
        // Six frames at 60 per second are 0.1 s, so a fall from rest to -0.981 gives -9.81.
        // Calling this moves the scene on by those frames.
        const float before = bar->physicBody->velocity().y;
        scene.Frames(6);
        return (bar->physicBody->velocity().y - before) / 0.1f;
    }
};

TEST(TurbineTest, ABarRisesOnlyWhileAllItsTurbinesAreOn) {
    TwoTurbines t;
    // Switching on sets isActive at once, but pull waits for the other turbine, and until then the
    // hinge keeps this one fastened to the plank.
    t.a->ToggleActive();
    EXPECT_TRUE(t.a->isActive);
    EXPECT_FALSE(t.a->pull);
    EXPECT_TRUE(t.a->joint->enabled());
    EXPECT_NEAR(t.Lift(), -9.81f, 0.3f) << "falls with one turbine on";

    // The last turbine to come on starts the pull for both and releases both hinges, including
    // that of the one switched on earlier.
    t.b->ToggleActive();
    EXPECT_TRUE(t.a->pull);
    EXPECT_TRUE(t.b->pull);
    EXPECT_FALSE(t.a->joint->enabled());
    EXPECT_FALSE(t.b->joint->enabled());
    // Two turbines at the default power of 15 on a 1 kg plank, less gravity: 30 - 9.81 = 20.19
    // upward.
    EXPECT_NEAR(t.Lift(), 2 * 15 - 9.81f, 0.5f) << "lifted with both on";
    t.scene.RunFor(0.3);
    // Each turbine rides at its place on the plank while it pulls.
    const Vector3 mount = t.bar->transform().TransformPoint({-1, 0, 0});
    EXPECT_LT(Vector3::Distance(t.a->transform().position(), mount), 0.02f);

    // One turbine going off ends the pull of both and fastens both hinges again, although the
    // other is still switched on.
    t.a->ToggleActive();
    EXPECT_FALSE(t.a->pull);
    EXPECT_FALSE(t.b->pull);
    EXPECT_TRUE(t.a->joint->enabled());
    EXPECT_TRUE(t.b->joint->enabled());
    EXPECT_NEAR(t.Lift(), -9.81f, 0.3f) << "falls again";
}

TEST(TurbineTest, UndoAfterSwitchingATurbineOnSwitchesItOffAndStopsTheLift) {
    PieceScene scene;
    Bar& bar = scene.AddBar("Bar", {0, 0}, 3);
    Turbine& turbine = scene.AddTurbine(bar, {0, 0});
    Level& level = scene.InitLevel();
    scene.Frames(1);
    // The state is recorded before the switch, so that undo has a turbine that is off to go back
    // to.
    level.Record();
    turbine.ToggleActive();
    // A single turbine already meets the rule that all must be on, so it pulls straight away.
    ASSERT_TRUE(turbine.pull);
    scene.RunFor(0.5);
    level.Undo();
    EXPECT_FALSE(turbine.isActive);
    EXPECT_FALSE(turbine.pull);
    EXPECT_TRUE(turbine.joint->enabled());
    scene.RunFor(0.4);
    EXPECT_LT(bar.physicBody->velocity().y, 0.f);
    // The turbine stayed on the plank through the still tenth of a second.
    EXPECT_LT(Vector3::Distance(turbine.transform().position(), bar.transform().position()), 0.05f);
}

struct PowerCase {
    // The power handed to AddTurbine, and the force the turbine is expected to apply with it.
    float given, used;
};

// A number as part of a test name: 22.5 gives "22_5", -3 gives "Minus3".
std::string NameOf(float value) {
    // Test names in GoogleTest may hold only letters, digits and underscores, so the sign and the
    // point have to be replaced.
    std::string text = fmt::format("{}", value);
    if (text[0] == '-') text.replace(0, 1, "Minus");
    std::replace(text.begin(), text.end(), '.', '_');
    return text;
}

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// PowerCase.
void PrintTo(const PowerCase& c, std::ostream* os) {
    *os << "power " << c.given << " used as " << c.used;
}

class TurbinePowerTest : public testing::TestWithParam<PowerCase> {};

TEST_P(TurbinePowerTest, APowerOfZeroOrLessLiftsWithFifteen) {
    // Declared before the scene, so that it is already listening when the turbine reports its
    // power while being set up.
    ScopedLogCapture log;
    PieceScene scene;
    Bar& bar = scene.AddBar("Bar", {0, 0}, 3);
    Turbine& turbine = scene.AddTurbine(bar, {0, 0}, GetParam().given);
    EXPECT_EQ(turbine.applyYForce, GetParam().used);
    EXPECT_TRUE(log->Contains(fmt::format("Power: {}", GetParam().used)));
    EXPECT_FALSE(turbine.isActive);
    ASSERT_EQ(bar.turbines.size(), 1u);

    // The force on a 1 kg plank: its upward acceleration is the power less gravity.
    bar.physicBody->SetGravityScale(0);
    // Gravity is off, so the gain in speed comes from the turbine alone: a power of 22.5 should
    // add 2.25 in 0.1 s.
    turbine.ToggleActive();
    scene.Frames(1);
    const float before = bar.physicBody->velocity().y;
    scene.Frames(6);
    const float acceleration = (bar.physicBody->velocity().y - before) / 0.1f;
    // The tolerance is 5 percent of the expected value, 0.75 for a power of 15.
    EXPECT_NEAR(acceleration, GetParam().used, 0.05f * GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Powers, TurbinePowerTest,
                         testing::Values(PowerCase{0, 15}, PowerCase{-3, 15},
                                         PowerCase{22.5f, 22.5f}),
                         [](const testing::TestParamInfo<PowerCase>& p) {
                             return "Power" + NameOf(p.param.given);
                         });

TEST(TurbineTest, BladesSpinFasterWhileOn) {
    PieceScene scene;
    Bar& bar = scene.AddBar("Bar", {0, 0}, 3);
    bar.physicBody->SetGravityScale(0);
    Turbine& turbine = scene.AddTurbine(bar, {0, 0});
    // Reads the blades' own local angle, so a turn of the plank would not be counted.
    auto angle = [&] { return turbine.rotateTarget->transform().localEulerAngles().z; };
    scene.Frames(1);
    float start = angle();
    scene.Frames(6);
    // DeltaAngle takes the shorter way round, which copes with the wrap at 360 but needs less than
    // half a turn between the two readings.
    EXPECT_NEAR(Mathf::DeltaAngle(start, angle()), turbine.normalRotateSpeed * 0.1f, 0.5f);
    turbine.ToggleActive();
    start = angle();
    scene.Frames(1);
    EXPECT_NEAR(Mathf::DeltaAngle(start, angle()), turbine.activeRotateSpeed / 60, 0.5f);
}

TEST(LevelObjectFollowerTest, FollowsChosenAxesMirroredWhenAsked) {
    PieceScene scene;
    SceneObject& leader = scene.engine().CreateObject("Leader");
    leader.transform().SetPosition({1, 2, 0});
    leader.transform().SetEulerAngles({0, 0, 30});
    SceneObject& object = scene.engine().CreateObject("Follower");
    object.transform().SetPosition({5, 6, 7});
    auto& follower = object.AddComponent<LevelObjectFollower>();
    follower.target = &leader.transform();
    follower.followX = true;
    follower.mirrorX = true;
    follower.followRotation = true;
    follower.positionOffset = {0.5f, 3};
    scene.Frames(1);
    // The leader's x of 1 plus the offset 0.5 is mirrored to -1.5. The y offset of 3 has no effect
    // while followY is off, and z keeps its own 7.
    EXPECT_EQ(object.transform().position(), Vector3(-1.5f, 6, 7));
    // Mirroring turns the leader's 30 degrees into -30, which reads as 330.
    EXPECT_NEAR(object.transform().eulerAngles().z, 330.f, 1e-3f);

    follower.followY = true;
    follower.mirrorX = false;
    scene.Frames(1);
    // With followY on, y becomes 2 + 3 = 5, and without the mirror x is 1 + 0.5 = 1.5.
    EXPECT_EQ(object.transform().position(), Vector3(1.5f, 5, 7));
    EXPECT_NEAR(object.transform().eulerAngles().z, 30.f, 1e-3f);
}

} // namespace
