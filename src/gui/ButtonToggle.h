#pragma once
// A two-state button look: the "On" and "Off" states of its visual-state switcher swap the icon
// and the colours.

#include "engine/core/Component.h"
#include "engine/ui/VisualStateSwitcher.h"

class ButtonToggle : public engine::Component {
public:
    static constexpr const char* kOn = "On";
    static constexpr const char* kOff = "Off";

    bool isOn = false;
    engine::Ref<engine::VisualStateSwitcher> visualState;

    bool IsOn() const { return isOn; }
    // A different value is stored and its state applied at once; the same value changes nothing.
    void SetIsOn(bool value);
};
