#pragma once
// The time-up popup: buy 60 more seconds, buy a retry of the stage, or give up. Each purchase
// goes through the booster offer; the popup stays until one is paid for or the player gives up.

#include "engine/core/Object.h"
#include "framework/gui/GUIBase.h"
#include "meta/GameService.h"

#include <functional>
#include <optional>

namespace engine {
class Text;
}

class TimeUp : public RArereruza::GUI::GUIBase {
public:
    struct Data {
        std::function<void()> OnRetry, OnAddTime, OnSkip;
    };

    // The next ticket price of each purchase.
    engine::Ref<engine::Text> addTimePriceTxt;
    engine::Ref<engine::Text> retryPriceTxt;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;

    void OnRetryBtnClicked();
    void OnAddTimeBtnClicked();
    void OnCloseBtnClicked();

    const Data* data() const { return data_ ? &*data_ : nullptr; }

private:
    // The price labels for the player's current use counts.
    void RefreshPrices();
    // The offer's answer: on success runs the record's action and closes, else shows the prices
    // again and stays.
    GameService::PaidBoosterAnswer AnswerThen(std::function<void()> Data::*action);

    std::optional<Data> data_;
};
