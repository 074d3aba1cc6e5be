/*
 * Ties one shop button to the store and the purchase service. Awake hooks the codeless button's
 * reports, and Init binds a catalogue entry and the click handler. A click only prepares the app
 * by showing the overlay, pausing the music and skipping the next app-open advert. A completed
 * purchase goes to the service for granting first and is then announced to the item's own
 * subscribers.
 */
#include "monetisation/IAPItem.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gui/AudioController.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/LoadingOverlay.h"
#include "monetisation/GoogleMobileAdsHelper.h"
#include "monetisation/IAPService.h"

#include <exception>

void IAPItem::Awake() {
    if (!iapButton) iapButton = GetComponent<platform::IAPButton>();
    if (!iapButton) return;
    iapButton->onPurchaseComplete.Add(
        *this, [this](const platform::StoreProduct& product) { OnProductPurchased(product); });
    iapButton->onPurchaseFailed.Add(*this, [this](const platform::StoreProduct& product,
                                                  const platform::PurchaseFailureDescription& d) {
        OnProductPurchaseFailed(&product, &d);
    });
}

std::string IAPItem::ProductId() const {
    return iapButton ? iapButton->productId : std::string();
}

// The catalogue price goes in first as a fallback; when the store has already fetched the product,
// its localized price overwrites it.
void IAPItem::Init(const ShopTicketItemData& entry) {
    data_ = entry;
    if (priceTxt) priceTxt->text = entry.price;
    if (IAPService* service = IAPService::InstanceOrNull())
        if (const platform::StoreProduct* product = service->GetProduct(entry.packageId))
            OnProductFetched(*product);
    if (iapButton && iapButton->productId != entry.packageId)
        iapButton->productId = entry.packageId;
    // Held once however often the popup sets the item up.
    if (btn) btn->onClick.Add(*this, [this] { OnBuyClick(); });
}

void IAPItem::OnProductFetched(const platform::StoreProduct& product) {
    if (priceTxt) priceTxt->text = product.localizedPriceString;
}

void IAPItem::OnBuyClick() {
    if (GUIManager* screens = GUIManager::Get())
        screens->ShowGUI(GUIName::GUI_LoadingOverlayHandler,
                         {LoadingOverlay::Data{kOverlayTimeout}});
    if (AudioController* audio = AudioController::InstanceOrNull()) audio->ForcePauseBgMusic();
    // Coming back from the store's dialog resumes the app: no app-open advert for that.
    GoogleMobileAdsHelper::DontShowNextCall();
    // With an entry bound, its analyticEventId + "_click" event belongs here, once analytics
    // exists.
}

// Runs the same click handlers as a real press, including OnBuyClick once Init has added it. An
// exception from a handler stops here and does not reach the caller.
void IAPItem::CodelessBuy() {
    if (!btn) return;
    try {
        btn->onClick.Invoke();
    } catch (const std::exception& e) {
        engine::Debug::LogError("[IAPItem] The purchase of {} failed to start: {}", ProductId(),
                                e.what());
    }
}

// The grant comes before the event, so a subscriber such as the offer popup closes only after the
// service has handled the purchase.
void IAPItem::OnProductPurchased(const platform::StoreProduct& product) {
    if (IAPService* service = IAPService::Instance()) service->ProductPurchased(product);
    OnPurchaseSuccess(this, product);
}

void IAPItem::OnProductPurchaseFailed(const platform::StoreProduct* product,
                                      const platform::PurchaseFailureDescription* description) {
    if (product && description)
        engine::Debug::Log("Purchase failed: {} reason: {}", product->storeSpecificId,
                           description->message);
}
