/*
 * Finds a level's advert interval by linear scan: with the default list, level 10 gives 90
 * seconds.
 */
#include "analytics/FirebaseConfig.h"

std::optional<AdIntervalConfig::Entry> AdIntervalConfig::GetConfig(int level) const {
    for (const Entry& entry : data)
        if (entry.level_start <= level && level <= entry.level_end) return entry;
    return std::nullopt;
}
