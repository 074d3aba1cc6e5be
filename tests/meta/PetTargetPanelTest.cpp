// The pet target panel: its width rule, its items' numbers and ticks, and items reused by the
// next level with the spare ones hidden.

#include "meta/pets/PetTargetPanel.h"

#include "engine/backend/null/Headless.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/pets/PetConfigAsset.h"
#include "meta/pets/PetTargetItem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace engine;

namespace {

// One row of the width table; name becomes the test's suffix through the lambda at the
// instantiation, so it must be unique there.
struct WidthCase {
    std::string name;
    size_t kinds;
    float width;
};

std::ostream& operator<<(std::ostream& out, const WidthCase& c) {
    return out << c.name << ": " << c.kinds << " kinds -> " << c.width;
}

class PetTargetPanelWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(PetTargetPanelWidthTest, KindsTimes120WithGapsOf20And180AroundAtLeast400) {
    EXPECT_FLOAT_EQ(PetTargetPanel::Width(GetParam().kinds), GetParam().width);
}

// Two kinds give 2*120 + 1*20 + 180 = 440, three give 360 + 40 + 180 = 580 and five give 600 + 80
// + 180 = 860. One kind comes to only 300, so the minimum of 400 applies, as it does for none.
INSTANTIATE_TEST_SUITE_P(Kinds, PetTargetPanelWidthTest,
                         ::testing::Values(WidthCase{"None", 0, 400}, WidthCase{"One", 1, 400},
                                           WidthCase{"Two", 2, 440}, WidthCase{"Three", 3, 580},
                                           WidthCase{"Five", 5, 860}),
                         [](const auto& c) { return c.param.name; });

// Stands in for the item prefab: the builder adds the component and wires the icon, number and
// tick that the panel's code reaches through it.
Template Item() {
    return {"Item", [](SceneObject& root) {
                RectOf(root);
                auto& item = root.AddComponent<PetTargetItem>();
                SceneObject& icon = CreateUIObject("Icon", &root.transform());
                item.icon = &icon.AddComponent<Image>();
                SceneObject& number = CreateUIObject("Number", &root.transform());
                item.numberText = &number.AddComponent<Text>();
                item.chekedIcon = &CreateUIObject("Check", &root.transform());
            }};
}

// The engine member comes first so that it exists before the constructor creates UI objects, and
// it is destroyed last. The catalogue entries carry nothing but an id.
struct PanelScene {
    Headless h;
    PetConfigAsset pets;
    PetTargetPanel* panel;

    PanelScene() {
        for (const char* id : {"Mittens", "Biscuit", "Pip"}) {
            GroupPet pet;
            pet.id = id;
            pets.petConfigs.push_back(pet);
        }
        SceneObject& o = CreateUIObject("Panel", nullptr);
        panel = &o.AddComponent<PetTargetPanel>();
        panel->panel = &RectOf(o);
        // The width is due to be overwritten by Init, while the height of 124 is the value the
        // test later expects to find unchanged.
        RectOf(o).SetSizeDelta({400, 124});
        panel->petTargetItemTemplate = Item();
    }

    // The checked at() throws for a slot that was never made, so a wrong index fails the test
    // instead of reading past the list.
    PetTargetItem& At(size_t i) { return *panel->petTargetItems.at(i); }
};

} // namespace

TEST(PetTargetPanelTest, ItemsShowTheirCountThenTheTickAndTheNextLevelReusesThem) {
    PanelScene s;
    s.panel->Init({{"Mittens", 3}, {"Biscuit", 1}, {"Pip", 2}}, &s.pets);
    ASSERT_EQ(s.panel->petTargetItems.size(), 3u);
    EXPECT_FLOAT_EQ(s.panel->panel->sizeDelta().x, 580);
    EXPECT_FLOAT_EQ(s.panel->panel->sizeDelta().y, 124) << "the height is left alone";
    EXPECT_EQ(s.At(0).numberText->text, "x3");
    EXPECT_EQ(s.At(1).numberText->text, "x1");

    // A count of zero swaps the number for the tick; the later update to 1 shows that the swap can
    // be undone.
    s.panel->UpdateNumber("Biscuit", 0);
    EXPECT_TRUE(s.At(1).chekedIcon->activeSelf());
    EXPECT_FALSE(s.At(1).numberText->gameObject().activeSelf());
    s.panel->UpdateNumber("Biscuit", 1);
    EXPECT_FALSE(s.At(1).chekedIcon->activeSelf());
    EXPECT_EQ(s.At(1).numberText->text, "x1");

    // The address is remembered because equal contents could not tell a reused item from a new
    // one.
    PetTargetItem* first = &s.At(0);
    s.panel->Init({{"Pip", 1}}, &s.pets);
    EXPECT_EQ(s.panel->petTargetItems.size(), 3u) << "no new item";
    EXPECT_EQ(&s.At(0), first);
    EXPECT_EQ(s.At(0).petId, "Pip");
    EXPECT_TRUE(s.At(0).gameObject().activeSelf());
    // Spare items stay in the list but are switched off, so a later level with more kinds can use
    // them again.
    EXPECT_FALSE(s.At(1).gameObject().activeSelf());
    EXPECT_FALSE(s.At(2).gameObject().activeSelf());
    EXPECT_FLOAT_EQ(s.panel->panel->sizeDelta().x, 400);
}

// The second Init has a known pet in slot 0 and an unknown one in slot 1. Slot 0 changes from x2
// to x1, while slot 1 still shows Biscuit with x1 and never the 4 of the unknown entry.
TEST(PetTargetPanelTest, AnEntryWhosePetTheCatalogueLacksLeavesItsSlotAsItWas) {
    PanelScene s;
    s.panel->Init({{"Mittens", 2}, {"Biscuit", 1}}, &s.pets);
    s.panel->Init({{"Mittens", 1}, {"Ghost", 4}}, &s.pets);
    EXPECT_EQ(s.At(0).numberText->text, "x1");
    EXPECT_EQ(s.At(1).petId, "Biscuit") << "the slot keeps what it showed";
    EXPECT_EQ(s.At(1).numberText->text, "x1");
}
