#pragma once
// The VIP pass row of the shop: a buy button with a line for its bonus tickets.

#include "monetisation/IAPItem.h"

class ShopVipPassItem : public IAPItem {
public:
    engine::Ref<engine::Text> txtBonusTicket;
};
