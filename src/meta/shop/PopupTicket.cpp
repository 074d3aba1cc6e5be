#include "meta/shop/PopupTicket.h"

#include "meta/shop/ShopTicketManager.h"

#include <utility>

using RArereruza::GUI::FirstParam;

bool PopupTicket::Show(const RArereruza::GUI::GUIParams& parameter) {
    const Data* given = FirstParam<Data>(parameter);
    data_ = given ? std::optional<Data>(*given) : std::nullopt;
    // The list is filled before the popup's first frame rather than when it starts.
    if (ShopTicketManager* shop = manager.get()) shop->Init();
    return GUIBase::Show(parameter);
}

void PopupTicket::Hide(const RArereruza::GUI::GUIParams& parameter) {
    std::function<void()> onClose = data_ ? std::move(data_->OnClose) : nullptr;
    data_.reset();
    GUIBase::Hide(parameter);
    if (onClose) onClose();
}

void PopupTicket::OnCloseBtnClicked() {
    Hide({});
}
