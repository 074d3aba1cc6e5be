// Parts of bolts and board holes that most pieces never show are made the first time they are
// needed, with the look the template gives them.

#include "PieceScene.h"

#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"

#include <gtest/gtest.h>

using namespace engine;
using gameplay_test::PieceScene;

namespace {

const SpriteRenderer* SpriteOf(const Transform* t) {
    // Passing null through lets a test hand over the result of Find directly; a null answer then
    // means that either the child or its sprite is missing.
    return t ? t->gameObject().GetComponent<SpriteRenderer>() : nullptr;
}

} // namespace

// The lifted shadow is made with the first lift, clear, and faded in by it; the drop fades the same
// one out.
TEST(PieceTemplatesTest, ABoltGetsItsLiftedShadowWhenFirstLifted) {
    PieceScene scene;
    Bolt& bolt = scene.AddBolt("Bolt", {0, 0});
    // One frame runs before the checks, to show that starting up does not make the shadow either.
    scene.Frames(1);
    EXPECT_EQ(bolt.transform().Find("Select"), nullptr);
    EXPECT_EQ(bolt.selectView.get(), nullptr);

    bolt.ToggleSelect();
    Transform* select = bolt.transform().Find("Select");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(bolt.selectView.get(), &select->gameObject());
    ASSERT_NE(SpriteOf(select), nullptr);
    EXPECT_EQ(SpriteOf(select)->sortingOrder, 0);
    // Read before a further frame runs, so this is the alpha the shadow is made with and not a
    // step of the fade.
    EXPECT_EQ(SpriteOf(select)->color.a, 0);
    // Thirty frames are half a second at 60 frames per second, by which time the fade has reached
    // its end.
    scene.Frames(30);
    EXPECT_FLOAT_EQ(SpriteOf(select)->color.a, 1);

    bolt.ToggleSelect();
    scene.Frames(30);
    // The same pointer as before shows that the drop keeps the shadow object and leaves it
    // transparent, ready for the next lift.
    EXPECT_EQ(bolt.transform().Find("Select"), select);
    EXPECT_FLOAT_EQ(SpriteOf(select)->color.a, 0);
}

TEST(PieceTemplatesTest, ABoltGetsItsPadlockBadgeWhenFirstLocked) {
    PieceScene scene;
    Bolt& bolt = scene.AddBolt("Bolt", {0, 0});
    scene.Frames(1);
    // The badge hangs under the bolt's normal view, not under the bolt itself, so that is where
    // Find has to look.
    Transform& view = bolt.normalView->transform();
    EXPECT_EQ(view.Find("Locked"), nullptr);
    EXPECT_EQ(bolt.lockedIcon.get(), nullptr);

    bolt.Lock();
    Transform* locked = view.Find("Locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(bolt.lockedIcon.get(), &locked->gameObject());
    EXPECT_TRUE(locked->gameObject().activeInHierarchy());
    // A part made late has to take over the bolt's layer, as it was not there when the bolt was
    // set up.
    EXPECT_EQ(locked->gameObject().layer(), bolt.gameObject().layer());
    ASSERT_NE(SpriteOf(locked), nullptr);
    EXPECT_EQ(SpriteOf(locked)->sortingOrder, 4);
    // The padlock is a child of the badge and sorts one step above it, 5 against 4, so it shows on
    // top.
    const Transform* padlock = locked->Find("Padlock");
    ASSERT_NE(SpriteOf(padlock), nullptr);
    EXPECT_EQ(SpriteOf(padlock)->sortingOrder, 5);
    EXPECT_FLOAT_EQ(padlock->localScale().x, 0.9f);

    // Locking again shows the same badge.
    bolt.Unlock();
    // Unlocking hides the badge without destroying it, which is why the pointer can still be used
    // below.
    EXPECT_FALSE(locked->gameObject().activeSelf());
    bolt.Lock();
    EXPECT_EQ(view.Find("Locked"), locked);
    EXPECT_EQ(view.childCount(), 2u); // "Shadow" and "Locked"
}

// A bolt's highlight and a hole's badges are made the first time they show, once.
TEST(PieceTemplatesTest, HighlightAndHoleBadgesAreMadeWhenFirstShown) {
    PieceScene scene;
    Bolt& bolt = scene.AddBolt("Bolt", {0, 0});
    BoardHole& hole = scene.AddHole("Hole", {2, 0});
    scene.InitLevel();
    scene.Frames(1);
    Transform& view = bolt.normalView->transform();
    EXPECT_EQ(view.Find("Highlight"), nullptr);
    EXPECT_EQ(hole.transform().Find("Reward"), nullptr);
    EXPECT_EQ(hole.transform().Find("Locked"), nullptr);
    // Calls that ask for the plain look must not make a part just to hide it, so the child counts
    // stay as they were.
    hole.Unlock();
    hole.SetNormalType();
    bolt.Hightlight(false);
    EXPECT_EQ(view.Find("Highlight"), nullptr);
    EXPECT_EQ(hole.transform().childCount(), 0u);
    // Without badges the hole's art sorts alone at the hole's order, with no group of its own.
    EXPECT_EQ(hole.GetComponent<SortingGroup>(), nullptr);
    EXPECT_EQ(hole.GetComponent<SpriteRenderer>()->sortingOrder, -50);

    bolt.Hightlight(true);
    // Lock and reward are shown together here, to check that both badges can exist on one hole and
    // share its group.
    hole.Lock();
    hole.SetRewardType();
    const Transform* glow = view.Find("Highlight");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(bolt.highlightVFX.get(), &glow->gameObject());
    EXPECT_EQ(SpriteOf(glow)->sortingOrder, 2);
    const Transform* locked = hole.transform().Find("Locked");
    const Transform* reward = hole.transform().Find("Reward");
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(reward, nullptr);
    // The first badge brings the group, at the hole's order, with the art under the badges in it.
    ASSERT_NE(hole.GetComponent<SortingGroup>(), nullptr);
    EXPECT_EQ(hole.GetComponent<SortingGroup>()->sortingOrder, -50);
    EXPECT_EQ(hole.GetComponent<SpriteRenderer>()->sortingOrder, 0);
    EXPECT_TRUE(locked->gameObject().activeSelf());
    EXPECT_TRUE(reward->gameObject().activeSelf());
    // Inside the group the orders run from the art at 0 through reward 1 and lock 2 to padlock 3.
    // They sort among themselves, while the group's -50 places the whole hole against other
    // objects.
    EXPECT_EQ(SpriteOf(locked)->sortingOrder, 2);
    EXPECT_EQ(SpriteOf(locked->Find("Padlock"))->sortingOrder, 3);
    EXPECT_EQ(SpriteOf(reward)->sortingOrder, 1);

    // Hide and show again: the pointers compared below must match those of the first round, or a
    // second set of parts was made.
    bolt.Hightlight(false);
    hole.Unlock();
    hole.SetNormalType();
    bolt.Hightlight(true);
    hole.Lock();
    EXPECT_EQ(view.Find("Highlight"), glow);
    EXPECT_EQ(hole.transform().Find("Locked"), locked);
    // The reward badge is hidden at this point but still counts as a child, so two means one lock
    // badge and one reward badge.
    EXPECT_EQ(hole.transform().childCount(), 2u);
}

TEST(PieceTemplatesTest, TheTouchCircleIsMadeHiddenWhenFirstAskedFor) {
    PieceScene scene;
    Bolt& bolt = scene.AddBolt("Bolt", {0, 0});
    BoardHole& hole = scene.AddHole("Hole", {2, 0});
    scene.Frames(1);
    EXPECT_EQ(bolt.transform().Find("DebugCircle"), nullptr);
    EXPECT_EQ(hole.transform().Find("DebugCircle"), nullptr);

    bolt.ShowDebugTouch();
    hole.ShowDebugTouch();
    // Both pieces are viewed through their common base, so one loop can check the same rules for
    // the bolt and the hole.
    for (Component* piece : {static_cast<Component*>(&bolt), static_cast<Component*>(&hole)}) {
        const Transform* circle = piece->transform().Find("DebugCircle");
        ASSERT_NE(circle, nullptr);
        // Asking for the circle makes it but leaves it inactive, and its colour is clear as well.
        EXPECT_FALSE(circle->gameObject().activeSelf());
        ASSERT_NE(SpriteOf(circle), nullptr);
        EXPECT_EQ(SpriteOf(circle)->color, Color::clear());
        EXPECT_EQ(SpriteOf(circle)->drawMode, SpriteDrawMode::Sliced);
    }
    // This field refers to the sprite renderer, unlike selectView and lockedIcon, which refer to
    // the object.
    EXPECT_EQ(bolt.debugTouchArea.get(), SpriteOf(bolt.transform().Find("DebugCircle")));
    EXPECT_EQ(hole.debugTouchArea.get(), SpriteOf(hole.transform().Find("DebugCircle")));
}

TEST(PieceTemplatesTest, PiecesNotMadeFromTheTemplateGetNoExtraParts) {
    PieceScene scene;
    SceneObject& bare = scene.engine().CreateObject("bare");
    // Both components are added by hand to one plain object, so neither has the template's parts
    // or references to build from.
    Bolt& bolt = bare.AddComponent<Bolt>();
    BoardHole& hole = bare.AddComponent<BoardHole>();
    bolt.Lock();
    bolt.ShowDebugTouch();
    hole.ShowDebugTouch();
    // The lock state is set even though there is no badge to show it; the state must not depend on
    // the picture.
    EXPECT_TRUE(bolt.Locked);
    EXPECT_EQ(bare.transform().childCount(), 0u);
}
