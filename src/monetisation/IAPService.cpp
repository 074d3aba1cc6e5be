/*
 * Turns store reports into entitlements and keeps each charged transaction to one grant.
 * ConnectStore first replays charges left pending in the journal, then registers the catalogue's
 * products and listeners. A purchase can arrive through an item's button or through the store
 * listener; both lead to ProductPurchased, where the journal turns away a transaction that is
 * already granted. Restores take a separate path through listIAPRestore and apply only lasting
 * flags.
 */
#include "monetisation/IAPService.h"

#include "engine/core/Log.h"
#include "gui/AudioController.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/CatalogueLoad.h"
#include "meta/UserDataService.h"
#include "meta/shop/ShopTicketConfigAsset.h"
#include "monetisation/AdsService.h"
#include "monetisation/VipSubscriptionPopup.h"

#include <algorithm>

using platform::StoreProduct;

namespace {

// A store product type from what the catalogue says the product carries.
platform::ProductType TypeOf(const ShopTicketItemData& entry) {
    // The order decides for entries that carry several things: one with 30 VIP days and removeAds
    // set is a Subscription, not a NonConsumable. An entry with tickets alone falls through to
    // Consumable.
    if (entry.vipDays > 0) return platform::ProductType::Subscription;
    if (entry.removeAds || entry.packageId == ShopTicketConfigAsset::IAP_STARTER_PACK)
        return platform::ProductType::NonConsumable;
    return platform::ProductType::Consumable;
}

} // namespace

const ShopTicketConfigAsset* IAPService::Catalogue() {
    return LoadCatalogueOnce(shopTicketConfigAsset, catalogueFailed_, "shop", "IAPService");
}

// Resetting the failure flag keeps an earlier failed load from counting against the catalogue set
// here.
void IAPService::SetCatalogue(std::shared_ptr<ShopTicketConfigAsset> catalogue) {
    shopTicketConfigAsset = std::move(catalogue);
    catalogueFailed_ = false;
}

const ShopTicketItemData* IAPService::EntryOf(std::string_view productId) {
    const ShopTicketConfigAsset* catalogue = Catalogue();
    return catalogue ? catalogue->GetShopTicketItemData(productId) : nullptr;
}

void IAPService::ConnectStore() {
    journal_.Load();
    // Pending returns a copy, which this loop needs: ProductPurchased removes each granted entry
    // from the journal's own list while the loop is still running.
    for (const StoreProduct& charged : journal_.Pending()) {
        engine::Debug::Log("[IAPService] Granting {} ({}), charged before the last stop",
                           charged.storeSpecificId, charged.transactionID);
        ProductPurchased(charged);
    }
    std::vector<platform::ProductDefinition> products;
    if (const ShopTicketConfigAsset* catalogue = Catalogue())
        for (const ShopTicketItemData& entry : catalogue->datas)
            products.push_back({entry.packageId, TypeOf(entry), entry.id, entry.price});
    // The listeners outlive this call, so each holds a Ref and tests it; a report arriving after
    // the service is gone does nothing.
    const engine::Ref<IAPService> self(this);
    platform::StoreListener listener;
    listener.productsFetched = [self](const std::vector<StoreProduct>& fetched) {
        if (self) self->OnProductsFetched(&fetched);
    };
    listener.purchaseComplete = [self](const StoreProduct& product) {
        if (self) self->OnPurchaseComplete(product);
    };
    listener.purchaseFailed = [self](const StoreProduct& product,
                                     platform::PurchaseFailureReason reason) {
        if (self) self->OnPurchaseFailed(product, reason);
    };
    listener.transactionsRestored = [self](bool success, const std::string& error) {
        if (self) self->OnTransactionsRestored(success, error);
    };
    platform::Store::Current().Initialize(std::move(products), std::move(listener));
}

void IAPService::OnDestroy() {
    if (platform::Store::Installed()) platform::Store::Current().Disconnect();
}

// The pointer leads into the map, whose elements stay in place when later fetches add products.
const StoreProduct* IAPService::GetProduct(std::string_view productId) const {
    const auto it = productDict.find(productId);
    return it == productDict.end() ? nullptr : &it->second;
}

// For an entry with event "vip" and 7 VIP days, count 1 gives only "vip", while count 2 gives
// "vip" and "renew_VIP_vip". An entry without VIP days gets one name whatever the count.
std::vector<std::string> IAPService::PurchaseEventNames(const ShopTicketItemData& entry,
                                                        int count) {
    std::vector<std::string> names{entry.analyticEventId};
    if (count > 1 && entry.vipDays > 0) names.push_back("renew_VIP_" + entry.analyticEventId);
    return names;
}

// The overlay goes before any early return, so a repeated or unknown purchase also unblocks the
// screen. The music is left alone here; the store listener's reports resume it.
void IAPService::ProductPurchased(const StoreProduct& product) {
    HideOverlayAndResumeMusic(false);
    const ShopTicketItemData* entry = EntryOf(product.storeSpecificId);
    // Without a catalogue entry nothing is journalled or marked, so a replayed charge stays
    // pending for a later start and OnPurchaseComplete does not finish the transaction.
    if (!entry) return;
    const std::string& transaction = product.transactionID;
    if (!transaction.empty() && journal_.IsGranted(transaction)) return;
    UserDataService* player = UserDataService::Instance();

    // Pending on disk before anything is granted.
    journal_.Begin(product);
    platform::TestKillPoint("pending");
    // The mark comes first, so that a save made during the grant never holds a grant without
    // it; the grant and the mark reach the disk together in the commit.
    journal_.MarkGranted(transaction);
    const int count = player->CountPurchaseTrackingData(product.storeSpecificId);
    ProcessProductPurchased(product, false);
    player->Save(true);
    journal_.Commit();
    platform::TestKillPoint("grant");
    engine::Debug::Log("[IAPService] Granted {} ({}), bought {} times", product.storeSpecificId,
                       transaction, count);

    // The analytics events PurchaseEventNames(*entry, count), the publisher's in-app log, the
    // purchase report and the paying-type user property belong here, once analytics exists.
    OnProductPurchased();
}

// VIP days and tickets add up, so they are given only for a fresh purchase. The advert-free and
// starter-pack flags are merely set to true, which makes repeating them in a restore harmless.
void IAPService::ProcessProductPurchased(const StoreProduct& product, bool restore) {
    const ShopTicketItemData* entry = EntryOf(product.storeSpecificId);
    if (!entry) return;
    UserDataService* player = UserDataService::Instance();
    if (!restore) {
        if (entry->vipDays > 0) {
            player->AddVipDays(entry->vipDays, product.storeSpecificId);
            VipSubscriptionPopup::Open(VipSubscriptionPopup::ContentType::ActiveVipSuccess);
        }
        if (entry->ticketAmount > 0) player->AddTicket(entry->ticketAmount);
    }
    if (entry->removeAds) player->SetIsRemovedAds(true);
    if (entry->packageId == ShopTicketConfigAsset::IAP_STARTER_PACK)
        player->SetIsBoughtStarterPack(true);
    HideBannerIfAdFree();
}

void IAPService::HideBannerIfAdFree() {
    UserDataService* player = UserDataService::Instance();
    if (!player->IsRemovedAds()) return;
    if (auto* ads = RArereruza::Services::AdsService::InstanceOrNull()) ads->HideBanner();
}

void IAPService::OnProductsFetched(const std::vector<StoreProduct>* collection) {
    if (!collection) return;
    engine::Debug::Log("[IAPService] OnProductsFetched: {}", collection->size());
    for (const StoreProduct& product : *collection)
        productDict.try_emplace(product.storeSpecificId, product);
}

// Records the product for a later restore, then grants it if the store still waits for the
// transaction to be finished. The list is keyed by product id, so two purchases of the same ticket
// pack leave one entry in it, yet each transaction still goes on to its own grant.
void IAPService::OnPurchaseComplete(const StoreProduct& product) {
    const bool listed =
        std::any_of(listIAPRestore.begin(), listIAPRestore.end(), [&](const StoreProduct& p) {
            return p.storeSpecificId == product.storeSpecificId;
        });
    if (!listed) listIAPRestore.push_back(product);
    HideOverlayAndResumeMusic(true);
    engine::Debug::Log("[IAPService] IAPListenerSuccessPurcharse: {}", product.storeSpecificId);
    if (!product.pendingFinish) return;
    // A charge whose button has gone (or that was reported again at start) is granted here; the
    // journal keeps it to once.
    ProductPurchased(product);
    // The store is told to finish only after the journal confirms the grant. Finishing earlier
    // could lose a paid purchase that was not granted, for example because its catalogue entry was
    // not found.
    if (!product.transactionID.empty() && journal_.IsGranted(product.transactionID))
        platform::Store::Current().FinishTransaction(product.transactionID);
}

void IAPService::OnPurchaseFailed(const StoreProduct& product,
                                  platform::PurchaseFailureReason reason) {
    engine::Debug::Log("[IAPService] IAPListenerFailPrucharse: {} reason: {}",
                       product.storeSpecificId, platform::ReasonName(reason));
    HideOverlayAndResumeMusic(true);
    // A duplicate means the store already knows this purchase. Clearing pendingFinish makes
    // OnPurchaseComplete list it for restoring and return before it grants or finishes anything.
    if (reason == platform::PurchaseFailureReason::DuplicateTransaction) {
        StoreProduct owned = product;
        owned.pendingFinish = false;
        OnPurchaseComplete(owned);
    }
}

void IAPService::CheckRestoreIAPData() {
    // Granting may report more purchases; the list is walked as it stood.
    const std::vector<StoreProduct> restored = listIAPRestore;
    for (const StoreProduct& product : restored)
        ProcessProductPurchased(product, true);
}

// Only starts the request. The result comes back through the transactionsRestored listener, and
// the entitlements are re-applied by whoever handles that event.
void IAPService::RestorePurchases() {
    platform::Store::Current().RestoreTransactions();
}

// Both the screens and the audio may be absent, for instance when pending charges are replayed at
// start-up, so each is checked separately.
void IAPService::HideOverlayAndResumeMusic(bool resumeMusic) {
    if (GUIManager* screens = GUIManager::Get())
        if (screens->IsShowed(GUIName::GUI_LoadingOverlayHandler))
            screens->HideGUI(GUIName::GUI_LoadingOverlayHandler);
    if (resumeMusic)
        if (AudioController* audio = AudioController::InstanceOrNull()) audio->ResumeBgMusic();
}
