/*
 * Hides a menu icon while the player is advert-free and routes a VIP press to the shop. With
 * CheckRemoveAd set, enabling subscribes to the player record and also refreshes at once, because
 * the event alone would miss a change made while the icon was disabled.
 */
#include "monetisation/IAPIcon.h"

#include "engine/core/SceneObject.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/UserDataService.h"
#include "monetisation/VipSubscriptionPopup.h"

void IAPIcon::OnEnable() {
    if (!CheckRemoveAd) return;
    UserDataService::Instance()->OnRemoveAdsChanged.Add(*this, [this](bool) { Refresh(); });
    Refresh();
}

void IAPIcon::OnDisable() {
    if (!CheckRemoveAd) return;
    // InstanceOrNull, because the player record may already be gone when the icon is disabled
    // during shutdown.
    if (UserDataService* player = UserDataService::InstanceOrNull())
        player->OnRemoveAdsChanged.Remove(*this);
}

void IAPIcon::Refresh() {
    if (UserDataService::Instance()->IsRemovedAds()) gameObject().SetActive(false);
}

void IAPIcon::OnVipPressed() {
    // The menu's shop, when a menu is there to show it.
    if (VipSubscriptionPopup::focusShopVipPass) {
        VipSubscriptionPopup::focusShopVipPass();
        return;
    }
    GUIManager* screens = GUIManager::Get();
    auto* popup =
        screens ? screens->GetGUI<VipSubscriptionPopup>(GUIName::GUI_VipSubscriptionPopupHandler)
                : nullptr;
    if (popup) popup->FocusShopVipPass();
}
