/*
 * Sets up the shop's product list once and starts purchases from it by store id. Init either
 * refreshes the placed items from the catalogue or, when the items list is empty, builds rows from
 * the template into created_. FindAndBuyItem searches both lists, so it finds template-made items
 * only after Init has run.
 */
#include "meta/shop/ShopTicketManager.h"

#include "engine/core/Log.h"
#include "engine/ui/ScrollList.h"
#include "meta/shop/ShopTicketConfigAsset.h"
#include "meta/shop/ShopTicketItem.h"
#include "monetisation/IAPService.h"

#include <algorithm>
#include <exception>

void ShopTicketManager::Start() {
    Init();
}

// A catalogue set on the component wins over the purchase service's. The result is null when
// neither exists, so Init checks it before use.
const ShopTicketConfigAsset* ShopTicketManager::Catalogue() const {
    if (shopTicketConfigAsset) return shopTicketConfigAsset;
    IAPService* service = IAPService::Instance();
    return service ? service->Catalogue() : nullptr;
}

void ShopTicketManager::Init() {
    // The ticket popup calls Init before showing and Start calls it again; without this guard the
    // second call would build the rows twice.
    if (inited) return;
    const ShopTicketConfigAsset* catalogue = Catalogue();
    if (!items.empty()) {
        for (const engine::Ref<IAPItem>& ref : items) {
            IAPItem* item = ref.get();
            if (!item) continue;
            const ShopTicketItemData* entry =
                catalogue ? catalogue->GetShopTicketItemData(item->ProductId()) : nullptr;
            // An item selling nothing the catalogue knows keeps its placed look.
            if (entry) item->Init(*entry);
            // Subscribed even when the catalogue has no entry for the item, since such an item
            // stays in the list.
            item->OnPurchaseSuccess.Add(
                *this, [this](IAPItem*, const platform::StoreProduct&) { OnPurchaseSuccess(); });
        }
        inited = true;
        return;
    }
    // A catalogue of four products gives four rows, one of ten gives six, and none gives zero, so
    // the loop below never touches a null catalogue.
    const int count =
        catalogue ? std::min(kTemplateItems, static_cast<int>(catalogue->datas.size())) : 0;
    engine::Transform* parent = contentRoot ? contentRoot.get() : &transform();
    for (int position = 0; position < count && itemTemplate.build; ++position) {
        engine::SceneObject& row = gameObject().engine().Instantiate(itemTemplate, parent);
        ShopTicketItem* item = row.GetComponentInChildren<ShopTicketItem>(true);
        if (!item) {
            engine::Debug::LogError("[ShopTicketManager] The item template holds no ticket pack");
            gameObject().engine().Destroy(&row);
            // Further rows would come from the same template and lack the pack too, so the loop
            // stops after removing this one.
            break;
        }
        // The position picks the icon here, not the entry's viewIndex: the third row shows state
        // 2.
        item->Init(catalogue->datas[static_cast<size_t>(position)], position);
        row.SetActive(true);
        created_.emplace_back(item);
    }
    inited = true;
}

void ShopTicketManager::OnPurchaseSuccess() {}

// Placed items are searched first, and the first match ends the search, so one call starts at most
// one purchase. An exception from the search or the purchase is logged and goes no further, and an
// unknown id only leaves a log line.
void ShopTicketManager::FindAndBuyItem(std::string_view bundleId) {
    try {
        for (const engine::Ref<IAPItem>& ref : items)
            if (IAPItem* item = ref.get(); item && item->ProductId() == bundleId) {
                item->CodelessBuy();
                return;
            }
        // The popup's list is made from the template rather than placed.
        for (const engine::Ref<ShopTicketItem>& ref : created_)
            if (ShopTicketItem* item = ref.get(); item && item->ProductId() == bundleId) {
                item->CodelessBuy();
                return;
            }
    } catch (const std::exception& e) {
        engine::Debug::LogError("[ShopTicketManager] Looking for {} failed: {}", bundleId,
                                e.what());
        return;
    }
    engine::Debug::Log("Not found: " + std::string(bundleId));
}

void ShopTicketManager::ScrollToVipPass() {
    if (engine::ScrollList* list = scroll.get())
        engine::DOVerticalNormalizedPos(*list, kVipPassPosition, kScrollSeconds);
}
