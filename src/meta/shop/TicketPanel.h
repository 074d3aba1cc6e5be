#pragma once
// The ticket counter on the menu ("home") and in play ("ingame"): the player's balance, kept up
// to date, and a plus button that opens the ticket shop.

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
} // namespace engine

class TicketPanel : public engine::Component {
public:
    engine::Ref<engine::Text> ticketText;
    // "home" or "ingame": where the counter is, for the shop's impression event.
    std::string location;

    // Shows `balance` with thousands separators.
    void Show(int balance);
    void OnAddBtnClicked();

    void Start() override;
    void OnDestroy() override;
};
