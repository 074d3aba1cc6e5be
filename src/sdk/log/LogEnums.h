/*
 * Fixes the integer values of ad types, level results and flow directions, and turns an ad type
 * into its name.
 */
#pragma once
// The event log's enumerations, sent as their integer values.

#include <string>

namespace Orvane {

enum class AdType : int { Banner = 0, Interstitial = 1, Reward = 2, AppOpen = 3 };
enum class LevelStatus : int { Fail = 0, Pass = 1, ReplayPass = 2, ReplayFail = 3, Skip = 4 };
enum class FlowType : int { Source = 0, Sink = 1 };

inline std::string AdTypeName(AdType type) {
    switch (type) {
        case AdType::Banner:
            return "Banner";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::Reward:
            return "Reward";
        case AdType::AppOpen:
            return "AppOpen";
    }
    // Reached when an integer outside the four enumerators was cast to AdType.
    return "Banner";
}

} // namespace Orvane
