#pragma once
// The ticket shop as a popup, over the menu or over play (and over the booster offer that finds
// the player short of tickets).

#include "framework/gui/GUIBase.h"
#include "framework/gui/GUIHandlerBase.h"

class ShopTicketManager;

class PopupTicket : public RArereruza::GUI::GUIBase {
public:
    engine::Ref<ShopTicketManager> manager;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    void OnCloseBtnClicked();
};

class PopupTicketHandler : public RArereruza::GUI::GUIHandlerBase {};
