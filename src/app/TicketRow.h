#pragma once
// The rows of the ticket shop, shared by the menu's shop list and the ticket popup.

#include "engine/core/Engine.h"

namespace tickets {

// The size of one row on the 1080 x 1920 canvas.
inline constexpr engine::Vector2 kRowSize{860, 200};

// One ticket pack (a ShopTicketItem) on `root`: its icon, amount, and buy button. Six icon
// states, one per pack size.
void BuildTicketPackRow(engine::SceneObject& root);

} // namespace tickets
