// The shop catalogue; what it reads is looked up by position and by every product id.

#include "FuzzSupport.h"
#include "meta/shop/ShopTicketConfigAsset.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(fuzz::Text(data, size));
    const auto asset = ShopTicketConfigAsset::FromJson(text, "shop_ticket_config.json");
    if (!asset) return 0;
    const ShopTicketConfigAsset& shop = **asset;
    for (int i = -1; i <= static_cast<int>(shop.datas.size()); ++i)
        (void)shop.GetShopTicketItemData(i);
    for (const ShopTicketItemData& item : shop.datas)
        if (shop.GetShopTicketItemData(std::string_view(item.packageId)) == nullptr)
            __builtin_trap();
    return 0;
}
