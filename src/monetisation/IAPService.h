#pragma once
// The app-wide purchase service: connects the store with the shop catalogue, turns the store's
// purchase reports into entitlements (tickets, VIP days, the advert-free and starter-pack flags),
// each charged transaction exactly once through the purchase journal, and re-applies the lasting
// entitlements at start-up.

#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "monetisation/IAPTransactionJournal.h"
#include "platform/store/Store.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ShopTicketConfigAsset;
struct ShopTicketItemData;

class IAPService : public RArereruza::SingletonMonoDontDestroy<IAPService> {
public:
    // Raised after a purchase has been granted and reported.
    static inline engine::Event<> OnProductPurchased;
    // The store reported restored transactions (success, error).
    engine::Event<bool, const std::string&> OnTransactionsRestored;

    // The shop catalogue: assets/config/shop_ticket_config.json unless one was set.
    std::shared_ptr<ShopTicketConfigAsset> shopTicketConfigAsset;
    // Store products that completed (or were reported as duplicate transactions) during this
    // run, once each.
    std::vector<platform::StoreProduct> listIAPRestore;
    // Store product id -> the store's record; the first record of an id wins.
    std::map<std::string, platform::StoreProduct, std::less<>> productDict;

    // The catalogue, loaded on first use; none when it cannot be (logged once).
    const ShopTicketConfigAsset* Catalogue();
    void SetCatalogue(std::shared_ptr<ShopTicketConfigAsset> catalogue);
    // The catalogue entry of a store product id, or none.
    const ShopTicketItemData* EntryOf(std::string_view productId);

    // Grants what the journal holds as charged but never granted, then connects the store with
    // the catalogue's products. The boot calls it once the player record is loaded.
    void ConnectStore();

    // The fetched store product, or none.
    const platform::StoreProduct* GetProduct(std::string_view productId) const;
    // Grants and reports a fresh purchase; a transaction already granted is not granted again.
    void ProductPurchased(const platform::StoreProduct& product);
    // Applies a product's grants; a restore applies only the lasting flags.
    void ProcessProductPurchased(const platform::StoreProduct& product, bool restore);

    // Store listener reports. A missing collection is ignored.
    void OnProductsFetched(const std::vector<platform::StoreProduct>* collection);
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnPurchaseFailed(const platform::StoreProduct& product,
                          platform::PurchaseFailureReason reason);

    // Re-applies the lasting entitlements of every product in listIAPRestore, in list order.
    void CheckRestoreIAPData();
    // Asks the store for the owned products again; a success re-applies them.
    void RestorePurchases();

    // The analytics events a purchase logs: the entry's event, and for a VIP pass bought before
    // also "renew_VIP_" + the event. `count` includes this purchase.
    static std::vector<std::string> PurchaseEventNames(const ShopTicketItemData& entry, int count);

    const IAPTransactionJournal& journal() const { return journal_; }

    void OnDestroy() override;

private:
    void HideOverlayAndResumeMusic(bool resumeMusic);
    // When the player is now advert-free, the banner goes at once.
    void HideBannerIfAdFree();

    IAPTransactionJournal journal_;
    bool catalogueFailed_ = false;
};
