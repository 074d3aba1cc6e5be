/*
 * Fills a ticket pack's button, amount and icon. Both Init overloads go through ShowPack and
 * differ in where the icon state comes from: the entry itself, or the caller's index.
 */
#include "meta/shop/ShopTicketItem.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"

#include <nlohmann/json.hpp>

namespace {

// The ordered JSON type keeps the keys in the order written here, so the log line lists them that
// way.
nlohmann::ordered_json AsJson(const ShopTicketItemData& data) {
    return {{"id", data.id},
            {"ticketAmount", data.ticketAmount},
            {"removeAds", data.removeAds},
            {"price", data.price},
            {"packageId", data.packageId},
            {"analyticEventId", data.analyticEventId},
            {"viewIndex", data.viewIndex},
            {"vipDays", data.vipDays}};
}

} // namespace

void ShopTicketItem::Init(const ShopTicketItemData& data) {
    ShowPack(data, data.viewIndex);
    engine::Debug::Log("View index " + engine::DumpJson(AsJson(data)));
}

void ShopTicketItem::Init(const ShopTicketItemData& data, int index) {
    ShowPack(data, index);
}

void ShopTicketItem::ShowPack(const ShopTicketItemData& data, int icon) {
    // The base class is named explicitly because Init is virtual: a plain Init(data) would come
    // back to this class's override and recurse without end.
    IAPItem::Init(data);
    if (engine::Text* label = ticketAmountTxt.get())
        label->text = engine::NumberFormat::N0(static_cast<int64_t>(data.ticketAmount));
    if (engine::VisualStateSwitcher* state = iconState.get()) state->SetState(icon);
}
