/*
 * Switches the visual state only on a change, so SetIsOn(false) while isOn is false applies
 * nothing.
 */
#include "gui/ButtonToggle.h"

void ButtonToggle::SetIsOn(bool value) {
    if (isOn == value) return;
    isOn = value;
    if (visualState) visualState->SetState(isOn ? kOn : kOff);
}
