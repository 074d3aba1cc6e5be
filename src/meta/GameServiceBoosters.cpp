// The game service's booster part: the catalogue, price and payment, and opening the offer and
// the explanation popups.

#include "meta/GameService.h"

#include "engine/core/Log.h"
#include "gameplay/boosters/Booster.h"
#include "gameplay/boosters/BoosterConfig.h"
#include "gameplay/boosters/BoosterTutorial.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/CatalogueLoad.h"
#include "meta/UserDataService.h"

#include <algorithm>

namespace {

// Opens the offer for `config`; the answer is (success, how it was paid). With no entry or no
// screen to show it on, it answers "declined" at once, so a caller that paused play resumes.
void OpenOffer(const BoosterConfig* config, std::string_view id,
               std::function<void(bool, BoostItemType)> answer) {
    GUIManager* screens = GUIManager::Get();
    if (!config || !screens) {
        // The log and the answer both happen inside this call, so a caller must be ready for its
        // callback to run before its own Show method returns.
        engine::Debug::LogError("[GameService] Cannot offer the booster {}: {}", id,
                                config ? "there is no screen manager" : "it has no entry");
        answer(false, BoostItemType::Undefined);
        return;
    }
    Booster::Data data;
    data.booster = config;
    data.icon = config->icon;
    data.description = config->description;
    // Each handler holds its own copy of the answer, because the popup may call it long after this
    // function has returned. Using reports how the booster was paid; skipping reports Undefined,
    // the same as an offer that never opened.
    data.OnUse = [answer](BoostItemType type) { answer(true, type); };
    data.OnSkip = [answer] { answer(false, BoostItemType::Undefined); };
    // A refused show leaves no popup to press a button on, so the decline has to be sent from here
    // or the caller would wait without end.
    if (!screens->ShowGUI(GUIName::GUI_BoosterHandler, {data})) {
        engine::Debug::LogError("[GameService] The booster offer for {} cannot be shown", id);
        answer(false, BoostItemType::Undefined);
    }
}

} // namespace

BoosterConfigAsset* GameService::boosterConfigAsset() {
    // The pointer can be null after a failed load, which is why the methods below test the
    // catalogue before looking up an entry.
    return LoadCatalogueOnce(boosters_, boostersFailed_, "booster");
}

void GameService::SetBoosterConfigAsset(std::shared_ptr<BoosterConfigAsset> boosters) {
    boosters_ = std::move(boosters);
    // The flag tells of a failed load of the earlier catalogue, so it is cleared along with that
    // catalogue.
    boostersFailed_ = false;
}

int GameService::GetBoosterPrice(const BoosterConfig* config) {
    if (!config || config->prices.empty()) return 0;
    const UserDataService* player = UserDataService::Instance();
    // Without a player record the booster is priced as if never used.
    const int used = player ? player->GetBoosterUsedTime(config->id) : 0;
    const int last = static_cast<int>(config->prices.size()) - 1;
    // The use count picks the price and the last price repeats for ever. With prices 1, 2, 3 the
    // last index is 2: 0 uses gives 1, 1 use gives 2, and 5 uses is cut to index 2 and gives 3. A
    // negative count is raised to 0.
    return config->prices[static_cast<size_t>(std::min(std::max(used, 0), last))];
}

bool GameService::UseBooster(const BoosterConfig* config) {
    UserDataService* player = UserDataService::Instance();
    // The developer's debug mode pays nothing, but the use still counts.
    if (DebugMode()) {
        // With debug mode on the result is true even without an entry or a player; only the
        // counting is left out then.
        if (config && player) player->AddBoosterUsedTime(config->id);
        return true;
    }
    if (!config || !player) return false;
    // The price is read before the use is counted, so this use pays the price for the uses made so
    // far. A failed payment returns before the count moves, and the next try costs the same.
    if (!player->UseTicket(GetBoosterPrice(config))) return false;
    player->AddBoosterUsedTime(config->id);
    return true;
}

void GameService::ShowUndoBooster(BoosterAnswer callback) {
    const BoosterConfigAsset* catalogue = boosterConfigAsset();
    const BoosterConfig* config =
        catalogue ? catalogue->GetBoosterConfig(BoosterConfig::UNDO) : nullptr;
    // BoosterAnswer has no place for the payment type, so it is dropped here. The entry is
    // captured as a plain pointer that owns nothing, so it must stay alive until the popup
    // answers; it is null when the catalogue had no such entry.
    OpenOffer(config, BoosterConfig::UNDO, [callback, config](bool success, BoostItemType) {
        if (callback) callback(success, config);
    });
}

void GameService::ShowUnscrewBooster(BoosterAnswer callback) {
    const BoosterConfigAsset* catalogue = boosterConfigAsset();
    const BoosterConfig* config =
        catalogue ? catalogue->GetBoosterConfig(BoosterConfig::UNSCREW) : nullptr;
    OpenOffer(config, BoosterConfig::UNSCREW, [callback, config](bool success, BoostItemType) {
        if (callback) callback(success, config);
    });
}

void GameService::ShowUnlockHoleBooster(BoosterAnswer callback) {
    const BoosterConfigAsset* catalogue = boosterConfigAsset();
    const BoosterConfig* config =
        catalogue ? catalogue->GetBoosterConfig(BoosterConfig::UNLOCK_HOLE) : nullptr;
    OpenOffer(config, BoosterConfig::UNLOCK_HOLE, [callback, config](bool success, BoostItemType) {
        if (callback) callback(success, config);
    });
}

void GameService::ShowRetryBooster(PaidBoosterAnswer callback,
                                   bool /*timeup: only the analytics events differ*/) {
    const BoosterConfigAsset* catalogue = boosterConfigAsset();
    const BoosterConfig* config =
        catalogue ? catalogue->GetBoosterConfig(BoosterConfig::RETRY) : nullptr;
    // The payment type is passed on as well; it is Undefined whenever success is false.
    OpenOffer(config, BoosterConfig::RETRY, [callback, config](bool success, BoostItemType type) {
        if (callback) callback(success, config, type);
    });
}

void GameService::ShowBonusBooster(PaidBoosterAnswer callback,
                                   bool /*timeup: only the analytics events differ*/) {
    const BoosterConfigAsset* catalogue = boosterConfigAsset();
    const BoosterConfig* config =
        catalogue ? catalogue->GetBoosterConfig(BoosterConfig::BONUS_60S) : nullptr;
    OpenOffer(config, BoosterConfig::BONUS_60S,
              [callback, config](bool success, BoostItemType type) {
                  if (callback) callback(success, config, type);
              });
}

void GameService::ShowBoosterTutorial(const std::string& id,
                                      std::function<void(const BoosterConfig* config)> callback) {
    const BoosterConfigAsset* catalogue = boosterConfigAsset();
    const BoosterConfig* config = catalogue ? catalogue->GetBoosterConfig(id) : nullptr;
    GUIManager* screens = GUIManager::Get();
    if (!config || !screens) {
        engine::Debug::LogError("[GameService] Cannot explain the booster {}: {}", id,
                                config ? "there is no screen manager" : "it has no entry");
        // A null entry tells the caller that no explanation was shown, while a normal close hands
        // back the entry itself. Either way the callback runs once the matter is settled, so
        // waiting play can go on.
        if (callback) callback(nullptr);
        return;
    }
    BoosterTutorial::Data data;
    data.booster = config;
    data.icon = config->icon;
    // Takes the entry's longer-lived teaching text, not the description that the offer popup
    // shows.
    data.description = config->tutotialDescription;
    data.OnClose = [callback, config] {
        if (callback) callback(config);
    };
    if (!screens->ShowGUI(GUIName::GUI_BoosterTutorialHandler, {data})) {
        engine::Debug::LogError("[GameService] The explanation of {} cannot be shown", id);
        if (callback) callback(nullptr);
    }
}
