// Handles to objects and components, and owned event subscriptions, across object churn: the slot
// a destroyed object held is handed to new objects, and old handles must not see them.

#include "engine/backend/null/Headless.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class Probe : public Component {};

// Enough objects to take any slot a few destroyed ones gave back.
std::vector<SceneObject*> Churn(Engine& e, int count) {
    std::vector<SceneObject*> made;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = e.CreateObject("new");
        o.AddComponent<Probe>();
        made.push_back(&o);
    }
    return made;
}

} // namespace

TEST(ObjectHandleTest, HandlesToDestroyedTargetsStayNoneWhenTheirSlotsAreReused) {
    Headless h;
    Engine& e = h.engine();
    SceneObject& gone = e.CreateObject("gone");
    Ref<SceneObject> object(&gone);
    Ref<Probe> component(&gone.AddComponent<Probe>());
    Ref<Transform> transform(&gone.transform());
    Ref<Component> base = component;
    e.DestroyImmediate(gone);

    const std::vector<SceneObject*> made = Churn(e, 64);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(component.get(), nullptr);
    EXPECT_EQ(transform.get(), nullptr);
    EXPECT_EQ(base.get(), nullptr);
    EXPECT_FALSE(object);
    for (SceneObject* o : made) {
        EXPECT_FALSE(object == Ref<SceneObject>(o));
        EXPECT_EQ(Ref<SceneObject>(o).get(), o);
        EXPECT_EQ(Ref<Probe>(o->GetComponent<Probe>()).get(), o->GetComponent<Probe>());
    }
}

TEST(ObjectHandleTest, AnOwnedSubscriptionEndsEvenWhenItsOwnersSlotIsReused) {
    Headless h;
    Engine& e = h.engine();
    Event<int> raised;
    int calls = 0;
    SceneObject& owner = e.CreateObject("owner");
    raised.Add(owner.AddComponent<Probe>(), [&](int) { ++calls; });
    e.DestroyImmediate(owner);
    const std::vector<SceneObject*> made = Churn(e, 64);

    raised.Invoke(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(raised.count(), 0u);
    // A new owner in a reused slot subscribes and unsubscribes as itself only.
    Probe& next = *made.back()->GetComponent<Probe>();
    raised.Add(next, [&](int) { ++calls; });
    raised.Invoke(2);
    EXPECT_EQ(calls, 1);
    raised.Remove(next);
    EXPECT_EQ(raised.count(), 0u);
}

// The engine's own component types that no one derives from are found by an exact type check;
// lookups through a base still find them, and lookups of another type do not.
TEST(ObjectHandleTest, ComponentLookupsByExactAndBaseType) {
    Headless h;
    Engine& e = h.engine();
    SceneObject& o = e.CreateObject("o");
    Probe& probe = o.AddComponent<Probe>();
    SpriteRenderer& sprite = o.AddComponent<SpriteRenderer>();
    EXPECT_EQ(o.GetComponent<SpriteRenderer>(), &sprite);
    EXPECT_EQ(o.GetComponent<Renderer>(), &sprite);
    EXPECT_EQ(o.GetComponent<Probe>(), &probe);
    EXPECT_EQ(o.GetComponents<Component>().size(), 2u);
    Destroy(sprite);
    h.Frame();
    EXPECT_EQ(o.GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(o.GetComponent<Renderer>(), nullptr);
}
