// The screen framework's singleton component: the first instance claims the slot, later ones go,
// and the accessor finds but never makes one.

#include "framework/gui/GUISingleton.h"

#include "engine/backend/null/Headless.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Service : public RArereruza::GUI::SingletonMono<Service> {};
// Wakes without claiming the slot.
class Unclaimed : public RArereruza::GUI::SingletonMono<Unclaimed> {
public:
    void Awake() override {}
};

class GUISingletonTest : public ::testing::Test {
protected:
    Service& Make(const char* name, Transform* parent = nullptr) {
        return h.engine().CreateObject(name, parent).AddComponent<Service>();
    }
    void LoadScene(const std::string& name) {
        h.engine().LoadSceneAsync(name);
        ASSERT_TRUE(h.RunUntil([&] { return h.engine().activeSceneName() == name; }, 10));
    }

    Headless h;
};

TEST_F(GUISingletonTest, TheFirstInstanceClaimsTheSlotAndALaterOneDestroysItsOwnObject) {
    Service& first = Make("First");
    Service& later = Make("Later");
    Ref<SceneObject> laterObject = &later.gameObject();

    EXPECT_EQ(Service::instance(), &first);
    h.Frame();
    EXPECT_FALSE(laterObject);
    EXPECT_EQ(Service::instance(), &first);
    EXPECT_EQ(h.engine().FindObjectsOfType<Service>().size(), 1u);
}

TEST_F(GUISingletonTest, ATopLevelInstanceSurvivesSceneLoadsAndANestedOneGoesWithItsScene) {
    h.engine().RegisterScene("Next", [] {});
    h.engine().RegisterScene("Other", [] {});
    Ref<Service> top = &Make("Top");
    LoadScene("Next");
    EXPECT_TRUE(top);
    EXPECT_EQ(Service::instance(), top.get());

    h.engine().DestroyImmediate(top->gameObject());
    SceneObject& holder = h.engine().CreateObject("Holder");
    Ref<Service> nested = &Make("Nested", &holder.transform());
    EXPECT_EQ(Service::instance(), nested.get());
    LoadScene("Other");
    EXPECT_FALSE(nested);
}

TEST_F(GUISingletonTest, AfterASceneLoadEveryOtherInstanceIsDestroyedAtOnce) {
    Service& kept = Make("Kept");
    // One made by the new scene, and one on a kept object that was off when it was added.
    h.engine().RegisterScene("Next", [this] { Make("FromScene"); });
    SceneObject& dormant = h.engine().CreateObject("Dormant");
    dormant.SetActive(false);
    dormant.AddComponent<Service>();
    h.engine().DontDestroyOnLoad(dormant);
    Ref<SceneObject> dormantRef = &dormant;

    LoadScene("Next");

    EXPECT_FALSE(dormantRef);
    const auto all = h.engine().FindObjectsOfType<Service>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front(), &kept);
    EXPECT_EQ(Service::instance(), &kept);
}

TEST_F(GUISingletonTest, TheAccessorFindsAnInstanceButNeverMakesOne) {
    const size_t objects = h.engine().objectCount();
    EXPECT_EQ(Service::instance(), nullptr);
    EXPECT_EQ(h.engine().objectCount(), objects);

    Service& claimed = Make("Claimed");
    h.engine().DestroyImmediate(claimed.gameObject());
    EXPECT_EQ(Service::instance(), nullptr);

    EXPECT_EQ(h.engine().objectCount(), objects);

    // One that never claimed the slot is found in the scene.
    Unclaimed& found = h.engine().CreateObject("Unclaimed").AddComponent<Unclaimed>();
    EXPECT_EQ(Unclaimed::instance(), &found);
}

} // namespace
