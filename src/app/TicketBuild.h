#pragma once
#include "engine/core/Engine.h"
class TicketPanel;
class ShopTicketManager;
namespace tickets {
// The ticket counter: backer, ticket, balance label and plus button, about 300 x 110 on the
// 1080 x 1920 canvas; `location` is "home" or "ingame".
TicketPanel& AddTicketPanel(engine::Transform& parent, const char* location, engine::Vector2 anchor,
                            engine::Vector2 position);
// The shop list stretched over `parent`: a vertical scroll view holding the menu shop's placed
// items (VIP passes, remove-ads bundle, ticket packs — tickets decides the order and look).
ShopTicketManager& AddShopList(engine::Transform& parent);
} // namespace tickets
