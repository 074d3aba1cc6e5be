/*
 * Refreshes the switches and restarts the press count on each Show.
 */
#include "gui/Settings.h"

#include "gui/GUIManager.h"
#include "gui/GUIName.h"

bool Settings::Show(const RArereruza::GUI::GUIParams& parameter) {
    ReadSwitches();
    count = 0;
    return GUIBase::Show(parameter);
}

void Settings::OnCloseBtnlicked() {
    Hide({});
}

void Settings::OnShowConfigClicked() {
    // Presses 1 to 4 return here; the fifth goes on and zeroes the count, so opening again takes
    // five more.
    if (++count < kPressesForConfig) return;
    if (GUIManager* screens = GUIManager::Get()) screens->ShowGUI(GUIName::GUI_GameConfigHandler);
    count = 0;
}
