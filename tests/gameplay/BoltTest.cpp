// Bolts and board holes: hinge joints to the bars under a hole, the pick-up look, locks, touch
// areas.

#include "PieceScene.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace engine;
using gameplay_test::PieceScene;

namespace {

// Joints are components on the bolt's own object, one for each bar it holds. The list is a
// snapshot, so ask again after the bolt has moved.
std::vector<HingeJoint2D*> Joints(const Bolt& bolt) {
    return bolt.gameObject().GetComponents<HingeJoint2D>();
}

// Looks at the link from the bar's side, by the bolt's address. The tests check it beside the
// joints because both records have to change together.
bool Holds(const Bar& bar, const Bolt& bolt) {
    const auto& connected = bar.ConnectedObjects();
    return std::any_of(connected.begin(), connected.end(),
                       [&](const Ref<LevelObject>& c) { return c.get() == &bolt; });
}

// Bars that stay where they are put, so that only the joints change.
Bar& StillBar(PieceScene& scene, const std::string& name, float angle, int deep) {
    // The bars share the centre (0, 0) and cross there. Callers give each its own layer, since
    // bars of one layer would collide and push each other apart.
    Bar& bar = scene.AddBar(name, {0, 0}, 3, deep, angle);
    bar.physicBody->SetGravityScale(0);
    return bar;
}

TEST(BoltTest, ScrewedIntoAHoleOverTwoBarsOfDifferentLayersItHoldsBothAtTheirMarkers) {
    PieceScene scene;
    Bar& a = StillBar(scene, "Bar A", 0, 2);
    Bar& b = StillBar(scene, "Bar B", 90, 5);
    scene.AddMarker(a, {0, 0});
    scene.AddMarker(b, {0, 0});
    Bolt& bolt = scene.AddBolt("Bolt", {-3, -4});
    BoardHole& hole = scene.AddHole("Hole", {0, 0});
    // The bolt starts away from both bars, so the joints found later can only come from Screw.
    ASSERT_TRUE(Joints(bolt).empty());

    bool done = false;
    bolt.Screw(&hole, [&] { done = true; });
    // The callback has already run when Screw returns, and the bolt is already at the hole. The
    // joints are looked at one frame later.
    EXPECT_TRUE(done);
    EXPECT_EQ(bolt.transform().position(), hole.transform().position());
    scene.Frames(1);
    const auto joints = Joints(bolt);
    ASSERT_EQ(joints.size(), 2u);
    std::set<Rigidbody2D*> bodies;
    for (HingeJoint2D* joint : joints) {
        EXPECT_TRUE(joint->isConnected());
        // With automatic anchors on, the joint would work out its own anchor and replace the
        // marker's position.
        EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
        // The bolt's shaft sits inside the bar, so collisions between the two would work against
        // the hinge.
        EXPECT_FALSE(joint->enableCollision());
        // The marker was added last, so it is the back of the list. Its local position is in the
        // bar's space, as is connectedAnchor, so the check also holds for the bar turned by 90
        // degrees.
        const Vector3 marker =
            joint->connectedBody()->GetComponent<Bar>()->holes.back()->transform().localPosition();
        EXPECT_EQ(joint->connectedAnchor(), Vector2(marker.x, marker.y));
        bodies.insert(joint->connectedBody());
    }
    // Comparing sets shows that the joints go to different bars: two joints on the same bar would
    // leave one entry.
    EXPECT_EQ(bodies, (std::set<Rigidbody2D*>{a.physicBody.get(), b.physicBody.get()}));
    EXPECT_TRUE(Holds(a, bolt));
    EXPECT_TRUE(Holds(b, bolt));
}

TEST(BoltTest, ScrewedIntoAHoleWithNoBarItKeepsNoJoints) {
    PieceScene scene;
    Bar& a = StillBar(scene, "Bar A", 0, 2);
    Bar& b = StillBar(scene, "Bar B", 90, 5);
    Bolt& bolt = scene.AddBolt("Bolt", {0, 0});
    // A bolt created over bars is joined to them without a call to Screw. This has to hold first,
    // or finding no joints later would prove nothing.
    ASSERT_EQ(Joints(bolt).size(), 2u);
    bolt.Screw(&scene.AddHole("Hole", {-3, -4}));
    scene.Frames(1);
    EXPECT_TRUE(Joints(bolt).empty());
    EXPECT_FALSE(Holds(a, bolt));
    EXPECT_FALSE(Holds(b, bolt));
}

TEST(BoltTest, MovedFromThreeBarsToAHoleOverOneItKeepsOneJoint) {
    PieceScene scene;
    Bar& a = StillBar(scene, "Bar A", 0, 1);
    Bar& b = StillBar(scene, "Bar B", 60, 2);
    // Only bar A lies under (1.2, 0). At 60 and 120 degrees the axes of B and C pass about 1.04
    // units from that point (1.2 × sin 60°).
    Bar& c = StillBar(scene, "Bar C", 120, 3);
    Bolt& bolt = scene.AddBolt("Bolt", {0, 0});
    ASSERT_EQ(Joints(bolt).size(), 3u);
    // The joint takes the marker's place on the bar, even a little off the hole.
    scene.AddMarker(a, {1.28f, 0});
    bolt.Screw(&scene.AddHole("Hole", {1.2f, 0}));
    scene.Frames(1);
    const auto joints = Joints(bolt);
    ASSERT_EQ(joints.size(), 1u);
    EXPECT_EQ(joints[0]->connectedBody(), a.physicBody.get());
    // The anchor is the marker's 1.28, not the hole's 1.2. Bar A is unturned at the origin, so
    // world and local positions agree.
    EXPECT_EQ(joints[0]->connectedAnchor(), Vector2(1.28f, 0));
    EXPECT_TRUE(Holds(a, bolt));
    EXPECT_FALSE(Holds(b, bolt));
    EXPECT_FALSE(Holds(c, bolt));
}

TEST(BoltTest, WithoutAnAnimatorPickingUpTiltsThirtyFiveDegreesAndPuttingDownStraightens) {
    PieceScene scene;
    Bolt& bolt = scene.AddBolt("Bolt", {0, 0});
    // With no animator, the bolt shows that it is picked up by turning its own transform.
    bolt.animator.reset();
    bolt.Select();
    EXPECT_TRUE(bolt.isSelected);
    EXPECT_NEAR(bolt.transform().eulerAngles().x, 35.f, 1e-3f);
    EXPECT_NEAR(bolt.transform().eulerAngles().z, 0.f, 1e-3f);
    // Selecting a bolt that is already up must not add a second tilt, which would make 70 degrees.
    bolt.Select();
    EXPECT_NEAR(bolt.transform().eulerAngles().x, 35.f, 1e-3f) << "once only";
    bolt.Deselect();
    EXPECT_FALSE(bolt.isSelected);
    EXPECT_EQ(bolt.transform().rotation(), Quaternion::identity());

    bolt.Select();
    // Screw puts a picked-up bolt down by itself, so callers need no Deselect first.
    bolt.Screw(&scene.AddHole("Hole", {2, 2}));
    EXPECT_FALSE(bolt.isSelected);
    EXPECT_EQ(bolt.transform().rotation(), Quaternion::identity());
}

TEST(BoltTest, WithAnAnimatorPickingUpPlaysUpAndPuttingDownPlaysDown) {
    PieceScene scene;
    Bolt& bolt = scene.AddBolt("Bolt", {0, 0});
    scene.Frames(1);
    EXPECT_TRUE(bolt.animator->IsInState("Normal"));
    bolt.Select();
    EXPECT_TRUE(bolt.animator->IsInState("Up"));
    scene.RunFor(0.3);
    // With an animator the transform must stay unturned, or the 35 degree tilt would come on top
    // of the animation.
    EXPECT_EQ(bolt.transform().rotation(), Quaternion::identity()) << "the animator owns the look";
    bolt.ToggleSelect();
    EXPECT_FALSE(bolt.isSelected);
    EXPECT_TRUE(bolt.animator->IsInState("Down"));
}

TEST(BoltTest, ALockedBoltShowsItsPadlockUntilUnlocked) {
    PieceScene scene;
    Bolt& bolt = scene.AddBolt("Bolt", {0, 0});
    // Writing the field shows the padlock only after a frame has run, whereas Lock and Unlock
    // below change the icon at once.
    bolt.Locked = true;
    scene.Frames(1);
    EXPECT_TRUE(bolt.lockedIcon->activeSelf());
    bolt.Unlock();
    EXPECT_FALSE(bolt.Locked);
    EXPECT_FALSE(bolt.lockedIcon->activeSelf());
    bolt.Lock();
    EXPECT_TRUE(bolt.lockedIcon->activeSelf());
}

TEST(BoltTest, TheLevelHighlightsEveryBoltForTheUnscrewBooster) {
    PieceScene scene;
    Bolt& one = scene.AddBolt("Bolt 1", {0, 0});
    Bolt& two = scene.AddBolt("Bolt 2", {2, 0});
    Level& level = scene.InitLevel();
    scene.Frames(1);
    // The effect may not exist before the first highlight, so the pointer is tested first. Once
    // highlighted it is there, and switching off hides the object but keeps it.
    EXPECT_FALSE(one.highlightVFX && one.highlightVFX->activeSelf());
    level.HightlightBolts(true);
    EXPECT_TRUE(one.highlightVFX->activeSelf());
    EXPECT_TRUE(two.highlightVFX->activeSelf());
    level.HightlightBolts(false);
    EXPECT_FALSE(two.highlightVFX->activeSelf());
}

// Designers space bolts and holes by these radii.
TEST(BoltTest, TouchAreasReachAboutPointFourWorldUnits) {
    PieceScene scene;
    scene.AddBolt("Bolt", {0, 0});
    scene.AddHole("Hole", {3, 0});
    scene.Frames(1);
    // Each mask limits the search to one layer, so a bolt can't be found in place of a hole or the
    // other way round.
    const int bolts = LayerMask::GetMask({"Bolt"});
    const int holes = LayerMask::GetMask({"BoardHole"});
    // The two points bracket the radius between 0.37 and 0.40. The hole is centred at x 3, so the
    // same distances are 3.37 and 3.40.
    EXPECT_NE(Physics2D::OverlapPoint({0.37f, 0}, bolts), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.40f, 0}, bolts), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({3.37f, 0}, holes), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3.40f, 0}, holes), nullptr);
}

TEST(BoardHoleTest, LockedAndRewardHolesShowTheirBadges) {
    PieceScene scene;
    BoardHole& locked = scene.AddHole("Locked", {0, 0});
    locked.Locked = true;
    BoardHole& reward = scene.AddHole("Reward", {2, 0});
    reward.Reward = true;
    scene.Frames(1);
    EXPECT_TRUE(locked.lockedIcon->activeSelf());
    // The badge that doesn't apply may never have been created, so a null pointer counts as
    // hidden.
    EXPECT_FALSE(locked.rewardIcon && locked.rewardIcon->activeSelf());
    EXPECT_TRUE(reward.rewardIcon->activeSelf());
    EXPECT_FALSE(reward.lockedIcon && reward.lockedIcon->activeSelf());
    // Clears the flag and hides the badge in the same call, with no frame in between, as Unlock
    // does for the padlock.
    reward.SetNormalType();
    EXPECT_FALSE(reward.Reward);
    EXPECT_FALSE(reward.rewardIcon->activeSelf());
    locked.Unlock();
    EXPECT_FALSE(locked.lockedIcon->activeSelf());
}

} // namespace
