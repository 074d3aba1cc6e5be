// The two-state button look: a new value switches its visual state at once, the same value
// leaves it alone.

#include "gui/ButtonToggle.h"

#include "engine/backend/null/Headless.h"
#include "engine/ui/VisualStateSwitcher.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Drives a toggle whose switcher has two states: On lists a child mark among its active objects
// and Off lists nothing, so the mark shows which state was really applied. The constructor leaves
// the switcher in Off before the toggle is attached. Each test then sets values through the toggle
// and compares them with the switcher.
class ButtonToggleTest : public ::testing::Test {
protected:
    ButtonToggleTest() {
        SceneObject& o = h.engine().CreateObject("Toggle");
        states = &o.AddComponent<VisualStateSwitcher>();
        SceneObject& mark = h.engine().CreateObject("OnMark", &o.transform());
        states->AddState(ButtonToggle::kOn).activeObjects = {&mark};
        states->AddState(ButtonToggle::kOff);
        states->SetState(ButtonToggle::kOff);
        toggle = &o.AddComponent<ButtonToggle>();
        toggle->visualState = states;
        onMark = &mark;
    }

    Headless h;
    VisualStateSwitcher* states = nullptr;
    ButtonToggle* toggle = nullptr;
    SceneObject* onMark = nullptr;
};

TEST_F(ButtonToggleTest, ANewValueIsStoredAndItsStateAppliedAtOnce) {
    toggle->SetIsOn(true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(states->currentState(), ButtonToggle::kOn);
    EXPECT_TRUE(onMark->activeSelf());

    toggle->SetIsOn(false);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(states->currentState(), ButtonToggle::kOff);
    EXPECT_FALSE(onMark->activeSelf());
}

TEST_F(ButtonToggleTest, TheSameValueLeavesTheVisualStateAlone) {
    toggle->SetIsOn(true);
    // Moves the switcher while the toggle still holds true. If setting true again reapplied the
    // state, the switcher would return to On.
    states->SetState(ButtonToggle::kOff);

    toggle->SetIsOn(true);
    EXPECT_EQ(states->currentState(), ButtonToggle::kOff);
}

} // namespace
