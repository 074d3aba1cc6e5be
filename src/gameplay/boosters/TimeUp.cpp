#include "gameplay/boosters/TimeUp.h"

#include "engine/ui/NumberFormat.h"
#include "engine/ui/Text.h"
#include "gameplay/boosters/BoosterConfig.h"
#include "meta/GameService.h"

using RArereruza::GUI::FirstParam;
using RArereruza::GUI::GUIParams;

bool TimeUp::Show(const GUIParams& parameter) {
    const Data* incoming = FirstParam<Data>(parameter);
    data_ = incoming ? std::optional<Data>(*incoming) : std::nullopt;
    RefreshPrices();
    return GUIBase::Show(parameter);
}

void TimeUp::RefreshPrices() {
    GameService* service = GameService::Instance();
    BoosterConfigAsset* catalogue = service ? service->boosterConfigAsset() : nullptr;
    auto show = [&](engine::Text* label, std::string_view id) {
        if (!label) return;
        const BoosterConfig* config = catalogue ? catalogue->GetBoosterConfig(id) : nullptr;
        label->text =
            engine::NumberFormat::N0(static_cast<int64_t>(service->GetBoosterPrice(config)));
    };
    if (!service) return;
    show(addTimePriceTxt.get(), BoosterConfig::BONUS_60S);
    show(retryPriceTxt.get(), BoosterConfig::RETRY);
}

void TimeUp::OnRetryBtnClicked() {
    GameService* service = GameService::Instance();
    if (!service) return;
    engine::Ref<TimeUp> self(this);
    service->ShowRetryBooster(
        [self](bool success, const BoosterConfig*, BoostItemType) {
            TimeUp* popup = self.get();
            if (!popup) return;
            if (!success) {
                popup->RefreshPrices();
                return;
            }
            const std::function<void()> onRetry = popup->data_ ? popup->data_->OnRetry : nullptr;
            if (onRetry) onRetry();
            popup->Hide({});
        },
        true);
}

void TimeUp::OnAddTimeBtnClicked() {
    GameService* service = GameService::Instance();
    if (!service) return;
    engine::Ref<TimeUp> self(this);
    service->ShowBonusBooster(
        [self](bool success, const BoosterConfig*, BoostItemType) {
            TimeUp* popup = self.get();
            if (!popup) return;
            if (!success) {
                popup->RefreshPrices();
                return;
            }
            const std::function<void()> onAddTime =
                popup->data_ ? popup->data_->OnAddTime : nullptr;
            if (onAddTime) onAddTime();
            popup->Hide({});
        },
        true);
}

void TimeUp::OnCloseBtnClicked() {
    const std::function<void()> onSkip = data_ ? data_->OnSkip : nullptr;
    if (onSkip) onSkip();
    Hide({});
}
