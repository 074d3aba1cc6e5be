/*
 * Prepares every offer button from the catalogue each time the popup opens, and closes the popup
 * when one of them reports a purchase. Items are bound before the base class shows the screen, so
 * prices are set by then.
 */
#include "monetisation/IAPOfferPopup.h"

#include "meta/shop/ShopTicketConfigAsset.h"
#include "monetisation/IAPService.h"

bool IAPOfferPopup::Show(const RArereruza::GUI::GUIParams& parameter) {
    const ShopTicketConfigAsset* catalogue = shopTicketConfigAsset;
    if (!catalogue)
        if (IAPService* service = IAPService::Instance()) catalogue = service->Catalogue();
    for (const engine::Ref<IAPItem>& ref : iapItems) {
        IAPItem* item = ref.get();
        // An item with no catalogue, or whose product id has no entry, is passed over and keeps
        // its earlier state; the popup still opens.
        if (!item || !catalogue) continue;
        const ShopTicketItemData* entry = catalogue->GetShopTicketItemData(item->ProductId());
        if (!entry) continue;
        item->Init(*entry);
        // Subscribing again under the same owner replaces the earlier subscription.
        item->OnPurchaseSuccess.Remove(*this);
        item->OnPurchaseSuccess.Add(*this,
                                    [this](IAPItem* i, const platform::StoreProduct& product) {
                                        OnPurchaseSuccess(i, product);
                                    });
    }
    return GUIBase::Show(parameter);
}

// The item has already passed the purchase to the service, so closing is all that is left.
void IAPOfferPopup::OnPurchaseSuccess(IAPItem*, const platform::StoreProduct&) {
    Hide({});
}

void IAPOfferPopup::OnCloseBtnClicked() {
    Hide({});
}

// The impression events "impression_home_noads_removeads" and
// "impression_home_noads_removeads_bundle" belong in these two, once analytics exists.
void RemoveAdsPopup::OnRemoveAdsPressed() {}
void RemoveAdsPopup::OnBundlePressed() {}
