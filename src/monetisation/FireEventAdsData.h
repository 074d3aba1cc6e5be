#pragma once
// What the analytics records of an advert request say about it.

#include <cstdint>
#include <string>

namespace RArereruza::Services {

struct FireEventAdsData {
    // "online" or "offline".
    std::string connection;
    std::string location;
    int accumulatedCount = 0;
    std::string reward;
    std::string mediation;
};

enum class AdType : uint8_t { Interstitial = 0, Reward = 1, Banner = 2 };

enum class BannerPosition { TOP = 1, BOTTOM = 2 };

} // namespace RArereruza::Services
