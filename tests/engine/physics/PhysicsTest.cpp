// 2D physics as the game relies on it: layers, hinges, triggers, queries and callback timing.

#include "engine/backend/null/Headless.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsUtils.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Counts the physics callbacks its object receives.
class Recorder : public Component {
public:
    int triggerEnters = 0, triggerExits = 0, collisionEnters = 0, collisionExits = 0;
    // Enters and exits share this list in order of arrival, so after landing, lifting and landing
    // again, index 0 is the first enter, 1 the exit and 2 the second enter.
    std::vector<Collision2D> collisions;
    bool calledInsideStep = false;
    std::function<void(Collider2D&)> onTriggerEnter;

    void OnTriggerEnter2D(Collider2D& other) override {
        ++triggerEnters;
        Note();
        // The hook runs after the counting, because a test may use it to destroy the very object
        // this recorder sits on.
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit2D(Collider2D&) override {
        ++triggerExits;
        Note();
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++collisionEnters;
        collisions.push_back(c);
        Note();
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        ++collisionExits;
        collisions.push_back(c);
        Note();
    }

private:
    // The flag is only ever set, not cleared, so a single callback from within a fixed step is
    // still visible when the test ends.
    void Note() { calledInsideStep |= gameObject().engine().time().inFixedStep; }
};

// Does nothing by itself; the circle cast test needs a component type that it can place on chosen
// objects and search for.
class Marker : public Component {};

// A plank is 0.4 high, so one lying on another rests with its centre 0.4 above the lower centre.
// Tests compare against kPlankSize.y for that reason.
constexpr Vector2 kPlankSize{4, 0.4f};

// A world with the game's kinds of objects: planks on bar layers, bolts, static zones.
struct Board {
    // Must stay declared before the reference below: members are initialised in order of
    // declaration, and the reference is taken from this one.
    Headless h;
    Engine& e = h.engine();

    // Makes a plank centred on the given point. It is dynamic unless told otherwise, so it starts
    // to fall with the first step if nothing holds it.
    SceneObject& Plank(Vector2 at, const char* layer = "Bar1",
                       RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        SceneObject& o = e.CreateObject("plank");
        o.transform().SetPosition(at);
        o.SetLayer(Layers::NameToLayer(layer));
        o.AddComponent<Rigidbody2D>().SetBodyType(type);
        o.AddComponent<BoxCollider2D>().SetSize(kPlankSize);
        return o;
    }
    // The collider is a trigger, so a bolt does not push the planks it overlaps; what holds a
    // plank is the joint made by Pin. Being kinematic by default, the bolt itself does not fall.
    SceneObject& Bolt(Vector2 at, RigidbodyType2D type = RigidbodyType2D::Kinematic) {
        SceneObject& o = e.CreateObject("bolt");
        o.transform().SetPosition(at);
        o.SetLayer(Layers::NameToLayer("Bolt"));
        o.AddComponent<Rigidbody2D>().SetBodyType(type);
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetRadius(0.2f);
        c.SetIsTrigger(true);
        return o;
    }
    // As the game pins a plank: the joint on the bolt, its anchor at the bolt's centre, the
    // connected anchor at the plank's hole under the bolt.
    HingeJoint2D& Pin(SceneObject& bolt, SceneObject& plank) {
        auto& joint = bolt.AddComponent<HingeJoint2D>();
        joint.SetAutoConfigureConnectedAnchor(false);
        // Both objects must already be in place, since the hole is worked out from where they are
        // now. A bolt at (-1.8, 0) over a plank at the origin gives the hole (-1.8, 0) in the
        // plank's own space.
        const Vector3 hole = plank.transform().InverseTransformPoint(bolt.transform().position());
        joint.SetConnectedAnchor({hole.x, hole.y});
        // Connected last, so that the joint already has its final anchor when it gets a plank to
        // hold.
        joint.SetConnectedBody(plank.GetComponent<Rigidbody2D>());
        return joint;
    }
    // A static box without a body.
    SceneObject& Zone(Vector2 at, Vector2 size, bool trigger, const char* name = "zone") {
        SceneObject& o = e.CreateObject(name);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return o;
    }
    // The game lets each bar layer collide with itself only.
    void SeparateBarLayers() {
        // Layers 9 to 18 are Bar1 to Bar10. The two loops reach a pair in both orders, which sets
        // the same entry of the symmetric table twice. Pairs with a equal to b are left out, so
        // planks on one layer go on colliding.
        for (int a = 9; a <= 18; ++a)
            for (int b = 9; b <= 18; ++b)
                if (a != b) Physics2D::IgnoreLayerCollision(a, b);
    }
    // Asks the world for what lies within 0.05 of the point and looks for this one collider by
    // address. It uses the default layer mask, so a collider on Ignore Raycast is not found.
    bool Finds(Vector2 point, const Collider2D& c) {
        auto found = Physics2D::OverlapCircleAll(point, 0.05f);
        return std::find(found.begin(), found.end(), &c) != found.end();
    }
};

// The concave outline of a U, which needs several convex shapes.
std::vector<Vector2> UShape() {
    // The notch lies between x = -0.6 and 0.6 above y = 0. A point such as (0, 0.5) is therefore
    // outside the shape, and (0, -0.25) is inside its base.
    return {{-1, -0.5f}, {1, -0.5f}, {1, 1}, {0.6f, 1}, {0.6f, 0}, {-0.6f, 0}, {-0.6f, 1}, {-1, 1}};
}

} // namespace

TEST(PhysicsLayersTest, TableNamesAndMasks) {
    const std::pair<int, const char*> named[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
        {6, "Bolt"},    {7, "Item"},          {8, "BoardHole"},      {9, "Bar1"},  {13, "Bar5"},
        {18, "Bar10"},  {19, "Wall"},         {20, "Effect"},        {21, "VFX"},  {22, "Ground"}};
    for (auto [layer, name] : named) {
        EXPECT_EQ(Layers::NameToLayer(name), layer) << name;
        EXPECT_EQ(Layers::LayerToName(layer), name);
    }
    for (int bar = 1; bar <= 10; ++bar)
        EXPECT_EQ(Layers::NameToLayer("Bar" + std::to_string(bar)), 8 + bar);
    // An unknown or empty name gives -1. The other way round, a layer without a name and a number
    // past the last layer, 31, both give an empty text.
    EXPECT_EQ(Layers::NameToLayer("Bar11"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    // A name that is not in the table adds no bit, so the mask is 64 + 512 = 576.
    EXPECT_EQ(LayerMask::GetMask({"Bolt", "Bar1", "Nope"}), (1 << 6) | (1 << 9));
    // Together these two checks pin the default mask down to every bit except that of layer 2,
    // Ignore Raycast.
    EXPECT_EQ(kDefaultRaycastLayers & (1 << 2), 0);
    EXPECT_EQ(kDefaultRaycastLayers | (1 << 2), ~0);
}

// Drops one plank on a static one. If their layers collide it comes to rest 0.4 above the lower
// centre; if not, it falls straight through and is far below after 1.5 seconds. The Wall case
// shows that separating the bars leaves their contact with other layers alone.
TEST(PhysicsTest, BarsCollideOnlyWithTheirOwnLayer) {
    struct Case {
        const char* lower;
        const char* upper;
        bool collide;
    } cases[] = {{"Bar1", "Bar1", true},
                 {"Bar1", "Bar2", false},
                 {"Bar10", "Bar3", false},
                 {"Bar10", "Bar10", true},
                 {"Wall", "Bar4", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + " under " + c.upper);
        Board b;
        b.SeparateBarLayers();
        b.Plank({0, 0}, c.lower, RigidbodyType2D::Static);
        SceneObject& upper = b.Plank({0, 1}, c.upper);
        b.h.RunFor(1.5);
        const float y = upper.transform().position().y;
        if (c.collide)
            EXPECT_NEAR(y, kPlankSize.y, 0.05f);
        else
            EXPECT_LT(y, -5);
    }
}

TEST(PhysicsTest, ContactThatIsTouchingEndsWhenItsLayersStopColliding) {
    enum class Change { IgnoreLayers, MoveToOtherLayer };
    for (Change change : {Change::IgnoreLayers, Change::MoveToOtherLayer}) {
        SCOPED_TRACE(static_cast<int>(change));
        Board b;
        b.Plank({0, 0}, "Bar1", RigidbodyType2D::Static);
        SceneObject& upper = b.Plank({0, 0.5f}, "Bar1");
        auto& rec = upper.AddComponent<Recorder>();
        // The upper plank has to be at rest on the lower one before the layers change, otherwise
        // there would be no touching contact to end. The two asserts below make sure of that.
        b.h.RunFor(1);
        ASSERT_EQ(rec.collisionEnters, 1);
        ASSERT_NEAR(upper.transform().position().y, kPlankSize.y, 0.05f);

        if (change == Change::IgnoreLayers)
            Physics2D::IgnoreLayerCollision(9, 9);
        else
            upper.SetLayer(Layers::NameToLayer("Bar2"));
        // Needed for the second change: Bar1 and Bar2 collide until the bar layers are separated.
        // For the first it makes no difference, as it does not touch the entry of Bar1 with
        // itself. No step runs between the change and this call, so one exit is due either way.
        b.SeparateBarLayers();
        b.h.RunFor(1);
        EXPECT_EQ(rec.collisionExits, 1);
        EXPECT_LT(upper.transform().position().y, -2);
    }
}

TEST(PhysicsTest, LayerCollisionTableIsSymmetric) {
    Board b;
    // A new Board must start with this pair colliding, although other tests in the same process
    // ignore bar layers.
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(9, 12));
    Physics2D::IgnoreLayerCollision(12, 9);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 12));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(12, 9));
    // The mask holds the layers that 9 still collides with: bit 12 is cleared and the others stay
    // set, including bit 9 for the layer itself.
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(9), ~(1 << 12));
    Physics2D::IgnoreLayerCollision(9, 12, false);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(12, 9));
}

// Pins a plank at its left end, and in half of the cases at its right end too, to bolts that are
// kinematic or static. One bolt leaves it free to turn about the hole; two must keep it level and
// in place.
TEST(PhysicsTest, PlankSwingsOnOneBoltAndHoldsOnTwo) {
    struct Case {
        RigidbodyType2D boltType;
        int bolts;
    } cases[] = {{RigidbodyType2D::Kinematic, 1},
                 {RigidbodyType2D::Static, 1},
                 {RigidbodyType2D::Kinematic, 2},
                 {RigidbodyType2D::Static, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bolts) + " bolts of type " +
                     std::to_string(static_cast<int>(c.boltType)));
        Board b;
        SceneObject& plank = b.Plank({0, 0});
        SceneObject& left = b.Bolt({-1.8f, 0}, c.boltType);
        HingeJoint2D& joint = b.Pin(left, plank);
        if (c.bolts == 2) b.Pin(b.Bolt({1.8f, 0}, c.boltType), plank);
        EXPECT_TRUE(joint.isConnected());
        b.h.RunFor(1);
        // A signed turn from 0, so a z angle of 330 reads as -30 and can be compared with -20
        // directly.
        const float angle = Mathf::DeltaAngle(0, plank.transform().eulerAngles().z);
        // The hole under the left bolt stays there either way.
        const Vector3 hole = plank.transform().TransformPoint({-1.8f, 0, 0});
        // The plank's local point (-1.8, 0) is where Pin put the hole. Turned into world space it
        // must still lie on the bolt, however far the plank has swung.
        EXPECT_LT(Vector2::Distance(hole, {-1.8f, 0}), 0.02f);
        if (c.bolts == 1) {
            EXPECT_LT(angle, -20); // the free end drops: clockwise
        } else {
            EXPECT_NEAR(angle, 0, 0.5f);
            EXPECT_LT(Vector2::Distance(plank.transform().position(), {0, 0}), 0.01f);
        }
    }
}

TEST(PhysicsTest, RemovingOneOfTwoJointsLetsThePlankSwing) {
    Board b;
    SceneObject& plank = b.Plank({0, 0});
    b.Pin(b.Bolt({-1.8f, 0}), plank);
    SceneObject& right = b.Bolt({1.8f, 0});
    HingeJoint2D& held = b.Pin(right, plank);
    b.h.RunFor(0.5);
    ASSERT_NEAR(plank.transform().eulerAngles().z, 0, 0.5f);
    // Only the joint goes; the right bolt stays where it is. As a trigger it cannot support the
    // plank, so the right end is free to drop.
    Destroy(held);
    b.h.RunFor(1);
    EXPECT_LT(Mathf::DeltaAngle(0, plank.transform().eulerAngles().z), -20);
    EXPECT_EQ(b.e.physics().jointCount(), 1);
}

TEST(PhysicsTest, MovingBoltsCarriesTheirSleepingPlank) {
    Board b;
    SceneObject& plank = b.Plank({0, 0});
    SceneObject& left = b.Bolt({-1.8f, 0}, RigidbodyType2D::Static);
    SceneObject& right = b.Bolt({1.8f, 0}, RigidbodyType2D::Static);
    b.Pin(left, plank);
    b.Pin(right, plank);
    b.h.RunFor(1.5);
    // Without a sleeping plank the test would prove nothing: the point is that moving the bolts
    // wakes the body that hangs on them.
    ASSERT_FALSE(plank.GetComponent<Rigidbody2D>()->IsAwake());
    // Both bolts go up by 1 before any step runs, so the distance between the holes still fits and
    // the plank can follow without turning.
    left.transform().SetPosition({-1.8f, 1});
    right.transform().SetPosition({1.8f, 1});
    b.h.RunFor(0.5);
    EXPECT_NEAR(plank.transform().position().y, 1, 0.02f);
}

// The joint component sits on the bolt and the plank is only its connected body. Losing the plank
// therefore leaves a joint that holds nothing but can be used again, while losing the bolt takes
// the joint with it. In all three cases the world must count no joints afterwards.
TEST(PhysicsTest, JointOutlivesItsConnectedBody) {
    enum class Loss { DestroyPlank, DeactivatePlank, DestroyBolt };
    for (Loss loss : {Loss::DestroyPlank, Loss::DeactivatePlank, Loss::DestroyBolt}) {
        SCOPED_TRACE(static_cast<int>(loss));
        Board b;
        SceneObject& plank = b.Plank({0, 0});
        SceneObject& bolt = b.Bolt({-1.8f, 0});
        // A Ref can be tested after its object is gone, which a plain reference or pointer could
        // not be once the bolt is destroyed.
        Ref<HingeJoint2D> joint = &b.Pin(bolt, plank);
        b.h.RunFor(0.2);
        if (loss == Loss::DestroyPlank) Destroy(plank);
        if (loss == Loss::DeactivatePlank) plank.SetActive(false);
        if (loss == Loss::DestroyBolt) Destroy(bolt);
        b.h.RunFor(0.2);
        EXPECT_EQ(b.e.physics().jointCount(), 0);
        if (loss == Loss::DestroyBolt) {
            EXPECT_FALSE(joint);
            continue;
        }
        ASSERT_TRUE(joint);
        EXPECT_FALSE(joint->isConnected());
        if (loss == Loss::DestroyPlank) {
            EXPECT_EQ(joint->connectedBody(), nullptr);
            // Not even a change of anchor pins the bolt to the world instead.
            joint->SetAnchor({0.1f, 0});
            EXPECT_FALSE(joint->isConnected());
            SceneObject& next = b.Plank({0, 0});
            // With its old body destroyed the joint has nothing to come back to, so it holds again
            // only when it is given another plank.
            joint->SetConnectedBody(next.GetComponent<Rigidbody2D>());
        } else {
            // A deactivated plank is still remembered as the connected body. Activating it is
            // enough to bring the joint back, with no call on the joint.
            EXPECT_EQ(joint->connectedBody(), plank.GetComponent<Rigidbody2D>());
            plank.SetActive(true);
        }
        b.h.RunFor(0.2);
        EXPECT_TRUE(joint->isConnected());
        EXPECT_EQ(b.e.physics().jointCount(), 1);
    }
}

TEST(PhysicsTest, AutoConfiguredConnectedAnchorLiesUnderTheAnchor) {
    Board b;
    SceneObject& plank = b.Plank({0, 0});
    plank.transform().SetEulerAngles({0, 0, 90});
    SceneObject& bolt = b.Bolt({0, 1.5f});
    auto& joint = bolt.AddComponent<HingeJoint2D>();
    joint.SetConnectedBody(plank.GetComponent<Rigidbody2D>());
    // The plank is turned by 90 degrees, so world up is its local x axis: the bolt at (0, 1.5)
    // lies at (1.5, 0) in the plank's space.
    EXPECT_NEAR(joint.connectedAnchor().x, 1.5f, 1e-4f);
    EXPECT_NEAR(joint.connectedAnchor().y, 0, 1e-4f);
    // Without a connected body the anchor is a world point.
    joint.SetConnectedBody(nullptr);
    EXPECT_NEAR(joint.connectedAnchor().x, 0, 1e-4f);
    EXPECT_NEAR(joint.connectedAnchor().y, 1.5f, 1e-4f);
    // Here the connected body was cleared by hand, and the joint holds to the world. That differs
    // from a connected body that was destroyed, after which the joint stays unconnected.
    EXPECT_TRUE(joint.isConnected());
}

TEST(PhysicsTest, JointWithoutABodyLogsAnErrorAndHoldsNothing) {
    Board b;
    // The capture must be running before the joint is added, because the error is logged while the
    // component is being added and there is no second chance to see it.
    ScopedLogCapture capture;
    Log::SetStderr(false);
    SceneObject& o = b.e.CreateObject("loose");
    // The object has no Rigidbody2D, which is what the joint needs on its own side; the log entry
    // has to name the object.
    auto& joint = o.AddComponent<HingeJoint2D>();
    Log::SetStderr(true);
    EXPECT_FALSE(joint.isConnected());
    EXPECT_EQ(capture->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture->Contains("loose"));
}

TEST(PhysicsTest, TriggerReportsOneEnterAndExitPerEntry) {
    struct Case {
        const char* name;
        std::function<Collider2D&(SceneObject&)> shape;
    } cases[] = {
        {"box",
         [](SceneObject& o) -> Collider2D& {
             auto& box = o.AddComponent<BoxCollider2D>();
             box.SetSize({2, 1});
             return box;
         }},
        {"concave polygon",
         [](SceneObject& o) -> Collider2D& {
             auto& poly = o.AddComponent<PolygonCollider2D>();
             poly.SetPath(0, UShape());
             // If the outline were a single shape, this case would show no more than the box does.
             // Several shapes entering the band at different moments must still add up to one
             // enter and one exit.
             EXPECT_GT(poly.shapeCount(), 1);
             return poly;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        auto& boundary = b.Zone({0, 0}, {10, 0.3f}, true, "boundary").AddComponent<Recorder>();
        SceneObject& falling = b.e.CreateObject("falling");
        falling.transform().SetPosition({0, 2});
        auto& body = falling.AddComponent<Rigidbody2D>();
        c.shape(falling);
        auto& rec = falling.AddComponent<Recorder>();
        // Two passes through the band: each is one entry, however many shapes touch it.
        for (int pass = 1; pass <= 2; ++pass) {
            // Long enough to fall from y = 2 right through the band, which is only 0.3 high around
            // y = 0, and out below it.
            b.h.RunFor(1.5);
            EXPECT_LT(falling.transform().position().y, -2);
            EXPECT_EQ(rec.triggerEnters, pass);
            EXPECT_EQ(rec.triggerExits, pass);
            EXPECT_EQ(boundary.triggerEnters, pass);
            EXPECT_EQ(boundary.triggerExits, pass);
            // Puts the object back above the band at rest, so the second pass starts like the
            // first. The jump itself must not count as another entry, as the totals of the next
            // pass show.
            falling.transform().SetPosition({0, 2});
            body.SetVelocity({0, 0});
        }
        // The band is a trigger, so the fall through it must not be reported as a collision on
        // either side.
        EXPECT_EQ(rec.collisionEnters + boundary.collisionEnters, 0);
    }
}

TEST(PhysicsTest, CallbacksLeftQueuedAreDroppedOnRequestAndAtTeardown) {
    const struct {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*drop)(PhysicsWorld&);
    } cases[] = {{"drop", [](PhysicsWorld& w) { w.DropCallbacks(); }},
                 {"teardown", [](PhysicsWorld& w) { w.PrepareForTeardown(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        auto& rec = b.Zone({0, 0}, {2, 2}, true).AddComponent<Recorder>();
        b.Bolt({0, 0}, RigidbodyType2D::Dynamic);
        PhysicsWorld& world = b.e.physics();
        // Stepped without a frame, as a scene cleared away between frames is: nothing delivers.
        for (int i = 0; i < 3; ++i)
            world.Step(0.02f);
        // Makes sure something is waiting; with an empty queue the checks below would pass without
        // testing the drop.
        ASSERT_GT(world.pendingCallbackCount(), 0u);
        c.drop(world);
        EXPECT_EQ(world.pendingCallbackCount(), 0u);
        // Delivering by hand after the drop must reach nobody. This catches a queue that reports a
        // count of zero but still holds its callbacks.
        world.DeliverCallbacks();
        EXPECT_EQ(rec.triggerEnters, 0);
    }
}

TEST(PhysicsTest, CollisionReportsContactsAndOneIdPerEpisode) {
    Board b;
    SceneObject& ground = b.Zone({0, 0}, {10, 1}, false, "ground");
    auto& groundRec = ground.AddComponent<Recorder>();
    SceneObject& box = b.e.CreateObject("box");
    // The ground's top is at 0.5 and the box has the default size of 1, so it starts half a unit
    // above the ground and comes to rest with its centre at y = 1.
    box.transform().SetPosition({0, 1.5f});
    box.AddComponent<Rigidbody2D>();
    box.AddComponent<BoxCollider2D>();
    auto& rec = box.AddComponent<Recorder>();
    b.h.RunFor(1);
    ASSERT_EQ(rec.collisionEnters, 1);
    ASSERT_EQ(groundRec.collisionEnters, 1);
    // Copied, because the list grows when the box lands again and a reference into the vector
    // could then dangle.
    const Collision2D hit = rec.collisions[0];
    EXPECT_EQ(&hit.gameObject(), &ground);
    // The ground has a collider but no body, so the other side's rigidbody is null, while
    // otherRigidbody is the receiver's own.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.otherRigidbody, box.GetComponent<Rigidbody2D>());
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3f); // from the ground towards the box
    EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.05f);
    // The ground, seen from the falling box, comes up at it.
    EXPECT_GT(hit.relativeVelocity.y, 2);
    // The ground's recorder sees the same contact from the other side: velocity and normal change
    // sign, and the contact id is the same for both.
    EXPECT_LT(groundRec.collisions[0].relativeVelocity.y, -2);
    EXPECT_NEAR(groundRec.collisions[0].contacts[0].normal.y, -1, 1e-3f);
    EXPECT_EQ(groundRec.collisions[0].contactId, hit.contactId);

    // Lifting the box ends the episode; landing again starts a new one.
    box.transform().SetPosition({0, 3});
    b.h.RunFor(1.5);
    ASSERT_EQ(rec.collisionExits, 1);
    ASSERT_EQ(rec.collisionEnters, 2);
    // The exit carries the id of the enter it closes, which lets a receiver match the two, but it
    // has no contact points. The next landing gets an id of its own.
    EXPECT_EQ(rec.collisions[1].contactId, hit.contactId);
    EXPECT_TRUE(rec.collisions[1].contacts.empty());
    EXPECT_NE(rec.collisions[2].contactId, hit.contactId);
    EXPECT_FALSE(rec.calledInsideStep);
}

TEST(PhysicsTest, CallbacksComeAfterTheStepAndMayChangeTheWorld) {
    Board b;
    b.Zone({0, 0}, {10, 0.3f}, true, "boundary");
    SceneObject& falling = b.e.CreateObject("falling");
    falling.transform().SetPosition({0, 1});
    falling.AddComponent<Rigidbody2D>();
    falling.AddComponent<CircleCollider2D>();
    auto& rec = falling.AddComponent<Recorder>();
    SceneObject* spawned = nullptr;
    int enters = 0;
    bool insideStep = false;
    rec.onTriggerEnter = [&](Collider2D& other) {
        // Counted here and not by the recorder, because this callback destroys the object that the
        // recorder belongs to.
        ++enters;
        insideStep |= b.e.time().inFixedStep;
        // Destroying both sides and building a new body from inside the callback.
        Destroy(other.gameObject());
        Destroy(falling);
        // The pointer is kept outside the lambda so that the test can check the new body after the
        // run.
        spawned = &b.e.CreateObject("spawned");
        spawned->transform().SetPosition({3, 0});
        spawned->AddComponent<Rigidbody2D>();
        spawned->AddComponent<CircleCollider2D>();
    };
    b.h.RunFor(1);
    EXPECT_EQ(enters, 1);
    EXPECT_FALSE(insideStep);
    EXPECT_EQ(b.e.Find("falling"), nullptr);
    EXPECT_EQ(b.e.Find("boundary"), nullptr);
    ASSERT_NE(spawned, nullptr);
    // The new body must really take part in the simulation: it has fallen from y = 0 by the time
    // the run ends.
    EXPECT_LT(spawned->transform().position().y, -0.5f);
    // Both old objects are gone from the world and only the body made inside the callback is left.
    EXPECT_EQ(b.e.physics().bodyCount(), 1);
}

TEST(PhysicsTest, OverlapCircleAllListsEachColliderOnce) {
    Board b;
    // Three colliders stand side by side: the box around x = 0, the U around x = 3 and the child's
    // circle around x = -3. A circle of radius 5 reaches all of them, and a narrow one can pick
    // out a single one.
    SceneObject& body = b.e.CreateObject("body");
    body.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    auto& box = body.AddComponent<BoxCollider2D>();
    auto& poly = body.AddComponent<PolygonCollider2D>();
    poly.SetPath(0, UShape());
    poly.SetOffset({3, 0});
    SceneObject& child = b.e.CreateObject("child", &body.transform());
    child.transform().SetLocalPosition({-3, 0});
    auto& circle = child.AddComponent<CircleCollider2D>();
    circle.SetIsTrigger(true);

    auto all = Physics2D::OverlapCircleAll({0, 0}, 5);
    EXPECT_EQ(all.size(), 3u);
    // The U is made of several shapes, and a circle that touches more than one of them must still
    // list the collider a single time.
    for (Collider2D* c : {static_cast<Collider2D*>(&box), static_cast<Collider2D*>(&poly),
                          static_cast<Collider2D*>(&circle)})
        EXPECT_EQ(std::count(all.begin(), all.end(), c), 1);
    EXPECT_EQ(Physics2D::OverlapCircleAll({3, -0.25f}, 0.1f), std::vector<Collider2D*>{&poly});
    // The U's notch is empty.
    EXPECT_TRUE(Physics2D::OverlapCircleAll({3, 0.5f}, 0.1f).empty());
    // Into a list of the caller's: the same answer, with what the list held before gone.
    std::vector<Collider2D*> found{&circle, &circle};
    Physics2D::OverlapCircleAll({3, -0.25f}, 0.1f, kDefaultRaycastLayers, found);
    EXPECT_EQ(found, std::vector<Collider2D*>{&poly});
    Physics2D::OverlapCircleAll({3, 0.5f}, 0.1f, kDefaultRaycastLayers, found);
    EXPECT_TRUE(found.empty());

    // Only the parent's layer changes. The child keeps its own, so the default mask now leaves out
    // the box and the U but still finds the circle.
    body.SetLayer(Layers::NameToLayer("Ignore Raycast"));
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 5), std::vector<Collider2D*>{&circle});
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 5, LayerMask::GetMask({"Wall"})).size(), 0u);
    // With all layers allowed, the box on Ignore Raycast is found again, and nothing else lies
    // that close to the origin.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f, kAllLayers), &box);
}

TEST(PhysicsTest, BodyThatIsNotSimulatedIsInvisibleAndStill) {
    Board b;
    SceneObject& plank = b.Plank({0, 0});
    auto& body = *plank.GetComponent<Rigidbody2D>();
    auto& box = *plank.GetComponent<BoxCollider2D>();
    body.SetSimulated(false);
    // This push must be lost, not saved up. With a mass of 1 it would throw the plank far upwards
    // once the body is simulated, but at the end of the test the plank has simply fallen.
    body.AddForce({0, 500}, ForceMode2D::Impulse);
    b.h.RunFor(0.5);
    EXPECT_EQ(plank.transform().position(), Vector3(0, 0, 0));
    EXPECT_FALSE(b.Finds({0, 0}, box));
    EXPECT_FALSE(box.OverlapPoint({0, 0}));

    body.SetSimulated(true);
    // Asked straight after the switch, with no frame between: the shapes must be back in the world
    // at once.
    EXPECT_TRUE(b.Finds({0, 0}, box));
    b.h.RunFor(0.5);
    EXPECT_LT(plank.transform().position().y, -0.5f);
}

// Moves a transform and asks at once, with no frame between, whether the collider is found at the
// new place and is gone from the old one. The cases differ in how the written transform leads to
// the shape: its own object, a child of a body, or a parent above the body.
TEST(PhysicsTest, WrittenTransformMovesShapesBeforeTheNextQuery) {
    struct Case {
        const char* name;
        // Builds the collider and returns the transform to write.
        std::function<Transform&(Board&, Collider2D*&)> build;
        Vector3 write;
        Vector2 expectAt;
    } cases[] = {
        {"static collider",
         [](Board& b, Collider2D*& c) -> Transform& {
             SceneObject& o = b.Zone({0, 0}, {1, 1}, false);
             c = o.GetComponent<Collider2D>();
             return o.transform();
         },
         {5, 1, 0},
         {5, 1}},
        {"kinematic body",
         [](Board& b, Collider2D*& c) -> Transform& {
             SceneObject& o = b.Bolt({0, 0});
             c = o.GetComponent<Collider2D>();
             return o.transform();
         },
         {5, 1, 0},
         {5, 1}},
        {"dynamic body",
         [](Board& b, Collider2D*& c) -> Transform& {
             // A plank written to (5, 1) reaches from x = 3 to 7, so a point at 6.5 still hits it
             // 1.5 from its centre, and the origin is clear of it.
             SceneObject& o = b.Plank({0, 0});
             c = o.GetComponent<Collider2D>();
             return o.transform();
         },
         {5, 1, 0},
         {6.5f, 1}},
        {"child collider moved locally",
         [](Board& b, Collider2D*& c) -> Transform& {
             // The plank above the child stays where it was and still covers the origin. The last
             // check holds because Finds looks for the child's circle alone and not for just any
             // collider.
             SceneObject& o = b.Plank({0, 0});
             SceneObject& child = b.e.CreateObject("child", &o.transform());
             c = &child.AddComponent<CircleCollider2D>();
             return child.transform();
         },
         {5, 1, 0},
         {5, 1}},
        {"parent of a body",
         [](Board& b, Collider2D*& c) -> Transform& {
             SceneObject& parent = b.e.CreateObject("parent");
             SceneObject& o = b.Bolt({0, 0});
             // Reparenting keeps the world pose, and the parent is at the origin, so moving the
             // parent to (5, 1) takes the bolt to that very point.
             o.transform().SetParent(&parent.transform());
             c = o.GetComponent<Collider2D>();
             return parent.transform();
         },
         {5, 1, 0},
         {5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        Collider2D* collider = nullptr;
        Transform& t = c.build(b, collider);
        // Two frames put the shapes into the world at their first place, so that the write has
        // something old to replace.
        b.h.Frames(2);
        ASSERT_TRUE(b.Finds({0, 0}, *collider));
        t.SetPosition(c.write);
        EXPECT_TRUE(b.Finds(c.expectAt, *collider));
        EXPECT_FALSE(b.Finds({0, 0}, *collider));
    }
}

TEST(PhysicsTest, OnlyWritesThatReachPhysicsCountAndDeepParentsStillMoveBodies) {
    Board b;
    SceneObject& grand = b.e.CreateObject("grand");
    SceneObject& middle = b.e.CreateObject("middle", &grand.transform());
    SceneObject& bolt = b.Bolt({0, 0});
    bolt.transform().SetParent(&middle.transform());
    SceneObject& scenery = b.e.CreateObject("scenery");
    b.e.CreateObject("leaf", &scenery.transform());
    b.h.Frame();

    // The counter is compared around a write to a subtree that has an object below it but neither
    // body nor collider. Such a write must not count, since physics has nothing to update for it.
    const uint64_t before = b.e.transformWrites();
    scenery.transform().SetPosition({3, 3, 0});
    EXPECT_EQ(b.e.transformWrites(), before) << "no body or collider under it";

    // Twice, so that the second write meets a plain parent that is already marked.
    for (float x : {2.0f, 4.0f}) {
        grand.transform().SetPosition({x, 0, 0});
        // The bolt is two levels below the object that was written, so the change has to be
        // carried through a plain parent before the query can find it.
        auto found = Physics2D::OverlapCircleAll({x, 0}, 0.05f);
        ASSERT_EQ(found.size(), 1u) << x;
        EXPECT_EQ(&found[0]->gameObject(), &bolt);
        b.h.Frame();
    }
    EXPECT_GT(b.e.transformWrites(), before);
}

TEST(PhysicsTest, ShapesFollowScaleAndOffset) {
    Board b;
    SceneObject& parent = b.e.CreateObject("parent");
    parent.transform().SetLocalScale({2, 1, 1});
    parent.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    SceneObject& child = b.e.CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    child.transform().SetLocalEulerAngles({0, 0, 90});
    auto& box = child.AddComponent<BoxCollider2D>();
    box.SetSize({1, 0.2f});
    // Turned by 90 degrees with this offset, the box covers world y from 0 to 1 around x = 2. Its
    // half height of 0.1 is doubled by the parent's scale, so it reaches from x = 1.8 to 2.2: 2.15
    // is inside and 2.3 is not.
    box.SetOffset({0.5f, 0});
    // Local x of the child runs along world y; the parent doubles world x.
    EXPECT_TRUE(box.OverlapPoint({2, 0.9f}));
    EXPECT_FALSE(box.OverlapPoint({2, -0.1f}));
    EXPECT_FALSE(box.OverlapPoint({2.3f, 0.5f}));
    EXPECT_TRUE(box.OverlapPoint({2.15f, 0.5f}));
    parent.transform().SetLocalScale({1, 1, 1});
    // Called by hand because no frame runs between the new scale and the checks. The child's
    // centre goes from x = 2 to 1, so the point at x = 2 that was inside is now outside.
    b.e.physics().SyncTransforms();
    EXPECT_TRUE(box.OverlapPoint({1, 0.9f}));
    EXPECT_FALSE(box.OverlapPoint({2, 0.9f}));
    // The collider has no body of its own and belongs to the one on its parent.
    EXPECT_EQ(box.attachedRigidbody(), parent.GetComponent<Rigidbody2D>());
}

TEST(PhysicsTest, GetCircleCastFindsComponentsOnHitsOrTheirParents) {
    Board b;
    // board (Marker) > hole (static circle, Marker); group (Marker) > plank (body, Marker) >
    // edge (box, no Marker); a lone static circle without parent.
    SceneObject& board = b.e.CreateObject("board");
    Marker& boardMark = board.AddComponent<Marker>();
    SceneObject& hole = b.e.CreateObject("hole", &board.transform());
    hole.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    Marker& holeMark = hole.AddComponent<Marker>();
    SceneObject& group = b.e.CreateObject("group");
    Marker& groupMark = group.AddComponent<Marker>();
    SceneObject& plank = b.e.CreateObject("plank", &group.transform());
    plank.transform().SetPosition({5, 0});
    plank.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    Marker& plankMark = plank.AddComponent<Marker>();
    SceneObject& edge = b.e.CreateObject("edge", &plank.transform());
    edge.AddComponent<BoxCollider2D>();
    edge.transform().SetLocalPosition({0.5f, 0});
    // The edge is centred on x = 5.5, so its first box covers 5 to 6 and this one 6 to 7. A small
    // circle at x = 6 touches both.
    edge.AddComponent<BoxCollider2D>().SetOffset({1, 0});
    SceneObject& lone = b.e.CreateObject("lone");
    lone.transform().SetPosition({-5, 0});
    lone.AddComponent<CircleCollider2D>();
    // This marker must not turn up: with checkParent the search starts above the hit object, and
    // here there is nothing above it.
    lone.AddComponent<Marker>();

    struct Case {
        Vector2 at;
        bool checkParent;
        std::vector<Marker*> expect;
    } cases[] = {
        {{0, 0}, false, {&holeMark}},
        {{0, 0}, true, {&boardMark}},
        // Both boxes on the edge lead to the plank's body.
        {{6, 0}, false, {&plankMark, &plankMark}},
        {{6, 0}, true, {&groupMark, &groupMark}},
        {{-5, 0}, true, {}},
        {{0, 5}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + (c.checkParent ? " parent" : " self"));
        // Compares the full list and not a set. Results come once per collider hit, so two boxes
        // that lead to the same plank give its marker twice. The edge has no marker, which shows
        // that the lookup goes by the attached body's object; with checkParent it starts from that
        // object's parent.
        EXPECT_EQ(PhysicsUtils::GetCircleCast<Marker>(c.at, 0.1f, c.checkParent), c.expect);
    }
}

TEST(PhysicsTest, BodyMassIsSetDirectlyAndInertiaScaledToIt) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> shape;
        Vector2 center;
        // A 4 by 0.4 box has (4² + 0.4²) / 12, about 1.347. A disc of radius 2 has 2² / 2 = 2, and
        // its offset adds nothing about its own centre. Two unit boxes of mass 0.5 have 1/6
        // together, plus 1 because each lies 1 away from the common centre.
        float inertia; // about the centre of mass, for a mass of 1
    } cases[] = {
        {"plank",
         [](SceneObject& o) {
             o.AddComponent<BoxCollider2D>().SetSize({4, 0.4f});
         },
         {0, 0},
         (16 + 0.16f) / 12},
        {"offset circle",
         [](SceneObject& o) {
             auto& c = o.AddComponent<CircleCollider2D>();
             c.SetRadius(2);
             c.SetOffset({1, 0});
         },
         {1, 0},
         2.0f},
        {"two equal boxes",
         [](SceneObject& o) {
             o.AddComponent<BoxCollider2D>().SetOffset({-1, 0});
             o.AddComponent<BoxCollider2D>().SetOffset({1, 0});
         },
         {0, 0},
         1.0f / 6 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        SceneObject& o = b.e.CreateObject("body");
        auto& body = o.AddComponent<Rigidbody2D>();
        c.shape(o);
        // The mass is 1 whatever the shapes' total area is; colliders decide the centre and the
        // spread of the mass, but not its amount.
        EXPECT_EQ(body.mass(), 1);
        EXPECT_NEAR(body.centerOfMass().x, c.center.x, 1e-5f);
        EXPECT_NEAR(body.centerOfMass().y, c.center.y, 1e-5f);
        EXPECT_NEAR(body.inertia(), c.inertia, 1e-4f);
        body.SetMass(3);
        // Inertia grows in step with the mass, so the tolerance is tripled along with the value.
        EXPECT_NEAR(body.inertia(), 3 * c.inertia, 3e-4f);
    }
}

TEST(PhysicsTest, CustomCenterOfMassSurvivesShapeChanges) {
    Board b;
    SceneObject& plank = b.Plank({0, 0});
    auto& body = *plank.GetComponent<Rigidbody2D>();
    body.SetCenterOfMass({1.5f, 0});
    // A new size would normally have the mass data worked out again from the shapes; a centre set
    // by hand has to survive that.
    plank.GetComponent<BoxCollider2D>()->SetSize({6, 0.4f});
    EXPECT_EQ(body.centerOfMass(), Vector2(1.5f, 0));
    EXPECT_NEAR(body.worldCenterOfMass().x, 1.5f, 1e-5f);
    body.ResetCenterOfMass();
    // After the reset the centre comes from the shapes again, which is the middle of the box.
    EXPECT_EQ(body.centerOfMass(), Vector2(0, 0));
}

TEST(PhysicsTest, BodiesCarryCollidersAddedInAnyOrder) {
    enum class Order { ColliderFirst, BodyFirst, ChildColliderFirst };
    for (Order order : {Order::ColliderFirst, Order::BodyFirst, Order::ChildColliderFirst}) {
        SCOPED_TRACE(static_cast<int>(order));
        Board b;
        SceneObject& o = b.e.CreateObject("o");
        // In the last order the collider sits on a child, so it has to find a body that is added
        // later to the object above it. In the other two, holder and o are the same object.
        SceneObject& holder =
            order == Order::ChildColliderFirst ? b.e.CreateObject("child", &o.transform()) : o;
        if (order != Order::BodyFirst) holder.AddComponent<BoxCollider2D>();
        auto& body = o.AddComponent<Rigidbody2D>();
        if (order == Order::BodyFirst) holder.AddComponent<BoxCollider2D>();
        auto& box = *holder.GetComponent<BoxCollider2D>();
        EXPECT_EQ(box.attachedRigidbody(), &body);
        EXPECT_EQ(body.attachedColliderCount(), 1);
        EXPECT_EQ(b.e.physics().bodyCount(), 1);
        b.h.RunFor(0.5);
        // Read from the holder, which in the child case also shows that the body's fall carries
        // its children along.
        EXPECT_LT(holder.transform().position().y, -0.5f);

        // Without the body the collider stays, static, where it is.
        Destroy(body);
        b.h.Frame();
        EXPECT_EQ(box.attachedRigidbody(), nullptr);
        const Vector3 at = holder.transform().position();
        b.h.RunFor(0.5);
        // Compared exactly, not within a tolerance: a collider without a body must not drift at
        // all.
        EXPECT_EQ(holder.transform().position(), at);
        EXPECT_TRUE(b.Finds(at, box));
    }
}

TEST(PhysicsTest, DisabledColliderHasNoShapes) {
    Board b;
    SceneObject& o = b.Zone({0, 0}, {1, 1}, false);
    auto& box = *o.GetComponent<BoxCollider2D>();
    box.SetEnabled(false);
    // Disabling takes the shapes out at once, without waiting for a frame, and enabling brings
    // them back just as quickly.
    EXPECT_EQ(box.shapeCount(), 0);
    EXPECT_FALSE(b.Finds({0, 0}, box));
    box.SetEnabled(true);
    EXPECT_TRUE(b.Finds({0, 0}, box));
    // Deactivating the object has the same effect as disabling the collider, although the collider
    // itself is still enabled, and leaves no body behind in the world.
    o.SetActive(false);
    EXPECT_FALSE(b.Finds({0, 0}, box));
    EXPECT_EQ(b.e.physics().bodyCount(), 0);
}

TEST(PhysicsTest, BodyTypeChangesLive) {
    Board b;
    SceneObject& plank = b.Plank({0, 0}, "Bar1", RigidbodyType2D::Static);
    auto& body = *plank.GetComponent<Rigidbody2D>();
    b.h.RunFor(0.5);
    EXPECT_EQ(plank.transform().position().y, 0);
    // The type is changed on a body that has already been stepped, so its shapes and mass must be
    // put right in place: it has a mass of 1 and starts to fall.
    body.SetBodyType(RigidbodyType2D::Dynamic);
    EXPECT_EQ(body.mass(), 1);
    b.h.RunFor(0.5);
    EXPECT_LT(plank.transform().position().y, -0.5f);
    body.SetBodyType(RigidbodyType2D::Kinematic);
    // Replaces the speed left over from the fall. A kinematic body ignores gravity, so y stays the
    // same while x moves about 0.5 in half a second.
    body.SetVelocity({1, 0});
    const float y = plank.transform().position().y;
    b.h.RunFor(0.5);
    EXPECT_NEAR(plank.transform().position().y, y, 1e-5f);
    EXPECT_GT(body.position().x, 0.4f);
}

TEST(PhysicsTest, RestingBodyFallsAsleepAndWakesWhenMoved) {
    Board b;
    b.Zone({0, 0}, {10, 1}, false);
    SceneObject& box = b.e.CreateObject("box");
    // The ground's top is at 0.5 and the box is 1 high, so it starts exactly in contact and has
    // plenty of time to fall asleep.
    box.transform().SetPosition({0, 1});
    auto& body = box.AddComponent<Rigidbody2D>();
    box.AddComponent<BoxCollider2D>();
    b.h.RunFor(2);
    EXPECT_FALSE(body.IsAwake());
    box.transform().SetPosition({0, 3});
    b.h.Frames(2);
    // Writing the transform has to wake the body; one that stayed asleep would hang in the air at
    // the new height.
    EXPECT_TRUE(body.IsAwake());
}

TEST(PhysicsTest, DegeneratePolygonPathWarnsOnceAndMakesNoShape) {
    // Two points, three points on a line, and a path that runs back and forth between two points:
    // none encloses an area.
    const std::vector<std::vector<Vector2>> paths = {
        {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 1}, {0, 0}, {1, 1}}};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.size());
        Board b;
        SceneObject& o = b.e.CreateObject("flat piece");
        auto& poly = o.AddComponent<PolygonCollider2D>();
        // Started after the collider is added, so that only the warning from SetPath is counted.
        ScopedLogCapture capture;
        Log::SetStderr(false);
        poly.SetPath(0, path);
        Log::SetStderr(true);
        EXPECT_EQ(poly.shapeCount(), 0);
        EXPECT_EQ(capture->Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(capture->Contains("flat piece"));
    }
}

TEST(PhysicsTest, PolygonWithManyCornersBecomesSeveralShapes) {
    Board b;
    SceneObject& o = b.e.CreateObject("wheel");
    auto& poly = o.AddComponent<PolygonCollider2D>();
    std::vector<Vector2> ring;
    for (int i = 0; i < 20; ++i)
        ring.push_back({std::cos(i * kPi / 10), std::sin(i * kPi / 10)});
    poly.SetPath(0, ring);
    // Twenty corners make 18 triangles, and a shape with eight corners covers six of them, so at
    // that size three shapes are the least that can fill the ring.
    EXPECT_GE(poly.shapeCount(), 3);
    EXPECT_TRUE(poly.OverlapPoint({0, 0}));
    EXPECT_TRUE(poly.OverlapPoint({0.9f, 0}));
    EXPECT_FALSE(poly.OverlapPoint({1.1f, 0}));
    // The ring has corners at angle 0 and at 180 degrees, so it is 2 wide, and the bounds must
    // span all the shapes and not just one.
    EXPECT_NEAR(poly.bounds().size().x, 2, 0.05f);
}

// Outlines given with the component are cut when it goes live, as outlines set afterwards are:
// the same shapes, and a degenerate one named once.
TEST(PhysicsTest, PolygonMadeWithItsOutlinesMatchesOneGivenThemLater) {
    // The first outline is an L, which is cut into two shapes. The second has its points on one
    // line and gives none, so two paths end up as two shapes.
    std::vector<std::vector<Vector2>> paths = {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
                                               {{3, 0}, {4, 0}, {5, 0}}};
    Board b;
    ScopedLogCapture capture;
    Log::SetStderr(false);
    SceneObject& later = b.e.CreateObject("later");
    later.AddComponent<PolygonCollider2D>().SetPaths(paths);
    SceneObject& made = b.e.CreateObject("made");
    auto& poly = made.AddComponent<PolygonCollider2D>(paths);
    Log::SetStderr(true);
    EXPECT_EQ(poly.pathCount(), 2);
    EXPECT_EQ(poly.shapeCount(), later.GetComponent<PolygonCollider2D>()->shapeCount());
    EXPECT_EQ(poly.shapeCount(), 2);
    EXPECT_TRUE(poly.OverlapPoint({0.5f, 1.5f}));
    EXPECT_FALSE(poly.OverlapPoint({1.5f, 1.5f}));
    // The flat outline warns once for each of the two colliders, and the next check makes sure
    // that only one of these warnings belongs to the second.
    EXPECT_EQ(capture->Count(LogLevel::Warning), 2u);
    EXPECT_EQ(capture->Count("made", true), 1u);
}

// Colliders given one set of outlines share it; changing one collider's path leaves the others'
// outlines and shapes as they were.
TEST(PhysicsTest, SharedOutlinesChangeOnlyForTheColliderGivenANewPath) {
    const auto paths = std::make_shared<const PolygonCollider2D::Paths>(
        PolygonCollider2D::Paths{{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}});
    Board b;
    SceneObject& first = b.e.CreateObject("first");
    auto& one = first.AddComponent<PolygonCollider2D>(paths);
    SceneObject& second = b.e.CreateObject("second");
    auto& other = second.AddComponent<PolygonCollider2D>(paths);
    // Compares addresses, not contents: two equal copies would fail here.
    EXPECT_EQ(&one.GetPath(0), &other.GetPath(0));
    EXPECT_TRUE(other.OverlapPoint({0.5f, 1.5f}));

    // A unit square ends at y = 1, so the point (0.5, 1.5) in the upper arm of the L drops out of
    // this collider but must stay inside the other.
    one.SetPath(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    one.SetPathCount(2);
    EXPECT_EQ(one.pathCount(), 2);
    EXPECT_FALSE(one.OverlapPoint({0.5f, 1.5f}));
    EXPECT_EQ(other.pathCount(), 1);
    EXPECT_EQ(other.GetPath(0), (*paths)[0]);
    EXPECT_TRUE(other.OverlapPoint({0.5f, 1.5f}));
    // The shared set itself must be untouched: one outline with its six corners, although one of
    // its users now has two paths.
    EXPECT_EQ(paths->size(), 1u);
    EXPECT_EQ((*paths)[0].size(), 6u);
}

// An outline cut once is cut the same for the next collider that has it (planks come in a few
// sizes), and one that crosses itself warns for every collider, not only the first.
TEST(PhysicsTest, AnOutlineSeenBeforeMakesTheSameShapesAndABadOneWarnsEachTime) {
    const std::vector<Vector2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The edge from (0, 0) to (2, 2) and the one from (2, 0) to (0, 2) cross at (1, 1).
    const std::vector<Vector2> bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    Board b;
    ScopedLogCapture capture;
    Log::SetStderr(false);
    std::vector<PolygonCollider2D*> ells, ties;
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = b.e.CreateObject("ell");
        // Each collider stands 10 further along x. A cut that is used again must therefore follow
        // its new owner's position, which the probes at x + 0.5 and x + 1.5 check.
        o.transform().SetPosition({10.0f * static_cast<float>(i), 0});
        ells.push_back(&o.AddComponent<PolygonCollider2D>(std::vector<std::vector<Vector2>>{ell}));
        SceneObject& t = b.e.CreateObject("tie");
        t.transform().SetPosition({10.0f * static_cast<float>(i), 20});
        ties.push_back(
            &t.AddComponent<PolygonCollider2D>(std::vector<std::vector<Vector2>>{bowTie}));
    }
    Log::SetStderr(true);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float x = 10.0f * static_cast<float>(i);
        EXPECT_EQ(ells[i]->shapeCount(), ells[0]->shapeCount());
        EXPECT_TRUE(ells[i]->OverlapPoint({x + 0.5f, 1.5f}));
        EXPECT_TRUE(ells[i]->OverlapPoint({x + 1.5f, 0.5f}));
        EXPECT_FALSE(ells[i]->OverlapPoint({x + 1.5f, 1.5f}));
        // However the crossing outline is handled, it must come out the same for a repeat as for
        // the first.
        EXPECT_EQ(ties[i]->shapeCount(), ties[0]->shapeCount());
    }
    EXPECT_EQ(capture->Count("tie", true), 3u);
}

// A shape still being laid out flips kind in place; one with a touching pair is remade, so the
// pair begins again as the new kind.
TEST(PhysicsTest, ATriggerFlipTakesEffectWithAndWithoutTouchingPairs) {
    Board b;
    SceneObject& zone = b.Zone({0, 0}, {2, 2}, false);
    auto& box = *zone.GetComponent<BoxCollider2D>();
    auto& rec = zone.AddComponent<Recorder>();
    // Flipped before any frame has run and with nothing touching the box. It must keep its one
    // shape and still report the plank as a trigger entry.
    box.SetIsTrigger(true);
    EXPECT_EQ(box.shapeCount(), 1);
    SceneObject& plank = b.Plank({0, 0});
    // Without gravity the plank stays inside the zone, so the pair is still touching when the box
    // is flipped back.
    plank.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    b.h.Frames(3);
    EXPECT_EQ(rec.triggerEnters, 1);
    EXPECT_EQ(rec.collisionEnters, 0);

    box.SetIsTrigger(false);
    b.h.Frames(3);
    // The old trigger entry is not reported a second time; the same overlap begins again as a
    // collision, with its own single enter.
    EXPECT_EQ(rec.triggerEnters, 1);
    EXPECT_EQ(rec.collisionEnters, 1);
    EXPECT_EQ(box.shapeCount(), 1);
}
