#pragma once
// The booster offer popup: the booster's icon and text, and its ticket price on the use button.
// Paying answers the opener with the payment type; closing answers that it was declined.

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "framework/gui/GUIBase.h"
#include "gameplay/boosters/BoosterConfig.h"

#include <cstdint>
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
    // The ticket button, centred alone or beside the watch button.
    engine::Ref<engine::SceneObject> useBtn;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    void Hide(const RArereruza::GUI::GUIParams& parameter) override;

    // Pays with tickets; short of tickets, the ticket shop opens over the offer.
    void OnUseBtnClicked();
    void OnCloseBtnClicked();
    // Pays with a rewarded advert; only an advert watched to the end pays.
    void OnWatchBtnClicked();

    // The advert placement of a booster's offer: "ad_rewarded_boost_undo" for "UNDO", "booster"
    // for an id without one of its own.
    static std::string AdPlacement(const BoosterConfig* booster);

    // The use button's label: "USE (1,000)" for a price of 1000.
    static std::string PriceLabel(int price);
    // The offer's title for a booster id: "UNLOCK HOLE" for "UNLOCK_HOLE".
    static std::string DisplayName(std::string_view id);

    const Data* data() const { return data_ ? &*data_ : nullptr; }

private:
    // The price label shakes when the player cannot pay.
    void ShakePrice();
    void ShowTickets(int balance);

    // Runs when the advert of `request` was watched: the offer is paid when it is still the one
    // on screen in the level it was opened in; otherwise the booster goes to the player's stock.
    static void OnAdvertWatched(engine::Ref<Booster> self, uint64_t request, std::string id,
                                engine::Ref<engine::Component> level, bool inLevel);
    // Places the use and watch buttons for whether adverts can be watched.
    void ArrangeButtons(bool withAdvert);

    std::optional<Data> data_;
    // Counts the offers shown and adverts asked for, so a late advert knows it is stale.
    uint64_t request_ = 0;
};
