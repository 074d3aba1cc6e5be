// A component configured before it wakes: the settings are in place for its Awake and OnEnable,
// so colliders and joints are built from them the first time.

#include "engine/backend/null/Headless.h"
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records its callbacks and what `setting` was when each ran.
class Configurable : public Component {
public:
    // Starts at 0, so a callback that ran before the configuring function would record 0 instead
    // of the configured number.
    int setting = 0;
    std::vector<std::string> calls;
    void Awake() override { calls.push_back("Awake " + std::to_string(setting)); }
    void OnEnable() override { calls.push_back("OnEnable " + std::to_string(setting)); }
};

} // namespace

TEST(ComponentSetupTest, ConfigureRunsBeforeAwakeAndOnEnable) {
    Headless h;
    Engine& e = h.engine();
    SceneObject& o = e.CreateObject("o");
    bool attached = false;
    // The function runs when the component already belongs to its object and can be looked up
    // there, but before any callback. The test notes its own call in the same list, so one
    // comparison checks the order and the values.
    auto& c = o.AddComponentWith<Configurable>([&](Configurable& added) {
        attached = &added.gameObject() == &o && o.GetComponent<Configurable>() == &added;
        added.calls.push_back("configure");
        added.setting = 7;
    });
    EXPECT_TRUE(attached);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"configure", "Awake 7", "OnEnable 7"}));
}

TEST(ComponentSetupTest, OnAnInactiveObjectTheComponentWakesWhenActivated) {
    Headless h;
    Engine& e = h.engine();
    SceneObject& o = e.CreateObject("o");
    // Has to come before the component is added; on an active object it would wake at once.
    o.SetActive(false);
    auto& c = o.AddComponentWith<Configurable>([](Configurable& added) { added.setting = 3; });
    // Configuring alone wakes nothing: the setting is stored and both callbacks wait for the
    // activation below.
    EXPECT_TRUE(c.calls.empty());
    o.SetActive(true);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"Awake 3", "OnEnable 3"}));
}

TEST(ComponentSetupTest, ShapesAndJointsComeFromTheConfiguredSettings) {
    Headless h;
    Engine& e = h.engine();
    SceneObject& plank = e.CreateObject("plank");
    // Set before the collider and joint are added, since the bounds and the connected anchor
    // expected below follow from this position.
    plank.transform().SetPosition({1, 0, 0});
    auto& body = plank.AddComponent<Rigidbody2D>();
    auto& circle = plank.AddComponentWith<CircleCollider2D>([](CircleCollider2D& c) {
        c.SetRadius(0.25f);
        c.SetOffset({0.5f, 0});
    });
    EXPECT_EQ(circle.shapeCount(), 1);
    // The centre is at 1 + 0.5 = 1.5, and the radius of 0.25 puts the edges at 1.25 and 1.75. A
    // default radius or offset left in the shape would show here.
    EXPECT_NEAR(circle.bounds().min.x, 1.25f, 1e-5f);
    EXPECT_NEAR(circle.bounds().max.x, 1.75f, 1e-5f);

    SceneObject& bolt = e.CreateObject("bolt");
    // A static body stays where it is, so the plank has a fixed point to swing around.
    bolt.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
    auto& joint =
        bolt.AddComponentWith<HingeJoint2D>([&](HingeJoint2D& j) { j.SetConnectedBody(&body); });
    EXPECT_TRUE(joint.isConnected());
    EXPECT_EQ(joint.connectedBody(), &body);
    // The anchor is in the plank's own space: the bolt is at 0 and the plank at 1, so the bolt
    // lies at -1 as seen from the plank.
    EXPECT_NEAR(joint.connectedAnchor().x, -1, 1e-5f);
    EXPECT_EQ(e.physics().jointCount(), 1);
    // The plank hangs from the bolt at the bolt's place instead of falling.
    h.RunFor(1);
    // The plank may swing, but its centre of mass keeps its distance of 1 + 0.5 = 1.5 from the
    // bolt at the origin. Comparing squares avoids the root; a plank in free fall would be far
    // outside the tolerance.
    EXPECT_NEAR(body.worldCenterOfMass().x * body.worldCenterOfMass().x +
                    body.worldCenterOfMass().y * body.worldCenterOfMass().y,
                1.5f * 1.5f, 0.05f);
}
