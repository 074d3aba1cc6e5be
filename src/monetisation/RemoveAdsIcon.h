#pragma once
// The menu's remove-adverts button: gone once the player is advert-free; a press opens the
// remove-ads popup.

#include "engine/core/Component.h"

class RemoveAdsIcon : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
    void OnPressed();
};
