/*
 * Fills and runs a popup that offers one booster for tickets or for a rewarded advert. Showing it
 * stores a copy of the offer's record, lays out its buttons and follows the ticket balance until
 * it is hidden. The use button spends through the game service and then calls the record's
 * callback; when the spend is refused, the ticket popup opens and the price shakes. An advert's
 * reward arrives later through a callback, so a request counter, raised by each showing and each
 * watch tap, tells whether the offer it was watched for is still the one on screen.
 */
#include "gameplay/boosters/Booster.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"
#include "monetisation/AdsService.h"

#include <fmt/format.h>

using RArereruza::GUI::FirstParam;
using RArereruza::GUI::GUIParams;

namespace {
constexpr float kShakeSeconds = 0.45f;
constexpr float kShakeStrength = 0.18f;
constexpr int kShakeVibrato = 24;
// The use and watch buttons: one centred, or the two side by side.
constexpr engine::Vector2 kWideButton{520, 150};
constexpr engine::Vector2 kHalfButton{350, 150};
constexpr float kHalfButtonX = 188;
constexpr float kButtonY = 150;

using RArereruza::Services::AdsService;

// Adverts can be asked for: the advert service has started.
bool AdvertsAvailable() {
    const AdsService* ads = AdsService::InstanceOrNull();
    return ads && ads->isAdsInit && ads->Ads();
}

// The player's stock of a booster; boosters without one have none.
int Stock(const UserDataService& player, std::string_view id) {
    // Only these three ids have a stock. The 0 for every other id is what lets OnAdvertWatched see
    // that a grant changed nothing.
    if (id == BoosterConfig::UNDO) return player.boosterUndo();
    if (id == BoosterConfig::UNSCREW) return player.boosterUnscrew();
    if (id == BoosterConfig::RETRY) return player.boosterReplay();
    return 0;
}

// A missing object, or one without a RectTransform, is skipped, so ArrangeButtons can pass on
// whatever it found.
void Place(engine::SceneObject* button, engine::Vector2 position, engine::Vector2 size) {
    if (!button) return;
    if (auto* area = button->GetComponent<engine::RectTransform>()) {
        area->SetAnchoredPosition(position);
        area->SetSizeDelta(size);
    }
}
} // namespace

// A null booster and an id without its own entry both fall back to the general "booster"
// placement.
std::string Booster::AdPlacement(const BoosterConfig* booster) {
    if (!booster) return "booster";
    const std::string_view id = booster->id;
    if (id == BoosterConfig::UNLOCK_HOLE) return "ad_rewarded_boost_bonushole";
    if (id == BoosterConfig::UNDO) return "ad_rewarded_boost_undo";
    if (id == BoosterConfig::BONUS_60S) return "ad_rewarded_boost_timeup_60sec";
    if (id == BoosterConfig::UNSCREW) return "ad_rewarded_boost_unscrew";
    if (id == BoosterConfig::RETRY) return "ad_rewarded_boost_retry";
    return "booster";
}

std::string Booster::PriceLabel(int price) {
    // The format's N0 is the engine's thousands-separated whole number.
    return fmt::format("USE ({0})", engine::NumberFormat::N0(static_cast<int64_t>(price)));
}

// Works on its own copy of the id, so the underscores are replaced only in the title and the
// config's id stays usable for comparisons.
std::string Booster::DisplayName(std::string_view id) {
    if (id == BoosterConfig::BONUS_60S) return "+60 SECONDS";
    std::string name(id);
    for (char& c : name)
        if (c == '_') c = ' ';
    return name;
}

bool Booster::Show(const GUIParams& parameter) {
    const Data* incoming = FirstParam<Data>(parameter);
    // Opening without a record clears the last one, so a use tap cannot act on an earlier offer;
    // the labels filled below then keep their previous contents.
    data_ = incoming ? std::optional<Data>(*incoming) : std::nullopt;
    // Makes any advert still playing for an earlier showing out of date: one started as request 4
    // no longer matches once this makes it 5.
    ++request_;
    ArrangeButtons(AdvertsAvailable());
    if (data_) {
        if (engine::Image* image = icon.get()) image->sprite = data_->icon;
        if (engine::Text* label = descriptionTxt.get()) label->text = data_->description;
        if (engine::Text* title = titleTxt.get(); title && data_->booster)
            title->text = DisplayName(data_->booster->id);
        GameService* service = GameService::Instance();
        // Without a game service the price is 0 and the button reads "USE (0)".
        const int price = service ? service->GetBoosterPrice(data_->booster) : 0;
        if (engine::Text* label = priceTxt.get()) label->text = PriceLabel(price);
    }
    if (UserDataService* player = UserDataService::Instance()) {
        // The balance is written once here because the handler below runs only on later changes.
        // Hide removes that handler by the same owner.
        ShowTickets(player->Ticket());
        // Tickets bought in the shop this offer opens show at once.
        player->OnTicketChanged.Add(*this, [this](int balance) { ShowTickets(balance); });
    }
    return GUIBase::Show(parameter);
}

void Booster::ShowTickets(int balance) {
    if (engine::Text* label = ticketTxt.get())
        label->text = engine::NumberFormat::N0(static_cast<int64_t>(balance));
}

void Booster::Hide(const GUIParams& parameter) {
    if (UserDataService* player = UserDataService::InstanceOrNull())
        player->OnTicketChanged.Remove(*this);
    if (engine::Text* label = priceTxt.get()) engine::Tweens::Kill(&label->transform(), true);
    GUIBase::Hide(parameter);
}

// The callback runs before the popup hides. A missing service takes the same path as a refused
// spend: the popup stays open with its record, so the player can try again.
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
    if (GUIManager* screens = GUIManager::Get()) screens->ShowGUI(GUIName::GUI_PopupTicketHandler);
    ShakePrice();
}

void Booster::OnCloseBtnClicked() {
    // Copied out first, so the callback stays valid even if it replaces the record. Closing
    // without a record just hides the popup.
    const std::function<void()> onSkip = data_ ? data_->OnSkip : nullptr;
    if (onSkip) onSkip();
    Hide({});
}

void Booster::ArrangeButtons(bool withAdvert) {
    if (engine::SceneObject* watch = watchBtn.get()) watch->SetActive(withAdvert);
    // The price and its ticket move closer together on the narrower button.
    engine::SceneObject* price = priceTxt ? &priceTxt->gameObject() : nullptr;
    // Found by name under the use button; if that child is renamed, the ticket icon is no longer
    // moved with the layout.
    engine::Transform* ticket = useBtn ? useBtn->transform().Find("Ticket") : nullptr;
    engine::SceneObject* ticketIcon = ticket ? &ticket->gameObject() : nullptr;
    if (withAdvert) {
        // The buttons sit at -188 and 188, 376 apart; at 350 wide each, that leaves a gap of 26
        // between them.
        Place(useBtn.get(), {-kHalfButtonX, kButtonY}, kHalfButton);
        Place(watchBtn.get(), {kHalfButtonX, kButtonY}, kHalfButton);
        // Price and ticket are 22 apart here (-40 and -62), against 50 in the wide layout (-50 and
        // -100).
        Place(price, {-40, 8}, {210, 100});
        Place(ticketIcon, {-62, 8}, {64, 48});
    } else {
        Place(useBtn.get(), {0, kButtonY}, kWideButton);
        Place(price, {-50, 8}, {340, 100});
        Place(ticketIcon, {-100, 8}, {64, 48});
    }
}

void Booster::OnWatchBtnClicked() {
    AdsService* ads = AdsService::InstanceOrNull();
    if (!ads) return;
    const BoosterConfig* booster = data_ ? data_->booster : nullptr;
    const std::string placement = AdPlacement(booster);
    const uint64_t request = ++request_;
    engine::Ref<engine::Component> level(GameManager::instance.get());
    // An empty reference alone could mean either that no level was running or that the level has
    // since gone. This flag keeps the two apart, so an advert watched outside a level is not taken
    // for one whose level ended.
    const bool inLevel = static_cast<bool>(level);
    // The id is captured as a string of its own, since the record it came from may be replaced
    // before the advert ends.
    ads->ShowRewardVideo([self = engine::Ref<Booster>(this), request,
                          id = booster ? booster->id : std::string(), level,
                          inLevel] { OnAdvertWatched(self, request, id, level, inLevel); },
                         {}, {}, {}, placement, placement);
}

// Static and given a reference to the popup, so the reward can still be granted when the popup no
// longer exists.
void Booster::OnAdvertWatched(engine::Ref<Booster> self, uint64_t request, std::string id,
                              engine::Ref<engine::Component> level, bool inLevel) {
    Booster* popup = self.get();
    const bool current = popup && popup->request_ == request && popup->data_ &&
                         popup->gameObject().activeInHierarchy() && (!inLevel || level);
    if (current) {
        const std::function<void(BoostItemType)> onUse = popup->data_->OnUse;
        if (onUse) onUse(BoostItemType::Ads);
        popup->Hide({});
        return;
    }
    // The player left the offer (or its level) while the advert played: a booster with a stock
    // is kept for later, one without has nothing left to act on.
    UserDataService* player = UserDataService::Instance();
    const int before = player ? Stock(*player, id) : 0;
    if (player) player->AddBooster(id, 1);
    // Comparing the stock before and after shows whether the grant counted: 2 undos becoming 3 is
    // kept and saved, while a booster without a stock reads 0 both times and saves nothing.
    const bool kept = player && Stock(*player, id) > before;
    engine::Debug::Log("[Booster] The advert for {0} ended after its offer closed: {1}", id,
                       kept ? "one added to the stock" : "nothing to grant");
    if (player && kept) player->Save(true);
}

void Booster::ShakePrice() {
    engine::Text* label = priceTxt.get();
    if (!label) return;
    engine::Transform& t = label->transform();
    // Ends a shake still running, so quick repeated taps do not leave two tweens driving the same
    // scale.
    engine::Tweens::Kill(&t, true);
    engine::DOShakeScale(t, kShakeSeconds, kShakeStrength, kShakeVibrato);
}
