#pragma once
// A VIP or purchase icon of the menu; with CheckRemoveAd it goes once the player is advert-free.

#include "engine/core/Component.h"

class IAPIcon : public engine::Component {
public:
    bool CheckRemoveAd = false;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
    // The VIP icon's press.
    void OnVipPressed();
};
