/*
 * Shows one page of VIP content, pays the daily tickets with the daily page, and sends the buttons
 * on to the menu's hooks or, while those are unset, to a fallback of its own. Open passes the
 * content type through the screen manager to Show, which picks the page; Start wires the buttons.
 */
#include "monetisation/VipSubscriptionPopup.h"

#include "engine/core/SceneObject.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/UserDataService.h"
#include "meta/shop/ShopTicketConfigAsset.h"
#include "monetisation/IAPService.h"

using RArereruza::GUI::FirstParam;

void VipSubscriptionPopup::Open(ContentType type) {
    if (GUIManager* screens = GUIManager::Get())
        screens->ShowGUI(GUIName::GUI_VipSubscriptionPopupHandler, {type});
}

void VipSubscriptionPopup::Start() {
    if (btnPlayAfterActiveVip)
        btnPlayAfterActiveVip->onClick.Add(*this, [this] {
            if (tryActiveHome)
                tryActiveHome();
            else
                Hide({});
        });
    if (btnBuyAgain)
        btnBuyAgain->onClick.Add(*this, [this] {
            Hide({});
            FocusShopVipPass();
        });
    if (btnOtherPlans) btnOtherPlans->onClick.Add(*this, [this] { FocusShopVipPass(); });
}

bool VipSubscriptionPopup::Show(const RArereruza::GUI::GUIParams& parameter) {
    const ContentType* given = FirstParam<ContentType>(parameter);
    shown_ = given ? *given : ContentType::DailyBonus;
    // Pages are matched by index: VipExpired is 2, so contentsRoot[2] goes on and the rest off.
    // Empty slots are skipped.
    for (size_t i = 0; i < contentsRoot.size(); ++i)
        if (contentsRoot[i])
            contentsRoot[i]->SetActive(static_cast<int>(i) == static_cast<int>(shown_));
    // Nothing here remembers an earlier payment, so whoever opens the daily page, also by giving
    // no parameter, decides how often it pays.
    if (shown_ == ContentType::DailyBonus)
        if (UserDataService* player = UserDataService::Instance())
            player->AddTicket(DAILY_TICKET_BONUS);
    return GUIBase::Show(parameter);
}

void VipSubscriptionPopup::OnCloseBtnClicked() {
    Hide({});
}

void VipSubscriptionPopup::FocusShopVipPass() {
    if (focusShopVipPass) {
        focusShopVipPass();
        return;
    }
    IAPService* service = IAPService::Instance();
    if (!passItem || !service) return;
    // The pass last bought, else the first pass of the catalogue.
    const auto& vip = UserDataService::Instance()->UserData().vipSubscriptionData;
    const ShopTicketItemData* entry = vip ? service->EntryOf(vip->lastVipBundleId) : nullptr;
    // An id without an entry, or an entry without VIP days, falls back to the first catalogue
    // entry that has some.
    if (!entry || entry->vipDays <= 0) {
        entry = nullptr;
        if (const ShopTicketConfigAsset* catalogue = service->Catalogue())
            for (const ShopTicketItemData& e : catalogue->datas)
                if (e.vipDays > 0) {
                    entry = &e;
                    break;
                }
    }
    if (!entry) return;
    passItem->Init(*entry);
    passItem->CodelessBuy();
}
