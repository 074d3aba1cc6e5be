#pragma once
// The shop list of store products, in the menu's shop tab and in the ticket popup. Set up once:
// the items placed in it, or, when none were placed, one item from the template for each of the
// catalogue's first six products.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

#include <string_view>
#include <vector>

namespace engine {
class ScrollList;
} // namespace engine

class IAPItem;
class ShopTicketConfigAsset;
class ShopTicketItem;

class ShopTicketManager : public engine::Component {
public:
    // At most this many items are made from the template.
    static constexpr int kTemplateItems = 6;
    static constexpr float kVipPassPosition = 0.15f;
    static constexpr float kScrollSeconds = 0.5f;

    // Builds one ticket-pack row holding a ShopTicketItem.
    engine::Template itemTemplate;
    // Items placed in the list; may be empty.
    std::vector<engine::Ref<IAPItem>> items;
    // The catalogue; the purchase service's when none is set.
    const ShopTicketConfigAsset* shopTicketConfigAsset = nullptr;
    // Where items made from the template go.
    engine::Ref<engine::Transform> contentRoot;
    engine::Ref<engine::ScrollList> scroll;
    bool inited = false;

    // Sets the list up; later calls do nothing.
    void Init();
    // Starts the purchase of the item selling `bundleId`.
    void FindAndBuyItem(std::string_view bundleId);
    // Brings the VIP passes into view.
    void ScrollToVipPass();

    // The items made from the template, in catalogue order.
    const std::vector<engine::Ref<ShopTicketItem>>& createdItems() const { return created_; }

    void Start() override;

private:
    const ShopTicketConfigAsset* Catalogue() const;
    void OnPurchaseSuccess();

    std::vector<engine::Ref<ShopTicketItem>> created_;
};
