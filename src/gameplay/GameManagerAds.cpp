// The play controller's adverts: the interstitial pacing after a hard win.

#include "gameplay/GameManager.h"

#include "analytics/FirebaseConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "meta/GameService.h"
#include "monetisation/AdsService.h"

#include <chrono>
#include <cmath>

using RArereruza::Services::AdsService;

namespace {

// Whole levels between two interstitials under the spacing rule; at least one.
int SpaceOf(float space) {
    if (!std::isfinite(space) || space < 1) return 1;
    return space > 1000000 ? 1000000 : static_cast<int>(std::lround(space));
}

// The spacing rule: outside its range of levels every level may show one; inside, every
// `space`-th level counted from the range's start, and never twice for the same level.
bool PassedSpace(const AdSpaceConfig& rule, int level, int lastLevel) {
    if (level == lastLevel) return false;
    if (level < rule.level_start || level > rule.level_end) return true;
    return (level - rule.level_start) % SpaceOf(rule.space) == 0;
}

} // namespace

bool GameManager::CanShownIS() {
    const FirebaseConfig& config = GameService::AdsRemoteConfig();
    const int levelNumber = GameService::CurrentLevel();
    const AdsService* ads = AdsService::InstanceOrNull();
    const std::optional<engine::DateTime> last =
        ads ? ads->lastInterstitialAdsDateTime() : std::nullopt;
    const double elapsed =
        last ? std::chrono::duration<double>(engine::Time::LocalNow() - *last).count() : 0;

    if (config.time_delay_show_inter && config.time_delay_show_inter->enable) {
        const std::optional<AdIntervalConfig::Entry> entry =
            config.time_delay_show_inter->GetConfig(levelNumber);
        const double interval = entry ? entry->time : config.adsInterval;
        if (!last) return true;
        // A clock moved back gives no reason to wait.
        if (elapsed <= 0) return true;
        return elapsed >= interval;
    }

    if (config.space_level_show_inter && config.space_level_show_inter->enable) {
        const AdSpaceConfig& rule = *config.space_level_show_inter;
        const int lastLevel = GameService::LastLevelShownInter();
        const bool passed = PassedSpace(rule, levelNumber, lastLevel);
        engine::Debug::Log("CanShownIS passedSpace: {0}, diff: {1}, level: {2}, start: {3}, "
                           "end: {4}",
                           passed ? "True" : "False", levelNumber - lastLevel, levelNumber,
                           rule.level_start, rule.level_end);
        GameService::SetLastLevelShownInter(levelNumber);
        return passed;
    }

    const int interval = config.adsInterval;
    if (last && elapsed > 0 && elapsed < interval) {
        engine::Debug::Log("CanShownIS: FALSE, adsInterval: {0}, diff: {1}, level: {2}", interval,
                           elapsed, levelNumber);
        return false;
    }
    engine::Debug::Log("CanShownIS: TRUE, adsInterval: {0}, diff: {1}, level: {2}", interval,
                       elapsed, levelNumber);
    return true;
}
