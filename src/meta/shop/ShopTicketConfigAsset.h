#pragma once
// The shop catalogue: every store product the game sells (ticket packs, remove-ads, the remove-ads
// bundle, the starter pack and the VIP passes), in shop order. Loaded from
// assets/config/shop_ticket_config.json; read-only at run time.

#include "engine/core/Result.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ShopTicketItemData {
    // Designer's name of the product.
    std::string id;
    // Tickets credited on purchase (0 = none).
    int ticketAmount = 0;
    // The purchase switches adverts off.
    bool removeAds = false;
    // Price text shown until the store reports the product.
    std::string price;
    // Store product id; the key for every look-up.
    std::string packageId;
    // Event name reported on purchase.
    std::string analyticEventId;
    // Which icon state a shop item shows for this product.
    int viewIndex = 0;
    // VIP days granted on purchase (0 = not a VIP pass).
    int vipDays = 0;
};

class ShopTicketConfigAsset {
public:
    static constexpr const char* IAP_STARTER_PACK = "tovalinapp.starterpack";

    std::vector<ShopTicketItemData> datas;

    // The entry at that position, or none.
    const ShopTicketItemData* GetShopTicketItemData(int index) const;
    // The first entry whose packageId is exactly `packageId`, or none.
    const ShopTicketItemData* GetShopTicketItemData(std::string_view packageId) const;

    // The catalogue, or the problem naming the file and field.
    static engine::Result<std::shared_ptr<ShopTicketConfigAsset>>
    Load(std::string_view relativePath = "config/shop_ticket_config.json");
    static engine::Result<std::shared_ptr<ShopTicketConfigAsset>>
    FromJson(std::string_view text, std::string_view fileName);
};
