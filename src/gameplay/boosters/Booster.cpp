/*
 * Fills the offer popup from the record passed to Show, keeps a copy of it and turns the two
 * buttons into that record's callbacks. The use button asks the game service for payment first:
 * success runs OnUse and hides the popup, failure opens the ticket screen and shakes the price.
 * Without a record the use button does nothing, while the close button still hides the popup.
 */
#include "gameplay/boosters/Booster.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/Text.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"

#include <fmt/format.h>

using RArereruza::GUI::FirstParam;
using RArereruza::GUI::GUIParams;

namespace {
constexpr float kShakeSeconds = 0.45f;
constexpr float kShakeStrength = 0.18f;
constexpr int kShakeVibrato = 24;
} // namespace

std::string Booster::PriceLabel(int price) {
    // The format's N0 is the engine's thousands-separated whole number.
    return fmt::format("USE ({0})", engine::NumberFormat::N0(static_cast<int64_t>(price)));
}

std::string Booster::DisplayName(std::string_view id) {
    // Swapping underscores alone would give "BONUS 60S", so this id has its own title.
    if (id == BoosterConfig::BONUS_60S) return "+60 SECONDS";
    std::string name(id);
    for (char& c : name)
        if (c == '_') c = ' ';
    return name;
}

bool Booster::Show(const GUIParams& parameter) {
    const Data* incoming = FirstParam<Data>(parameter);
    // Opening without a record drops the previous one, so its callbacks cannot run for a later
    // offer.
    data_ = incoming ? std::optional<Data>(*incoming) : std::nullopt;
    if (data_) {
        if (engine::Image* image = icon.get()) image->sprite = data_->icon;
        if (engine::Text* label = descriptionTxt.get()) label->text = data_->description;
        if (engine::Text* title = titleTxt.get(); title && data_->booster)
            title->text = DisplayName(data_->booster->id);
        GameService* service = GameService::Instance();
        // With no game service the price falls back to 0 and the label reads "USE (0)".
        const int price = service ? service->GetBoosterPrice(data_->booster) : 0;
        if (engine::Text* label = priceTxt.get()) label->text = PriceLabel(price);
    }
    if (engine::Text* label = ticketTxt.get())
        if (UserDataService* player = UserDataService::Instance())
            label->text = engine::NumberFormat::N0(static_cast<int64_t>(player->Ticket()));
    return GUIBase::Show(parameter);
}

void Booster::Hide(const GUIParams& parameter) {
    if (engine::Text* label = priceTxt.get()) engine::Tweens::Kill(&label->transform(), true);
    GUIBase::Hide(parameter);
}

void Booster::OnUseBtnClicked() {
    if (!data_) return;
    GameService* service = GameService::Instance();
    if (service && service->UseBooster(data_->booster)) {
        // The answer may open this popup again with a new record, so it runs from a copy.
        const std::function<void(BoostItemType)> onUse = data_->OnUse;
        if (onUse) onUse(BoostItemType::Ticked);
        Hide({});
        return;
    }
    // A missing service ends here too. The offer stays open with its record, so the player can try
    // again.
    if (GUIManager* screens = GUIManager::Get()) screens->ShowGUI(GUIName::GUI_PopupTicketHandler);
    ShakePrice();
}

void Booster::OnCloseBtnClicked() {
    // Copied so that a handler which replaces data_ does not destroy the function while it runs.
    const std::function<void()> onSkip = data_ ? data_->OnSkip : nullptr;
    if (onSkip) onSkip();
    Hide({});
}

void Booster::ShakePrice() {
    engine::Text* label = priceTxt.get();
    if (!label) return;
    engine::Transform& t = label->transform();
    // An earlier shake is ended first, so quick repeated taps do not run two shakes on the same
    // scale.
    engine::Tweens::Kill(&t, true);
    engine::DOShakeScale(t, kShakeSeconds, kShakeStrength, kShakeVibrato);
}
