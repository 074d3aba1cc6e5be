/*
 * Hides its own object once the player data has the starter pack as bought, checking when enabled
 * and after each purchase event.
 */
#include "monetisation/StarterPackButton.h"

#include "engine/core/SceneObject.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/UserDataService.h"
#include "monetisation/IAPService.h"

void StarterPackButton::OnEnable() {
    IAPService::OnProductPurchased.Add(*this, [this] { Refresh(); });
    Refresh();
}

void StarterPackButton::OnDisable() {
    IAPService::OnProductPurchased.Remove(*this);
}

void StarterPackButton::Refresh() {
    // The purchase event does not say which product was bought, so the player's own flag decides,
    // not the event.
    if (UserDataService::Instance()->IsBoughtStarterPack()) gameObject().SetActive(false);
}

void StarterPackButton::OnPressed() {
    // By `location` (case-insensitive), "home" is to log "impression_home_starter_pack" and
    // "shop" "impression_shop_starterpack" here, once analytics exists.
    if (GUIManager* screens = GUIManager::Get())
        screens->ShowGUI(GUIName::GUI_StarterPackPopupHandler);
}
