#include "meta/MainMenuScene.h"

#include "engine/core/SceneObject.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "monetisation/AdsService.h"

void MainMenuScene::Start() {
    bool menuShown = false;
    if (GUIManager* screens = GUIManager::Get()) {
        screens->HideGUI(GUIName::GUI_LoadingHandler);
        menuShown = screens->ShowGUI(GUIName::GUI_MainMenuHandler);
    }
    if (fallbackTitle) fallbackTitle->SetActive(!menuShown);
    if (auto* ads = RArereruza::Services::AdsService::InstanceOrNull())
        ads->ShowBanner("Home_Screen");
}
