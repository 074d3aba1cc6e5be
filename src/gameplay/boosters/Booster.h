#pragma once
// The booster offer popup: the booster's icon and text, and its ticket price on the use button.
// Paying answers the opener with the payment type; closing answers that it was declined.

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "framework/gui/GUIBase.h"
#include "gameplay/boosters/BoosterConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Text;
} // namespace engine

class Booster : public RArereruza::GUI::GUIBase {
public:
    struct Data {
        const BoosterConfig* booster = nullptr;
        engine::SpriteRef icon;
        std::string description;
        std::function<void(BoostItemType)> OnUse;
        std::function<void()> OnSkip;
    };

    engine::Ref<engine::Text> titleTxt;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> descriptionTxt;
    engine::Ref<engine::Text> priceTxt;
    // The player's tickets beside the price.
    engine::Ref<engine::Text> ticketTxt;
    // Paying with a rewarded advert; hidden while the game has no advert service.
    engine::Ref<engine::SceneObject> watchBtn;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    void Hide(const RArereruza::GUI::GUIParams& parameter) override;

    // Pays with tickets; short of tickets, the ticket shop opens over the offer.
    void OnUseBtnClicked();
    void OnCloseBtnClicked();

    // The use button's label: "USE (1,000)" for a price of 1000.
    static std::string PriceLabel(int price);
    // The offer's title for a booster id: "UNLOCK HOLE" for "UNLOCK_HOLE".
    static std::string DisplayName(std::string_view id);

    const Data* data() const { return data_ ? &*data_ : nullptr; }

private:
    // The price label shakes when the player cannot pay.
    void ShakePrice();

    std::optional<Data> data_;
};
