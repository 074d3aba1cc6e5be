/*
 * Exercises the static registry of developer panels: adding and removing them, the shared visible
 * flag, a panel tied to a scene object, and changes made to the registry while it is being walked.
 * The registry is one for the whole process, so the fixture empties it around each test. DrawAll
 * takes the back end's place by walking it with ForEach and running each callback it is handed.
 */
#include "engine/app/DevPanels.h"

#include "engine/backend/null/Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class DevPanelsTest : public testing::Test {
protected:
    void SetUp() override { DevPanels::RemoveAll(); }
    void TearDown() override {
        DevPanels::RemoveAll();
        DevPanels::SetVisible(false);
    }
    // Draws every panel the way the back end does, returning the names drawn.
    static std::vector<std::string> DrawAll() {
        std::vector<std::string> drawn;
        DevPanels::ForEach([&](DevPanels::Id, const std::string& name, const DevPanels::Draw& d) {
            drawn.push_back(name);
            d();
        });
        return drawn;
    }
};

} // namespace

TEST_F(DevPanelsTest, AddsRemovesAndToggles) {
    const DevPanels::Id log = DevPanels::Add("Log", [] {});
    DevPanels::Add("Level", [] {});
    EXPECT_EQ(DevPanels::names(), (std::vector<std::string>{"Log", "Level"}));
    DevPanels::Remove(log);
    EXPECT_EQ(DrawAll(), (std::vector<std::string>{"Level"}));
    EXPECT_FALSE(DevPanels::visible());
    DevPanels::Toggle();
    EXPECT_TRUE(DevPanels::visible());
    DevPanels::Toggle();
    EXPECT_FALSE(DevPanels::visible());
}

TEST_F(DevPanelsTest, APanelGoesWithItsOwner) {
    Headless h;
    SceneObject& tools = h.engine().CreateObject("Tools");
    int drawn = 0;
    DevPanels::Add(tools, "Tools", [&] { ++drawn; });
    DrawAll();
    h.engine().Destroy(&tools);
    // Destroy is followed by a whole frame before the registry is looked at again; the count stays
    // at 1 from the single DrawAll above.
    h.Frame();
    EXPECT_TRUE(DrawAll().empty());
    EXPECT_EQ(drawn, 1);
}

TEST_F(DevPanelsTest, APanelMayRemoveOthersOrItselfAndAddOthersWhileDrawing) {
    DevPanels::Id self = 0, later = 0;
    self = DevPanels::Add("Once", [&] {
        DevPanels::Remove(self);
        DevPanels::Add("Next", [] {});
    });
    DevPanels::Add("Remover", [&] { DevPanels::Remove(later); });
    later = DevPanels::Add("Later", [] {});
    // Once removes itself and adds Next while Remover takes Later out before its turn. The first
    // pass therefore draws neither Next nor Later, and Next appears in the second.
    EXPECT_EQ(DrawAll(), (std::vector<std::string>{"Once", "Remover"}));
    EXPECT_EQ(DrawAll(), (std::vector<std::string>{"Remover", "Next"}));
}
