#pragma once
// The ticket shop as a popup, over the menu or over play (and over the booster offer that finds
// the player short of tickets).

#include "framework/gui/GUIBase.h"
#include "framework/gui/GUIHandlerBase.h"

#include <functional>
#include <optional>

class ShopTicketManager;

class PopupTicket : public RArereruza::GUI::GUIBase {
public:
    struct Data {
        // Runs once when the popup hides.
        std::function<void()> OnClose;
    };

    engine::Ref<ShopTicketManager> manager;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    void Hide(const RArereruza::GUI::GUIParams& parameter) override;
    void OnCloseBtnClicked();

private:
    std::optional<Data> data_;
};

class PopupTicketHandler : public RArereruza::GUI::GUIHandlerBase {};
