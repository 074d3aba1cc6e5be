#pragma once
// Hides its object a moment after the player becomes advert-free.

#include "engine/core/Component.h"

class HideWhenRemoveAds : public engine::Component {
public:
    static constexpr float kDelay = 0.1f;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
};
