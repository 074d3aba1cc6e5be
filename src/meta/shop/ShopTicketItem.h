#pragma once
// One ticket pack of the shop: a buy button that also shows how many tickets the pack holds and
// the pack's icon.

#include "monetisation/IAPItem.h"

namespace engine {
class VisualStateSwitcher;
} // namespace engine

class ShopTicketItem : public IAPItem {
public:
    engine::Ref<engine::Text> ticketAmountTxt;
    // One state per pack icon, chosen by the entry's view index.
    engine::Ref<engine::VisualStateSwitcher> iconState;

    // The store item's set-up, the amount, the icon of the entry's view index, and a debug line
    // naming the entry.
    void Init(const ShopTicketItemData& data) override;
    // The same with the icon of `index`, and no line.
    void Init(const ShopTicketItemData& data, int index);

private:
    void ShowPack(const ShopTicketItemData& data, int icon);
};
