/*
 * Hides the loading screen, then shows the main menu; does nothing without a GUIManager.
 */
#include "meta/MainMenuScene.h"

#include "gui/GUIManager.h"
#include "gui/GUIName.h"

void MainMenuScene::Start() {
    if (GUIManager* screens = GUIManager::Get()) {
        screens->HideGUI(GUIName::GUI_LoadingHandler);
        screens->ShowGUI(GUIName::GUI_MainMenuHandler);
    }
}
