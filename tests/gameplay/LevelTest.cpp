// The level container: initialisation order, the delayed collider switch and the undo history.

#include "PieceScene.h"

#include "engine/core/Time.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/Level.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;
using gameplay_test::PieceScene;

namespace {

// Records each level call it receives with the frame it came in.
struct Call {
    std::string piece, what;
    uint64_t frame;
};

// Stands in for a piece and logs the calls the level makes on it. The vector belongs to the test,
// and `calls` must be set before the level is initialised because Note uses it without a check.
class Probe : public LevelObject {
public:
    std::vector<Call>* calls = nullptr;
    void Init() override { Note("Init"); }
    void UpdateCollisions() override { Note("UpdateCollisions"); }
    void ActiveCollider() override { Note("ActiveCollider"); }

private:
    void Note(const char* what) { calls->push_back({name(), what, Time::frameCount()}); }
};

// Without a parent the probe goes directly under the level root. The log is attached at once,
// before any level call can arrive.
Probe& AddProbe(PieceScene& scene, const std::string& name, std::vector<Call>& calls,
                Transform* parent = nullptr) {
    SceneObject& o = scene.engine().CreateObject(name, parent ? parent : &scene.root().transform());
    auto& probe = o.AddComponent<Probe>();
    probe.calls = &calls;
    return probe;
}

// Keeps the order in which the calls came, so a comparison with a list of names also checks their
// order.
std::vector<std::string> Pieces(const std::vector<Call>& calls, const std::string& what) {
    std::vector<std::string> out;
    for (const Call& c : calls)
        if (c.what == what) out.push_back(c.piece);
    return out;
}

// A joint with no connected body is not counted, so the result is the number of bodies the bolt
// really holds.
int JointCount(const Bolt& bolt) {
    int n = 0;
    for (HingeJoint2D* joint : bolt.gameObject().GetComponents<HingeJoint2D>())
        if (joint->connectedBody()) ++n;
    return n;
}

TEST(LevelTest, InitialisesActivePiecesByNameThenSwitchesCollidersAfterATenthOfASecond) {
    PieceScene scene;
    std::vector<Call> calls;
    // Created out of alphabetical order, so creation order cannot pass for the order by name.
    AddProbe(scene, "c", calls);
    AddProbe(scene, "a", calls);
    AddProbe(scene, "hidden", calls).gameObject().SetActive(false);
    // A piece inside another piece is found too.
    AddProbe(scene, "a2", calls, &AddProbe(scene, "b", calls).transform());
    SceneObject& board = scene.engine().CreateObject("Board", &scene.root().transform());

    Level& level = scene.InitLevel();
    // "a2" is a child of "b" but comes before it, so the sort runs over all pieces at once and not
    // level by level. The inactive "hidden" is left out.
    EXPECT_EQ(Pieces(calls, "Init"), (std::vector<std::string>{"a", "a2", "b", "c"}));
    EXPECT_FALSE(board.activeSelf());
    EXPECT_EQ(level.levelObjects.size(), 4u);

    calls.clear();
    scene.Frames(5); // 0.083 s
    EXPECT_TRUE(calls.empty());
    // Seven frames in all, about 0.117 s, which is just past the tenth of a second.
    scene.Frames(2);
    EXPECT_EQ(Pieces(calls, "UpdateCollisions"), (std::vector<std::string>{"a", "a2", "b", "c"}));
    EXPECT_EQ(Pieces(calls, "ActiveCollider"), (std::vector<std::string>{"a", "a2", "b", "c"}));
    // The colliders go solid at the end of the frame that updated the layer collisions.
    ASSERT_EQ(calls.size(), 8u);
    // The log is in time order, so if the first and last of the eight calls share a frame, all of
    // them do.
    EXPECT_EQ(calls.front().frame, calls.back().frame);
}

TEST(LevelTest, WithoutABoardChildTheLevelStillInitialises) {
    PieceScene scene;
    std::vector<Call> calls;
    AddProbe(scene, "a", calls);
    scene.InitLevel();
    EXPECT_EQ(Pieces(calls, "Init"), std::vector<std::string>{"a"});
}

// One plank pinned at both ends and two free holes to move its bolts to.
struct PinnedPlank {
    PieceScene scene;
    Bar* bar;
    Bolt* left;
    Bolt* right;
    BoardHole* spareA;
    BoardHole* spareB;
    Level* level;

    // The plank has to exist before the bolts, because AddBolt hinges a bolt only to planks it
    // finds at that moment. The bolts sit at 1.2 from the centre of a plank that reaches 1.5 to
    // each side. The level comes last so that it finds all the pieces, and the half second gets
    // past its delayed collider switch.
    PinnedPlank() {
        bar = &scene.AddBar("Bar", {0, 2}, 3);
        left = &scene.AddBolt("Bolt L", {-1.2f, 2});
        right = &scene.AddBolt("Bolt R", {1.2f, 2});
        spareA = &scene.AddHole("Spare A", {-3, -3});
        spareB = &scene.AddHole("Spare B", {3, -3});
        level = &scene.InitLevel();
        scene.RunFor(0.5);
    }
};

TEST(LevelTest, UndoWithEmptyHistoryMovesNothing) {
    PinnedPlank p;
    const Vector3 before = p.bar->transform().position();
    EXPECT_FALSE(p.level->CanUndo());
    p.level->Undo();
    p.scene.RunFor(0.5);
    // The plank is a simulated body and may shift slightly, so it gets a tolerance, while the bolt
    // is compared exactly.
    EXPECT_LT(Vector3::Distance(p.bar->transform().position(), before), 1e-3f);
    EXPECT_EQ(p.left->transform().position(), Vector3(-1.2f, 2, 0));
    EXPECT_EQ(JointCount(*p.left), 1);
    EXPECT_FALSE(p.level->CanUndo());
}

TEST(LevelTest, OneUndoOfTwoMovesRestoresEveryPieceToBeforeTheSecond) {
    PinnedPlank p;
    // Recording comes before the move, since an undo returns to the state at the time of the
    // record.
    p.level->Record();
    p.left->Screw(p.spareA);
    p.scene.RunFor(0.4); // the plank swings on its right bolt

    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    auto pose = [](const Component& c) {
        return Pose{c.transform().position(), c.transform().rotation()};
    };
    // Taken right before the second record with no frame in between, so these are the poses the
    // undo has to bring back.
    const Pose bar = pose(*p.bar), left = pose(*p.left), right = pose(*p.right);
    p.level->Record();
    p.right->Screw(p.spareB);
    p.scene.RunFor(0.5); // the plank falls
    // Makes sure the plank really moved; otherwise the checks after the undo would pass with
    // nothing restored.
    ASSERT_LT(p.bar->transform().position().y, bar.position.y - 0.5f);

    p.level->Undo();
    p.scene.Frames(1);
    EXPECT_EQ(p.bar->transform().position(), bar.position);
    EXPECT_EQ(p.bar->transform().rotation(), bar.rotation);
    EXPECT_EQ(p.left->transform().position(), left.position);
    EXPECT_EQ(p.right->transform().position(), right.position);
    EXPECT_TRUE(p.bar->screwed);
    // One undo uses up one record, and the one made before the first move is still there.
    EXPECT_TRUE(p.level->CanUndo());

    // Still, with its bolt's joint not yet rebuilt, for the tenth of a second.
    EXPECT_FALSE(p.bar->physicBody->simulated());
    // With the frame already run this makes four, still short of the tenth of a second, so the
    // plank must not have moved and the joint must still be absent.
    p.scene.Frames(3); // 0.067 s after the undo
    EXPECT_EQ(p.bar->transform().position(), bar.position);
    EXPECT_EQ(JointCount(*p.right), 0);

    // Eight frames since the undo, about 0.133 s, so the delay is over.
    p.scene.Frames(4);
    EXPECT_TRUE(p.bar->physicBody->simulated());
    EXPECT_EQ(JointCount(*p.right), 1);
    // Only the right bolt: the left one was moved away before the record that was restored.
    EXPECT_EQ(p.bar->ConnectedObjects().size(), 1u);
    // Held by its right bolt again: it swings there instead of falling away.
    p.scene.RunFor(1);
    // The bolt holds the plank 1.2 from its centre, so the centre stays about that far away
    // however it swings; 1.6 leaves some slack.
    EXPECT_LT(Vector3::Distance(p.bar->transform().position(), right.position), 1.6f);
}

TEST(LevelTest, AnUnscrewedBoltIsSkippedByUndo) {
    PinnedPlank p;
    p.level->Record();
    p.left->Screw(p.spareA);
    // The record made above still includes this bolt, so the undo meets an entry whose piece is
    // gone.
    Destroy(p.right->gameObject());
    p.scene.Frames(1);
    p.level->Undo();
    p.scene.RunFor(0.3);
    // The remaining bolt is restored and hinged again although the other entry had to be skipped.
    EXPECT_EQ(p.left->transform().position(), Vector3(-1.2f, 2, 0));
    EXPECT_EQ(JointCount(*p.left), 1);
    EXPECT_FALSE(p.level->CanUndo());
}

} // namespace
