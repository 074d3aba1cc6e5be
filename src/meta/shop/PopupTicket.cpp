#include "meta/shop/PopupTicket.h"

#include "meta/shop/ShopTicketManager.h"

bool PopupTicket::Show(const RArereruza::GUI::GUIParams& parameter) {
    // The list is filled before the popup's first frame rather than when it starts.
    if (ShopTicketManager* shop = manager.get()) shop->Init();
    return GUIBase::Show(parameter);
}

void PopupTicket::OnCloseBtnClicked() {
    Hide({});
}
