#pragma once
// The booster catalogue: for each of the five boosters the offer and first-use texts, the icon
// and the escalating ticket prices. Loaded from assets/config/booster_config.json.

#include "engine/core/Result.h"
#include "engine/render/Sprite.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How an offer was paid.
enum class BoostItemType { Ticked = 0, Ads = 1, Undefined = 2 };

struct BoosterConfig {
    static constexpr std::string_view UNLOCK_HOLE = "UNLOCK_HOLE";
    static constexpr std::string_view BONUS_60S = "BONUS_60S";
    static constexpr std::string_view UNDO = "UNDO";
    static constexpr std::string_view UNSCREW = "UNSCREW";
    static constexpr std::string_view RETRY = "RETRY";
    // Every booster id, in the catalogue's order.
    static constexpr std::array<std::string_view, 5> BoosterIds = {UNLOCK_HOLE, BONUS_60S, UNDO,
                                                                   UNSCREW, RETRY};

    std::string id;
    // The offer popup's text.
    std::string description;
    // The first-use explanation's text.
    std::string tutotialDescription;
    engine::SpriteRef icon;
    std::string iconName;
    // Price of the first, second, ... use in a level; the last one repeats. Never empty.
    std::vector<int> prices;
};

class BoosterConfigAsset {
public:
    std::vector<BoosterConfig> configs;

    // The first entry with that id, or none.
    const BoosterConfig* GetBoosterConfig(std::string_view id) const;

    // The catalogue, or the problem naming the file and field.
    static engine::Result<std::shared_ptr<BoosterConfigAsset>>
    Load(std::string_view relativePath = "config/booster_config.json");
    static engine::Result<std::shared_ptr<BoosterConfigAsset>> FromJson(std::string_view text,
                                                                        std::string_view fileName);
};
