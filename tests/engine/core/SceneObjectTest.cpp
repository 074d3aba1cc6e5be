// Scene objects, components and their lifecycle as the game relies on them.

#include "engine/backend/null/Headless.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A single list shared by all recorders, so it shows the order of callbacks across objects and
// outlives the components that write to it.
std::vector<std::string> g_calls;

// Writes "<object>.<callback>" for every lifecycle callback it receives.
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Asks the object for its name at the time of the call, so the owner must still be readable
    // during OnDisable and OnDestroy.
    void Note(const char* what) { g_calls.push_back(gameObject().name() + "." + what); }
};

// Keeps the calls that end in the suffix, in the order they came. "Update" would also match
// FixedUpdate and LateUpdate, so pass a name that no other callback ends with.
std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& c : g_calls)
        if (c.size() >= suffix.size() &&
            c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(c);
    return out;
}

class SceneObjectTest : public ::testing::Test {
protected:
    // The list is global, so calls recorded by an earlier test have to be dropped first.
    void SetUp() override { g_calls.clear(); }
    Headless h;
    // Members are initialised in the order of declaration, so h must stay above this reference,
    // which is taken from it.
    Engine& e = h.engine();
};

} // namespace

TEST_F(SceneObjectTest, LifecycleOrderOfAnObjectCreatedActive) {
    SceneObject& o = e.CreateObject("a");
    o.AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first
    // frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    h.Frames(2); // 2/60 s: one fixed step of 0.02 s falls in the second frame
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate",
                                                 "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneObjectTest, DestroyedObjectStaysUntilTheEndOfTheFrame) {
    SceneObject& o = e.CreateObject("victim");
    o.AddComponent<Recorder>();
    SceneObject& child = e.CreateObject("child", &o.transform());
    // The handles turn false once their targets are destroyed, so they can be tested after the
    // frame where the plain references could not be used.
    Ref<SceneObject> ref(&o), childRef(&child);

    // Destroyed from inside another component's Update: still found and readable that frame.
    struct Killer : Component {
        Ref<SceneObject> target;
        bool sawItAfterDestroy = false;
        void Update() override {
            // In later frames the target is gone and the handle is false, so Destroy is asked for
            // once.
            if (!target) return;
            Engine::Current().Destroy(target.get());
            // Evaluated right after Destroy, still inside Update, which is the moment when the
            // object must be alive and findable by name.
            sawItAfterDestroy = bool(target) && Engine::Current().Find("victim") != nullptr;
        }
    };
    auto& killer = e.CreateObject("killer").AddComponent<Killer>();
    killer.target = ref;
    // One frame is enough: the request is made in its Update and carried out before the call
    // returns.
    h.Frame();
    EXPECT_TRUE(killer.sawItAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(Only("OnDisable").size(), 1u);
    EXPECT_EQ(Only("OnDestroy").size(), 1u);
    EXPECT_EQ(e.Find("victim"), nullptr);
}

TEST_F(SceneObjectTest, DeactivationStopsCallbacksAndReactivationResumesThem) {
    SceneObject& parent = e.CreateObject("p");
    SceneObject& child = e.CreateObject("c", &parent.transform());
    child.AddComponent<Recorder>();
    // This frame uses up the child's Start, so that a Start seen after reactivation would be a
    // second one.
    h.Frame();
    g_calls.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays true; it is inactive because its parent is. That is why
    // activating the parent alone brings it back.
    EXPECT_TRUE(child.activeSelf());
    h.Frame();
    // The exact list also proves that the frame ran no update on the child.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_EQ(e.FindObjectsOfType<Recorder>().size(), 0u) << "inactive objects are not found";
    EXPECT_EQ(e.FindObjectsOfType<Recorder>(true).size(), 1u);
    g_calls.clear();
    parent.SetActive(true);
    h.Frame();
    // OnEnable has to come before the updates of the same frame.
    EXPECT_EQ(g_calls.front(), "c.OnEnable");
    EXPECT_EQ(Only("Start").size(), 0u) << "Start runs once";
}

TEST_F(SceneObjectTest, ComponentAddedToAnInactiveObjectAwakesWhenActivated) {
    SceneObject& o = e.CreateObject("late");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    // Adding a component to an inactive object records nothing, so both callbacks are postponed
    // and not just OnEnable.
    EXPECT_TRUE(g_calls.empty());
    o.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST_F(SceneObjectTest, InstantiateAwakesTheWholeTreeAfterItIsBuilt) {
    // Awake of the root sees the child the template adds after it.
    struct NeedsChild : Component {
        bool childThere = false;
        void Awake() override { childThere = transform().Find("view") != nullptr; }
    };
    // The root's component is added before the child exists. If Awake ran inside AddComponent, as
    // it does for an object created directly, it would not find "view".
    Template t{"bar", [](SceneObject& root) {
                   root.AddComponent<NeedsChild>();
                   root.engine().CreateObject("view", &root.transform()).AddComponent<Recorder>();
               }};
    SceneObject& a = e.Instantiate(t, Vector3{1, 2, 0}, Quaternion::Euler(0, 0, 90));
    SceneObject& b = e.Instantiate(t);
    EXPECT_TRUE(a.GetComponent<NeedsChild>()->childThere);
    EXPECT_NE(&a, &b);
    // The view has no offset of its own, so it sits at the root's position whatever the rotation,
    // and x is 1.
    EXPECT_EQ(a.transform().Find("view")->position().x, 1.0f);
    // One recorder in each of the two copies, each awakened once.
    EXPECT_EQ(Only("Awake").size(), 2u);
}

TEST_F(SceneObjectTest, ATemplateThatThrowsLeavesNothingBehindAndLaterCopiesStillWake) {
    // Throws after a component was added, so a half-built object exists when the exception leaves
    // the builder.
    Template broken{"broken", [](SceneObject& root) {
                        root.AddComponent<Recorder>();
                        throw std::runtime_error("no art");
                    }};
    EXPECT_THROW(e.Instantiate(broken), std::runtime_error);
    Template fine{"fine", [](SceneObject& root) { root.AddComponent<Recorder>(); }};
    SceneObject& made = e.Instantiate(fine);
    EXPECT_TRUE(made.activeInHierarchy());
    // Two things are shown: the recorder of the failed copy never woke, and the postponing of
    // Awake during a build ended with the exception, since the next copy wakes normally.
    EXPECT_EQ(Only("Awake"), std::vector<std::string>{"fine.Awake"});
    // Lets a frame pass before looking, so a removal that waits for the end of the frame also
    // counts.
    h.Frame();
    EXPECT_EQ(e.Find("broken"), nullptr);
}

TEST_F(SceneObjectTest, FindByNamePathAndTypeInHierarchyOrder) {
    SceneObject& board = e.CreateObject("Board");
    SceneObject& bar1 = e.CreateObject("Bar", &board.transform());
    SceneObject& bar2 = e.CreateObject("Bar2", &board.transform());
    // Components are added to the children first and the parent last, so the result below can
    // match only if the search follows the hierarchy and not the order of adding.
    bar1.AddComponent<Recorder>();
    bar2.AddComponent<Recorder>();
    board.AddComponent<Recorder>();
    bar2.SetTag("Wall");
    EXPECT_EQ(e.Find("Board/Bar2"), &bar2);
    EXPECT_EQ(e.Find("Bar"), &bar1);
    EXPECT_EQ(e.FindWithTag("Wall"), &bar2);
    auto all = e.FindObjectsOfType<Recorder>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[0]->gameObject(), &board);
    EXPECT_EQ(&all[1]->gameObject(), &bar1);
    EXPECT_EQ(&all[2]->gameObject(), &bar2);
}

TEST_F(SceneObjectTest, SceneLoadIsAsynchronousAndKeepsPersistentObjects) {
    int setUps = 0;
    // The set-up captures the counter by reference and runs when the scene is activated, not when
    // it is registered.
    e.RegisterScene("Game Scene", [&] {
        ++setUps;
        Engine::Current().CreateObject("GameManager");
    });
    SceneObject& services = e.CreateObject("[Services]");
    e.DontDestroyOnLoad(services);
    Ref<SceneObject> keep(&services), old(&e.CreateObject("splash"));

    auto op = e.LoadSceneAsync("Game Scene");
    ASSERT_TRUE(op);
    // Holds the load back: progress stops at 0.9, the operation is not done and the old scene
    // stays alive, however many frames pass.
    op->allowSceneActivation = false;
    h.Frames(3);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_TRUE(old);
    // Once released, a single frame finishes the switch: the set-up runs once, the splash object
    // goes and the persistent one stays.
    op->allowSceneActivation = true;
    h.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(e.activeSceneName(), "Game Scene");
    EXPECT_FALSE(old);
    EXPECT_TRUE(keep);
    EXPECT_NE(e.Find("GameManager"), nullptr);

    ScopedLogCapture cap;
    // Hides the expected error from the console; the capture still receives it. An unknown scene
    // gives an empty operation and one error.
    Log::SetStderr(false);
    EXPECT_FALSE(e.LoadSceneAsync("Nowhere"));
    Log::SetStderr(true);
    EXPECT_EQ(cap->Count(LogLevel::Error), 1u);
}

TEST_F(SceneObjectTest, EventSubscriptionsEndWithTheirOwner) {
    Event<int> changed;
    int calls = 0;
    SceneObject& o = e.CreateObject("listener");
    Recorder& r = o.AddComponent<Recorder>();
    changed.Add(r, [&](int) { ++calls; });
    changed.Add(r, [&](int) { ++calls; }); // held once: replaces the first
    changed.Invoke(1);
    EXPECT_EQ(calls, 1);
    // Destroying the owner is all that is done; no handler is removed by hand. After the frame the
    // event neither calls it nor counts it.
    e.Destroy(&o);
    h.Frame();
    changed.Invoke(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(changed.count(), 0u);

    // A handler that removes itself while the event is raised.
    uint64_t id = 0;
    int once = 0;
    // The id is known only after Add returns, so the handler captures it by reference and reads it
    // when called. A copy would hold 0.
    id = changed.Add([&](int) {
        ++once;
        changed.Remove(id);
    });
    changed.Invoke(3);
    changed.Invoke(4);
    EXPECT_EQ(once, 1);
}

TEST_F(SceneObjectTest, PoolReusesObjects) {
    int built = 0;
    // The counter goes up each time the pool builds an object from the template, which tells reuse
    // apart from a new build.
    ObjectPool pool(Template{"fx", [&](SceneObject&) { ++built; }});
    SceneObject& a = pool.Spawn({1, 1, 0});
    pool.Despawn(a);
    EXPECT_FALSE(a.activeSelf());
    SceneObject& b = pool.Spawn({2, 2, 0});
    // The same address and a single build show that Despawn put the object to sleep instead of
    // destroying it. A reused object must be active again and at the new position, not where it
    // was left.
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(b.activeInHierarchy());
    EXPECT_EQ(b.transform().position(), (Vector3{2, 2, 0}));
    EXPECT_EQ(built, 1);
}
