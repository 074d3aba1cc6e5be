// Keys and time items collected by the bars that touch them.

#include "PieceScene.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using gameplay_test::PieceScene;

namespace {

// Looks for the exact clip name among all sounds since the scene began, so it cannot tell when or
// how often the clip played. The list is held in a local because Sounds returns a new vector on
// every call, and both iterators must come from the same one.
bool Played(PieceScene& scene, const std::string& clip) {
    const auto sounds = scene.Sounds();
    return std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
}

// A plank falling onto a key lying on the board below it.
struct KeyScene {
    PieceScene scene;
    Key* key;
    Bar* bar;

    KeyScene() {
        key = &scene.AddKey({0, -1});
        bar = &scene.AddBar("Bar", {0, 1}, 2);
    }
    // Runs until the plank reaches the key.
    void Fall() {
        // Stops at the touch, when the key counts as collected but has not yet flown to its
        // target. A failed ASSERT only leaves this method; the calling test carries on.
        ASSERT_TRUE(scene.headless().RunUntil([&] { return key->IsCollected(); }, 120));
    }
};

TEST(KeyTest, TwoLockedBoltsAndOneKeyUnlockOnlyTheFirstWhenTheKeyArrives) {
    KeyScene s;
    Bolt& first = s.scene.AddBolt("Bolt 1", {-3, 3});
    Bolt& second = s.scene.AddBolt("Bolt 2", {3, 3});
    first.Lock();
    second.Lock();
    s.Fall();
    EXPECT_TRUE(Played(s.scene, "lock-and-key"));
    // The collider goes off at the touch, so the key cannot be touched a second time on its way.
    EXPECT_FALSE(s.key->itemCollider->enabled());
    EXPECT_TRUE(first.Locked) << "opened when the key gets there, not at the touch";
    // 0.45 s and then 0.1 s more bracket the half second of flight: still locked at 0.45, open by
    // 0.55.
    s.scene.RunFor(0.45);
    EXPECT_TRUE(first.Locked);
    s.scene.RunFor(0.1);
    EXPECT_FALSE(first.Locked);
    EXPECT_FALSE(first.lockedIcon->activeSelf());
    EXPECT_TRUE(second.Locked);
    s.scene.Frames(1);
    EXPECT_TRUE(s.scene.Effects("Key").empty()) << "the key is gone";
}

TEST(KeyTest, WithNoLockedBoltTheHolesPadlockGoesAtTheTouch) {
    KeyScene s;
    BoardHole& hole = s.scene.AddHole("Hole", {2, 4});
    hole.Lock();
    s.Fall();
    // Unlike a bolt, which waits for the key to arrive, the hole is already open here while the
    // key is still in flight.
    EXPECT_FALSE(hole.Locked);
    EXPECT_FALSE(hole.lockedIcon->activeSelf());
    EXPECT_FALSE(s.scene.Effects("Key").empty()) << "still flying to the hole";
    s.scene.RunFor(0.6);
    EXPECT_FALSE(hole.Locked);
    EXPECT_TRUE(s.scene.Effects("Key").empty());
}

TEST(KeyTest, WithNothingToUnlockTheKeyStays) {
    KeyScene s;
    s.scene.RunFor(1);
    EXPECT_FALSE(s.key->IsCollected());
    // Touching the key with nothing locked does not use it up: its collider stays on and the
    // object stays in the scene.
    EXPECT_TRUE(s.key->itemCollider->enabled());
    EXPECT_EQ(s.scene.Effects("Key").size(), 1u);
}

TEST(KeyTest, TheKeyFliesToItsTargetInHalfASecondEasingIn) {
    KeyScene s;
    Bolt& bolt = s.scene.AddBolt("Bolt", {4, 5});
    bolt.Lock();
    s.Fall();
    // Read in the frame of the touch, so it serves as the start of the flight.
    const Vector3 from = s.key->transform().position();
    const Vector3 to = bolt.transform().position();
    s.scene.RunFor(0.25);
    // Ease-in-quad: a quarter of the way at half time (within a frame of it).
    const float progress = (s.key->transform().position().x - from.x) / (to.x - from.x);
    // Half of the flight time gives 0.5 * 0.5 = 0.25 of the way, where linear motion would give
    // 0.5. One extra frame at 60 per second gives about 0.28, which is inside the tolerance.
    EXPECT_NEAR(progress, 0.25f, 0.06f);
    s.scene.RunFor(0.3);
    EXPECT_FALSE(bolt.Locked);
}

TEST(KeyTest, ATaggedObjectWithoutAKeyIsSwitchedOff) {
    PieceScene scene;
    Key& key = scene.AddKey({0, -1});
    // Removes only the Key component; the object keeps its name and stays in the scene for the
    // plank to fall on.
    Destroy(key);
    scene.Frames(1);
    Bar& bar = scene.AddBar("Bar", {0, 1}, 2);
    // Effects leaves out inactive objects, so an empty result is how the switch-off shows.
    ASSERT_TRUE(scene.headless().RunUntil([&] { return !scene.Effects("Key").size(); }, 120));
    EXPECT_TRUE(bar.gameObject().activeSelf());
}

// A plank held still over a time item it already covers when the level is built.
struct TimeScene {
    PieceScene scene;
    // A Ref and not a plain pointer, because one test checks it after the item has been destroyed,
    // when it must read as false.
    Ref<TimeItem> item;
    Bar* bar;

    TimeScene() {
        item = &scene.AddTimeItem({0, 1});
        bar = &scene.AddBar("Bar", {0, 1}, 2);
        // Without gravity the plank stays where it is and the overlap with the item lasts.
        bar->physicBody->SetGravityScale(0);
    }
    // Takes the item away from the plank and back: a new touch.
    void TouchAgain() {
        // The item has to leave the plank for a while, since an overlap that merely continues does
        // not count as a new touch. The frames after each move let the physics notice it.
        item->transform().SetPosition({0, -4});
        scene.Frames(2);
        item->transform().SetPosition({0, 1});
        scene.Frames(2);
    }
};

TEST(TimeItemTest, ATouchWithinHalfASecondOfTheLevelBuildIsIgnoredALaterOneCollects) {
    TimeScene s;
    GameManager& manager = s.scene.AddGameManager({3, 6});
    // Remembered so that the later checks measure the change and do not depend on the starting
    // value.
    const float target = manager.targetTime;
    s.scene.Frames(2);
    EXPECT_FALSE(s.item->IsCollected());
    // Now past the half second with the plank still covering the item, yet nothing is collected:
    // only the start of a touch counts.
    s.scene.RunFor(0.5);
    EXPECT_FALSE(s.item->IsCollected()) << "the first touch is not repeated";

    s.TouchAgain();
    EXPECT_TRUE(s.item->IsCollected());
    EXPECT_TRUE(Played(s.scene, "time_item"));
    EXPECT_EQ(manager.targetTime, target) << "added when it reaches the timer";
    s.scene.RunFor(0.5);
    EXPECT_EQ(manager.targetTime, target + 10);
    EXPECT_EQ(manager.addTimer, 10);
    EXPECT_TRUE(s.scene.Effects("TimeItem").empty());
}

TEST(TimeItemTest, WithoutAPlayControllerItIsCollectedAndGoesAtOnce) {
    TimeScene s;
    // Gets past the half second in which touches are ignored, so the next one counts.
    s.scene.RunFor(0.6);
    s.TouchAgain();
    EXPECT_FALSE(s.item) << "collected with nowhere to fly: gone at the end of that frame";
    EXPECT_FALSE(Played(s.scene, "time_item"));
}

} // namespace
