/*
 * Takes its own object off the screen once the player data reports no adverts, checking when
 * enabled and on each change. Nothing here shows it again.
 */
#include "monetisation/RemoveAdsIcon.h"

#include "engine/core/SceneObject.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/UserDataService.h"

void RemoveAdsIcon::OnEnable() {
    UserDataService* player = UserDataService::Instance();
    player->OnRemoveAdsChanged.Add(*this, [this](bool) { Refresh(); });
    Refresh();
}

void RemoveAdsIcon::OnDisable() {
    // The service can be gone before this button is; then there is nothing left to unsubscribe
    // from.
    if (UserDataService* player = UserDataService::InstanceOrNull())
        player->OnRemoveAdsChanged.Remove(*this);
}

void RemoveAdsIcon::Refresh() {
    if (UserDataService::Instance()->IsRemovedAds()) gameObject().SetActive(false);
}

void RemoveAdsIcon::OnPressed() {
    // The event "impression_home_noads" belongs here, once analytics exists.
    if (GUIManager* screens = GUIManager::Get())
        screens->ShowGUI(GUIName::GUI_RemoveAdsPopupHandler);
}
