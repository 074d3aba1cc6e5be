/*
 * Keeps a copy of the caller's actions from one Show to the next. The retry and add-time clicks
 * hand GameService an answer built by AnswerThen, which later picks the matching action from that
 * copy, while closing runs OnSkip directly. The action runs before Hide, and an empty one still
 * lets the popup close.
 */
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
    // The lambda above uses service unchecked, so this return must stay ahead of both calls.
    if (!service) return;
    show(addTimePriceTxt.get(), BoosterConfig::BONUS_60S);
    show(retryPriceTxt.get(), BoosterConfig::RETRY);
}

GameService::PaidBoosterAnswer TimeUp::AnswerThen(std::function<void()> Data::*action) {
    // The answer may arrive after the popup has gone, so it holds a Ref and tests it rather than
    // capturing a bare this.
    engine::Ref<TimeUp> self(this);
    return [self, action](bool success, const BoosterConfig*, BoostItemType) {
        TimeUp* popup = self.get();
        if (!popup) return;
        if (!success) {
            popup->RefreshPrices();
            return;
        }
        // Copied because the action may show this popup again, which replaces data_ and would
        // destroy the function while it runs.
        const std::function<void()> run = popup->data_ ? (*popup->data_).*action : nullptr;
        if (run) run();
        popup->Hide({});
    };
}

void TimeUp::OnRetryBtnClicked() {
    if (GameService* service = GameService::Instance())
        service->ShowRetryBooster(AnswerThen(&Data::OnRetry), true);
}

void TimeUp::OnAddTimeBtnClicked() {
    if (GameService* service = GameService::Instance())
        service->ShowBonusBooster(AnswerThen(&Data::OnAddTime), true);
}

void TimeUp::OnCloseBtnClicked() {
    const std::function<void()> onSkip = data_ ? data_->OnSkip : nullptr;
    if (onSkip) onSkip();
    Hide({});
}
