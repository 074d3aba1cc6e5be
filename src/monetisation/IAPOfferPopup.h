#pragma once
// What the remove-ads and starter-pack popups share: their buy buttons are set up from the shop
// catalogue each time the popup shows, and a purchase on any of them closes it.

#include "framework/gui/GUIBase.h"
#include "monetisation/IAPItem.h"

#include <vector>

class ShopTicketConfigAsset;

class IAPOfferPopup : public RArereruza::GUI::GUIBase {
public:
    std::vector<engine::Ref<IAPItem>> iapItems;
    // The catalogue; the purchase service's when none is set.
    const ShopTicketConfigAsset* shopTicketConfigAsset = nullptr;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    void OnCloseBtnClicked();

private:
    void OnPurchaseSuccess(IAPItem* item, const platform::StoreProduct& product);
};

class RemoveAdsPopup : public IAPOfferPopup {
public:
    // The single remove-ads offer and the bundle were pressed.
    void OnRemoveAdsPressed();
    void OnBundlePressed();
};

class StarterPackPopup : public IAPOfferPopup {};
