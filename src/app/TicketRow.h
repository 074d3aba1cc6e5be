#pragma once
// The rows of the ticket shop, shared by the menu's shop list and the ticket popup.

#include "engine/core/Engine.h"

class ShopTicketManager;

namespace tickets {

// The size of one row on the 1080 x 1920 canvas.
inline constexpr engine::Vector2 kRowSize{860, 200};

// One ticket pack (a ShopTicketItem) on `root`: its icon, amount, and buy button. Six icon
// states, one per pack size.
void BuildTicketPackRow(engine::SceneObject& root);

// Makes `view` a clipped vertical list that scrolls on drags, with the shop on it: items made
// from the pack row go into its content, `spacing` apart and `padding` in from its ends.
ShopTicketManager& MakeScrollingShop(engine::SceneObject& view, float spacing, float padding);

} // namespace tickets
