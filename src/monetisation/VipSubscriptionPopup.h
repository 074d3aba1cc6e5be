#pragma once
// The VIP subscription's state: the daily bonus (which pays its tickets each time it shows), a
// pass just bought, or a pass run out with the ways to buy again.

#include "engine/ui/Button.h"
#include "framework/gui/GUIBase.h"
#include "monetisation/IAPItem.h"

#include <functional>
#include <vector>

class VipSubscriptionPopup : public RArereruza::GUI::GUIBase {
public:
    static constexpr int DAILY_TICKET_BONUS = 6;
    enum class ContentType { DailyBonus = 0, ActiveVipSuccess = 1, VipExpired = 2 };

    // One page per content type, in enum order.
    std::vector<engine::Ref<engine::SceneObject>> contentsRoot;
    engine::Ref<engine::Button> btnPlayAfterActiveVip, btnBuyAgain, btnOtherPlans;
    // Buys a VIP pass while the menu has no shop to show them in.
    engine::Ref<IAPItem> passItem;

    // The main menu's go-home action and its focus on the shop's VIP pass; until the menu sets
    // them, going home closes the popup and the focus buys the pass from here.
    static inline std::function<void()> tryActiveHome;
    static inline std::function<void()> focusShopVipPass;

    // Shows the popup through the screen manager with that content.
    static void Open(ContentType type);

    void Start() override;
    // The first parameter is the ContentType; DailyBonus when none is given.
    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    void OnCloseBtnClicked();
    void FocusShopVipPass();

    ContentType shown() const { return shown_; }

private:
    ContentType shown_ = ContentType::DailyBonus;
};
